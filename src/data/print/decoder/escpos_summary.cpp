#include "data/print/decoder/escpos_summary.h"

#include <QJsonArray>

namespace
{
QJsonObject issueJson(const DecodeIssue& issue)
{
    return {{"offset", issue.offset},
            {"bytes", QString::fromLatin1(issue.bytes.toHex(' '))},
            {"message", issue.message}};
}

template <typename T, typename F> QJsonArray arrayOf(const QList<T>& items, F toJson)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(toJson(item));
    return array;
}
} // namespace

QStringList EscPosSummary::textLines() const
{
    QStringList texts;
    for (const DecodedTextLine& line : lines)
        texts.append(line.text);
    return texts;
}

QJsonObject EscPosSummary::toJson() const
{
    QJsonObject json;
    json["bytes"] = byteCount;
    json["pages"] = arrayOf(pages, [](const DecodedPage& p) {
        return QJsonObject{{"width", p.width}, {"height", p.height}, {"cut", p.cut}};
    });
    json["lines"] = arrayOf(lines, [](const DecodedTextLine& line) {
        return QJsonObject{{"page", line.page},
                           {"y", line.y},
                           {"height", line.height},
                           {"text", line.text},
                           {"segments", arrayOf(line.segments, [](const DecodedTextSegment& s) {
                                return QJsonObject{
                                    {"x", s.x},
                                    {"text", s.text},
                                    {"size", QStringLiteral("%1x%2").arg(s.widthScale).arg(s.heightScale)},
                                    {"bold", s.bold},
                                    {"codeTable", s.codeTable}};
                            })}};
    });
    json["images"] = arrayOf(images, [](const DecodedImage& image) {
        return QJsonObject{{"kind", image.kind == DecodedImageKind::raster ? "raster" : "column"},
                           {"page", image.page},
                           {"x", image.x},
                           {"y", image.y},
                           {"width", image.width},
                           {"height", image.height}};
    });
    json["qrCodes"] = arrayOf(qrCodes, [](const DecodedQrCode& qr) {
        return QJsonObject{{"payload", QString::fromLatin1(qr.payload)},
                           {"moduleSize", qr.moduleSize},
                           {"errorLevel", QString(qr.errorLevel)},
                           {"page", qr.page},
                           {"x", qr.x},
                           {"y", qr.y},
                           {"size", qr.size}};
    });
    json["cuts"] = arrayOf(cuts, [](const DecodedCut& cut) {
        return QJsonObject{
            {"kind", cut.partial ? "partial" : "full"}, {"page", cut.page}, {"offset", cut.offset}};
    });
    json["drawerKicks"] = arrayOf(drawerKicks, [](const DecodedDrawerKick& kick) {
        return QJsonObject{
            {"pin", kick.pin}, {"onMs", kick.onMs}, {"offMs", kick.offMs}, {"offset", kick.offset}};
    });
    json["statusRequests"] = arrayOf(statusRequests, [](const DecodedStatusRequest& request) {
        return QJsonObject{{"n", request.n}, {"offset", request.offset}};
    });
    json["unknownCommands"] = arrayOf(unknownCommands, issueJson);
    json["unknownCommandCount"] = unknownCommandCount;
    json["truncated"] = truncated ? QJsonValue(issueJson(*truncated)) : QJsonValue();
    return json;
}
