#pragma once

#include <QByteArray>
#include <QString>

// The five seller and invoice fields of a simplified tax invoice's e-invoice QR code.
struct ZatcaFields {
    QString sellerName;
    QString vatNumber;
    QString timestamp;    // ISO-8601
    QString totalWithVat; // "115.00"
    QString vatAmount;    // "15.00"
};

// Phase-1 e-invoice QR text: the fields as tag-length-value records (tags 1 to 5,
// one byte each, lengths in UTF-8 bytes), base64-encoded.
class ZatcaQr
{
public:
    static QByteArray tlv(const ZatcaFields& fields);
    static QString encode(const ZatcaFields& fields);
};
