#pragma once

#include <QByteArray>
#include <QString>

// A downloaded invoice waiting to be written and opened: the file name to use
// ("invoice_{orderNumber}.pdf") and the PDF exactly as received.
struct InvoicePdfData {
    QString fileName;
    QByteArray bytes;

    bool operator==(const InvoicePdfData&) const = default;
};
