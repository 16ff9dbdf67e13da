#pragma once

#include <QByteArray>
#include <QCache>
#include <QString>

// Simple drawn pictures for the demo shop: the logo and one picture per product,
// made on request (a 100,000-product catalogue keeps none on disk) and kept in a
// small cache.
class DemoPictures
{
public:
    explicit DemoPictures(QString fontFamily);

    // Black on white, as a receipt printer prints it.
    QByteArray logo(const QString& shopName);
    QByteArray product(qint64 id, const QString& name, qint64 categoryId);

private:
    QString m_fontFamily;
    QString m_logoName;
    QByteArray m_logo;
    QCache<qint64, QByteArray> m_products{500};
};
