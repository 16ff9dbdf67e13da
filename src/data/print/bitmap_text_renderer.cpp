#include "data/print/bitmap_text_renderer.h"

#include "data/print/luminance.h"

#include <QFont>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const QString ellipsis = QStringLiteral("...");

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

QFont paragraphFont(bool bold, double fontSize)
{
    QFont font(QString::fromLatin1(BitmapTextRenderer::fontFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// One unwrapped line of `text`; returns its natural width.
double layOut(QTextLayout& layout, const QString& text, double width)
{
    layout.setText(text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line.naturalTextWidth();
}

// Cuts `text` at a grapheme boundary so that it plus "..." fits in `width`.
void elide(QTextLayout& layout, const QString& text, double width)
{
    QList<qsizetype> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype pos = finder.toNextBoundary(); pos > 0 && pos < text.size(); pos = finder.toNextBoundary())
        cuts.append(pos);
    // Largest cut that fits; none fitting leaves the ellipsis alone.
    qsizetype lo = 0, hi = cuts.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (layOut(layout, text.left(cuts[mid - 1]) + ellipsis, width) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    layOut(layout, (lo == 0 ? QString() : text.left(cuts[lo - 1])) + ellipsis, width);
}

// Gray copy of an RGB32 picture, scan line by scan line. Black text on white
// gives gray pixels, whose luminance is their own value and whose RGB32 word
// already has the byte order (l, l, l, alpha) of the output.
QImage toGray(const QImage& picture)
{
    QImage out(picture.size(), QImage::Format_RGBA8888);
    if (out.isNull())
        return out;
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* dst = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = src[x];
            if (((p ^ (p >> 8)) & 0xFFFF) == 0 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                dst[x] = p;
                continue;
            }
            const auto l = static_cast<uchar>(luminance(qRed(p), qGreen(p), qBlue(p)));
            const uchar gray[4] = {l, l, l, static_cast<uchar>(qAlpha(p))};
            std::memcpy(&dst[x], gray, 4);
        }
    }
    return out;
}

// Copies `src` into `dst` with its left edge at x, clipped to `dst`.
void blit(QImage& dst, const QImage& src, int x)
{
    const int first = std::max(0, -x);
    const int last = std::min(src.width(), dst.width() - x);
    if (first >= last)
        return;
    const int rows = std::min(src.height(), dst.height());
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst.scanLine(y) + (x + first) * 4, src.constScanLine(y) + first * 4, (last - first) * 4);
}

void setUpParagraph(QTextLayout& layout, TextAlign align, bool bold, double fontSize)
{
    QTextOption option(BitmapTextRenderer::toUiTextAlign(align));
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setFont(paragraphFont(bold, fontSize));
    layout.setTextOption(option);
}

// The one paragraph shared by every shape: laid out at layoutWidth, painted
// into an image imageWidth wide.
QImage renderParagraph(const QString& text, TextAlign align, bool bold, double fontSize, double layoutWidth,
                       int imageWidth)
{
    QTextLayout layout;
    setUpParagraph(layout, align, bold, fontSize);
    if (layOut(layout, text, layoutWidth) > layoutWidth)
        elide(layout, text, layoutWidth);

    const int height =
        std::clamp(static_cast<int>(std::ceil(layout.lineAt(0).height())), 1, BitmapTextRenderer::maxHeight);
    QImage picture(imageWidth, height, QImage::Format_RGB32);
    if (picture.isNull())
        return whiteImage(imageWidth, 1);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(0, 0));
    }
    QImage gray = toGray(picture);
    return gray.isNull() ? whiteImage(imageWidth, 1) : gray;
}
} // namespace

