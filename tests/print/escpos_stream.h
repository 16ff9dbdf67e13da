#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Splits a receipt byte stream back into the elements the receipt generator
// writes, so that tests can check a whole receipt as a list of readable lines.
// It knows only that command subset and fails the parse on anything else.
struct EscPosElement {
    enum class Kind { init, line, raster, logo, qr, feed, lineFeed, cut };
    struct Cell {
        int position = 0;
        QByteArray text;
        char align = 'l';
        bool bold = false;
        int size = 0x00; // GS ! n
        int codeTable = -1;
    };

    Kind kind = Kind::init;
    QList<Cell>
        cells;    // line: one cell for a text line, one per column for a row (several rows: several lines)
    QImage image; // raster, logo: black dots on white, Format_Mono
    char align = 'l';      // raster, logo, qr: the alignment in force
    QByteArray qrData;     // qr
    QByteArray qrSettings; // qr: module size, level, and the two trailing commands, as sent
    int feedLines = 0;     // feed

    // "init", "feed 1", "lf", "cut", "raster c 384x26", "logo 380x120",
    // "qr <text>", "text <style>:<text>", "row <style>:<text>|<style>:<text>|..."
    QString describe() const;
};

struct EscPosParse {
    QList<EscPosElement> elements;
    QString error; // empty when the whole stream was understood
};

EscPosParse parseEscPos(const QByteArray& bytes);
QStringList describeEscPos(const QByteArray& bytes);
