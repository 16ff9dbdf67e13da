#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The simplified tax invoice of one order as an A4 PDF: Arabic, right to left,
// with the order's e-invoice QR code.
class InvoicePdf
{
public:
    explicit InvoicePdf(QString fontFamily);

    // `order` is the order record of the API, `shop` the tenant record. Empty
    // when the page cannot be drawn.
    QByteArray render(const QJsonObject& order, const QJsonObject& shop) const;

private:
    QString m_fontFamily;
};
