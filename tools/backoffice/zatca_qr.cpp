#include "zatca_qr.h"

namespace
{

// A length must fit in one byte: cut longer values at a character boundary
// rather than emit a record that readers would misparse.
QByteArray fitToByteLength(const QString& value)
{
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() <= 255)
        return utf8;
    qsizetype end = 255;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

void appendRecord(QByteArray& out, char tag, const QString& value)
{
    const QByteArray bytes = fitToByteLength(value);
    out.append(tag);
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
}

} // namespace

QByteArray ZatcaQr::tlv(const ZatcaFields& fields)
{
    QByteArray out;
    appendRecord(out, 1, fields.sellerName);
    appendRecord(out, 2, fields.vatNumber);
    appendRecord(out, 3, fields.timestamp);
    appendRecord(out, 4, fields.totalWithVat);
    appendRecord(out, 5, fields.vatAmount);
    return out;
}

QString ZatcaQr::encode(const ZatcaFields& fields)
{
    return QString::fromLatin1(tlv(fields).toBase64());
}