Qt::Alignment BitmapTextRenderer::toUiTextAlign(TextAlign align)
{
    switch (align) {
    case TextAlign::center:
        return Qt::AlignHCenter;
    case TextAlign::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlign::left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

double BitmapTextRenderer::naturalWidth(const QString& text, bool bold, double fontSize)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout;
    setUpParagraph(layout, TextAlign::left, bold, fontSize);
    return layOut(layout, text, lineWidth);
}

QImage BitmapTextRenderer::renderText(const QString& text, TextAlign align, bool bold, double fontSize) const
{
    if (text.isEmpty())
        return whiteImage(1, 1);
    return renderParagraph(text, align, bold, fontSize, lineWidth, lineWidth);
}

QImage BitmapTextRenderer::renderToCanvas(const QString& text, TextAlign align, bool bold, double canvasWidth,
                                          double fontSize) const
{
    const int width = std::max(1, static_cast<int>(canvasWidth));
    if (text.isEmpty())
        return whiteImage(width, 1);
    return renderParagraph(text, align, bold, fontSize, canvasWidth, width);
}

QImage BitmapTextRenderer::renderRow3(const std::array<QString, 3>& texts) const
{
    constexpr int widths[] = {64, 192, 128};
    constexpr int offsets[] = {0, 64, 256};
    constexpr TextAlign aligns[] = {TextAlign::left, TextAlign::center, TextAlign::right};
    std::array<QImage, 3> cells;
    int height = 1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = renderToCanvas(texts[i], aligns[i], true, widths[i], 20);
        height = std::max(height, cells[i].height());
    }
    QImage out = whiteImage(lineWidth, height);
    for (std::size_t i = 0; i < cells.size(); ++i)
        blit(out, cells[i], offsets[i]);
    return out;
}

QImage BitmapTextRenderer::renderLabeledLine(const QString& label, const QString& value, bool bold,
                                             bool large) const
{
    // Space kept between a label and a value that share a line unevenly.
    constexpr int gap = 8;
    constexpr int half = lineWidth / 2;
    const double fontSize = large ? 44 : 22;
    int labelWidth = half;
    int valueWidth = half;
    const double labelNeeds = naturalWidth(label, bold, fontSize);
    const double valueNeeds = naturalWidth(value, bold, fontSize);
    if (labelNeeds > half && valueNeeds <= half) {
        valueWidth = static_cast<int>(std::ceil(valueNeeds)) + gap;
        labelWidth = lineWidth - valueWidth;
    } else if (valueNeeds > half && labelNeeds <= half) {
        labelWidth = static_cast<int>(std::ceil(labelNeeds)) + gap;
        valueWidth = lineWidth - labelWidth;
    }
    const QImage labelImage = renderToCanvas(label, TextAlign::right, bold, labelWidth, fontSize);
    const QImage valueImage = renderToCanvas(value, TextAlign::left, bold, valueWidth, fontSize);
    return compositeSideBySide(valueImage, labelImage, lineWidth);
}

std::array<QImage, 3> BitmapTextRenderer::renderBoxedLine(const QString& text, double fontSize) const
{
    constexpr int stroke = 2;
    constexpr int edgeHeight = 8;
    constexpr int inset = 12; // the sides and a little air on either side of the text
    const QImage inner = renderToCanvas(text, TextAlign::center, false, lineWidth - 2 * inset, fontSize);

    std::array<QImage, 3> box = {whiteImage(lineWidth, edgeHeight), whiteImage(lineWidth, inner.height()),
                                 whiteImage(lineWidth, edgeHeight)};
    blit(box[1], inner, inset);
    const int middle = (edgeHeight - stroke) / 2;
    // The sides run from the edges' lines through the middle image.
    const QRect sides[] = {QRect(0, middle, lineWidth, edgeHeight - middle), box[1].rect(),
                           QRect(0, 0, lineWidth, middle + stroke)};
    for (std::size_t i = 0; i < box.size(); ++i) {
        QPainter painter(&box[i]);
        painter.fillRect(QRect(0, sides[i].top(), stroke, sides[i].height()), Qt::black);
        painter.fillRect(QRect(lineWidth - stroke, sides[i].top(), stroke, sides[i].height()), Qt::black);
        if (i != 1)
            painter.fillRect(QRect(0, middle, lineWidth, stroke), Qt::black);
    }
    return box;
}

QImage BitmapTextRenderer::compositeSideBySide(const QImage& left, const QImage& right, int width)
{
    QImage out = whiteImage(width, std::max({1, left.height(), right.height()}));
    blit(out, left.convertToFormat(QImage::Format_RGBA8888), 0);
    blit(out, right.convertToFormat(QImage::Format_RGBA8888), width - right.width());
    return out;
}
