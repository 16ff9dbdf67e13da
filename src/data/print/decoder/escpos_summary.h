#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What a receipt printer made of one byte stream, for people and tests to read.
// Positions are in dots on the page they were printed on (pages are counted from 0).

struct DecodedTextSegment {
    int x = 0;
    QString text;
    int widthScale = 1;
    int heightScale = 1;
    bool bold = false;
    QString codeTable;

    bool operator==(const DecodedTextSegment&) const = default;
};

// One printed line of printer text; a line placed with several ESC $ holds several segments.
struct DecodedTextLine {
    int page = 0;
    int y = 0;
    int height = 0;
    QString text; // the segments' texts joined by one space
    QList<DecodedTextSegment> segments;

    bool operator==(const DecodedTextLine&) const = default;
};

enum class DecodedImageKind { raster, column };

struct DecodedImage {
    DecodedImageKind kind = DecodedImageKind::raster;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DecodedImage&) const = default;
};

struct DecodedQrCode {
    int page = 0;
    int x = 0; // the symbol's top-left corner, without its quiet zone
    int y = 0;
    int size = 0; // side of the symbol in dots
    QByteArray payload;
    int moduleSize = 0;
    QChar errorLevel; // L, M, Q or H

    bool operator==(const DecodedQrCode&) const = default;
};

struct DecodedCut {
    int page = 0;
    bool partial = false;
    qsizetype offset = 0;

    bool operator==(const DecodedCut&) const = default;
};

struct DecodedDrawerKick {
    int pin = 2; // 2 or 5
    int onMs = 0;
    int offMs = 0;
    qsizetype offset = 0;

    bool operator==(const DecodedDrawerKick&) const = default;
};

// A real-time status request (DLE EOT n); the printer answers it at once.
struct DecodedStatusRequest {
    int n = 0; // 1 printer, 2 off-line cause, 3 error cause, 4 paper roll sensor
    qsizetype offset = 0;

    bool operator==(const DecodedStatusRequest&) const = default;
};

// An unknown, malformed or ignored command, or where a stream stopped mid-command.
struct DecodeIssue {
    qsizetype offset = 0;
    QByteArray bytes; // the first bytes of the command
    QString message;

    bool operator==(const DecodeIssue&) const = default;
};

struct DecodedPage {
    int width = 0;
    int height = 0;
    bool cut = false; // false for paper left in the printer after the last cut

    bool operator==(const DecodedPage&) const = default;
};

struct EscPosSummary {
    qsizetype byteCount = 0;
    QList<DecodedPage> pages;
    QList<DecodedTextLine> lines;
    QList<DecodedImage> images;
    QList<DecodedQrCode> qrCodes;
    QList<DecodedCut> cuts;
    QList<DecodedDrawerKick> drawerKicks;
    QList<DecodedStatusRequest> statusRequests;
    QList<DecodeIssue> unknownCommands; // the first few hundred; see unknownCommandCount
    qsizetype unknownCommandCount = 0;
    std::optional<DecodeIssue> truncated;

    QStringList textLines() const;
    QJsonObject toJson() const;
};
