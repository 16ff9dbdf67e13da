#pragma once

#include "data/print/text_align.h"

#include <QImage>
#include <QString>
#include <Qt>

#include <array>

// Lays out a receipt line with Qt's text engine (Arabic shaping, bidirectional
// text, one line ending in "...") and returns it black on white as an RGBA
// image whose pixels are gray (R = G = B = luminance). Works headless.
class BitmapTextRenderer
{
public:
    static constexpr int lineWidth = 384;
    static constexpr int maxHeight = 200;
    static constexpr auto fontFamily = "Alexandria";

    // 384 × line height; an empty text gives a 1 × 1 white image.
    QImage renderText(const QString& text, TextAlign align, bool bold, double fontSize) const;
    // Columns of 64, 192 and 128 dots from the left, aligned left, center, right.
    QImage renderRow3(const std::array<QString, 3>& texts) const;
    // Label on the right aligned right, value on the left aligned left: each in its
    // half of the line when both fit; otherwise the one that does not fit gets the
    // room the other leaves, and only text that fits in neither way is cut.
    QImage renderLabeledLine(const QString& label, const QString& value, bool bold, bool large) const;
    // One line framed by a box the width of the line, as three images printed
    // one under the other: the top edge, the text between the sides, the bottom edge.
    std::array<QImage, 3> renderBoxedLine(const QString& text, double fontSize) const;

    // Exactly canvasWidth wide; an empty text gives canvasWidth × 1 white.
    QImage renderToCanvas(const QString& text, TextAlign align, bool bold, double canvasWidth,
                          double fontSize) const;
    // `left` at x = 0 and `right` ending at x = width, on white, as tall as the taller.
    static QImage compositeSideBySide(const QImage& left, const QImage& right, int width);
    static Qt::Alignment toUiTextAlign(TextAlign align);
    // Width of `text` laid out on one line without a width limit.
    static double naturalWidth(const QString& text, bool bold, double fontSize);
};
