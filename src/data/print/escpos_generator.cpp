#include "data/print/escpos_generator.h"

#include "data/print/luminance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;
constexpr int gridUnits = 12;

char alignByte(TextAlign align)
{
    switch (align) {
    case TextAlign::center:
        return 0x31;
    case TextAlign::right:
        return 0x32;
    case TextAlign::left:
        break;
    }
    return 0x30;
}

void appendLe16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// x of grid boundary u on the 558-dot line.
double gridX(int unit)
{
    return unit == 0 ? 0.0 : EscPosGenerator::lineDots * unit / double(gridUnits) - 1;
}

// Eight RGBA pixels whose colour (alpha aside) is pure white.
bool allWhite8(const uchar* pixels)
{
    constexpr quint64 rgb = 0x00FFFFFF00FFFFFFull; // two pixels, alpha bytes cleared
    quint64 words[4];
    std::memcpy(words, pixels, sizeof words);
    return (words[0] & words[1] & words[2] & words[3] & rgb) == rgb;
}

QImage asRgba(const QImage& image)
{
    return image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
}
} // namespace

EscPosGenerator::EscPosGenerator(CapabilityProfile profile) : m_profile(std::move(profile)) {}

std::expected<QByteArray, QString> EscPosGenerator::result() const
{
    if (m_error)
        return std::unexpected(*m_error);
    return m_out;
}

void EscPosGenerator::fail(const QString& message)
{
    if (!m_error)
        m_error = message;
}

void EscPosGenerator::initialize()
{
    if (failed())
        return;
    m_out.append(ESC).append('@');
}

void EscPosGenerator::styleBlock(const EscPosStyle& style)
{
    std::optional<int> codePage;
    if (!style.codeTable.isEmpty()) {
        codePage = m_profile.codePageNumber(style.codeTable);
        if (!codePage) {
            fail(QStringLiteral("Code Page '%1' isn't defined for this profile").arg(style.codeTable));
            return;
        }
    }
    if (style.align != m_align) {
        m_out.append(ESC).append('a').append(alignByte(style.align));
        m_align = style.align;
    }
    if (style.bold != m_bold) {
        m_out.append(ESC).append('E').append(style.bold ? '\x01' : '\x00');
        m_bold = style.bold;
    }
    if (style.width != m_width || style.height != m_height) {
        m_out.append(GS).append('!').append(static_cast<char>((style.height - 1) + 16 * (style.width - 1)));
        m_width = style.width;
        m_height = style.height;
    }
    m_out.append(FS).append('.');
    if (codePage)
        m_out.append(ESC).append('t').append(static_cast<char>(*codePage));
}

void EscPosGenerator::position(double dots)
{
    m_out.append(ESC).append('$');
    appendLe16(m_out, static_cast<int>(std::lround(dots)));
}

void EscPosGenerator::text(const QByteArray& encoded, const EscPosStyle& style)
{
    if (failed())
        return;
    position(0);
    styleBlock(style);
    if (failed())
        return;
    m_out.append(encoded).append(LF);
}

void EscPosGenerator::separator()
{
    text(QByteArray(lineChars, '-'), EscPosStyle{});
}

void EscPosGenerator::row(const QList<EscPosColumn>& columns)
{
    if (failed())
        return;
    int total = 0;
    for (const EscPosColumn& column : columns) {
        if (column.width < 1 || column.width > gridUnits)
            return fail(QStringLiteral("Column width must be between 1..12"));
        total += column.width;
    }
    if (total != gridUnits)
        return fail(QStringLiteral("Total columns width must be equal to 12"));

    QList<EscPosColumn> rest = columns;
    bool more = true;
    while (more && !failed()) {
        more = false;
        int unit = 0;
        for (EscPosColumn& column : rest) {
            const double charWidth = charDots * column.style.width;
            const double from = gridX(unit);
            const double to = gridX(unit + column.width) - columnGap;
            const auto capacity = static_cast<qsizetype>(std::floor((to - from) / charWidth));
            const QByteArray now = column.text.left(capacity);
            column.text.remove(0, now.size());
            more = more || !column.text.isEmpty();

            const double textDots = now.size() * charWidth;
            double start = from;
            if (column.style.align == TextAlign::right)
                start = to - textDots;
            else if (column.style.align == TextAlign::center)
                start = from + (to - from) / 2 - textDots / 2;
            position(std::max(start, 0.0));
            styleBlock(column.style);
            if (failed())
                return;
            m_out.append(now);
            unit += column.width;
        }
        m_out.append(LF);
    }
}

void EscPosGenerator::feed(int lines)
{
    if (failed())
        return;
    m_out.append(ESC).append('d').append(static_cast<char>(std::clamp(lines, 0, 255)));
}

void EscPosGenerator::lineFeed()
{
    if (failed())
        return;
    m_out.append(LF);
}

void EscPosGenerator::rasterImage(const QImage& source, TextAlign align)
{
    if (failed())
        return;
    styleBlock(EscPosStyle{.align = align});
    const QImage image = asRgba(source);
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width + 7) / 8;
    m_out.append(GS).append('v').append('0').append('\0');
    appendLe16(m_out, rowBytes);
    appendLe16(m_out, height);

    const qsizetype start = m_out.size();
    m_out.resize(start + qsizetype(rowBytes) * height, '\0');
    auto* dots = reinterpret_cast<unsigned char*>(m_out.data() + start);
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        unsigned char* out = dots + qsizetype(y) * rowBytes;
        for (int x = 0; x < width; x += 8) {
            const int end = std::min(width, x + 8);
            // Eight white pixels, the bulk of a rendered line, make a blank byte.
            if (end - x == 8 && allWhite8(row + x * 4))
                continue;
            unsigned bits = 0;
            for (int i = x; i < end; ++i) {
                const uchar* px = row + i * 4;
                bits = bits << 1 | unsigned(isDarkDot(px[0], px[1], px[2]));
            }
            out[x >> 3] = static_cast<unsigned char>(bits << (8 - (end - x)));
        }
    }
}

void EscPosGenerator::columnImage(const QImage& source)
{
    if (failed())
        return;
    styleBlock(EscPosStyle{.align = TextAlign::center});
    const QImage image = asRgba(source);
    const int width = image.width();
    const int height = image.height();
    m_out.append(ESC).append('3').append('\x10');

    constexpr int bandDots = 24;
    const int bands = height / bandDots + 1;
    for (int band = 0; band < bands; ++band) {
        m_out.append(ESC).append('*').append('\x21');
        appendLe16(m_out, width);
        const qsizetype start = m_out.size();
        m_out.resize(start + qsizetype(width) * 3, '\0');
        auto* columns = reinterpret_cast<unsigned char*>(m_out.data() + start);
        for (int k = 0; k < bandDots; ++k) {
            const int y = band * bandDots + k;
            if (y >= height)
                break;
            const unsigned char bit = 0x80 >> (k & 7);
            const uchar* px = image.constScanLine(y);
            for (int x = 0; x < width; ++x, px += 4) {
                if (px[3] != 0 && isDarkDot(px[0], px[1], px[2]))
                    columns[x * 3 + k / 8] |= bit;
            }
        }
        m_out.append(LF);
    }
    m_out.append(ESC).append('2');
}

void EscPosGenerator::qrCode(const QString& text)
{
    if (failed())
        return;
    if (!std::ranges::all_of(text, [](QChar c) { return c.unicode() <= 0xFF; }))
        return fail(QStringLiteral("QR text has a character outside Latin-1"));
    const QByteArray data = text.toLatin1();
    if (data.size() + 3 > 0xFFFF)
        return fail(QStringLiteral("QR text is too long"));
    styleBlock(EscPosStyle{.align = TextAlign::center});

    const auto command = [this](const QByteArray& body) {
        m_out.append(GS).append('(').append('k');
        appendLe16(m_out, static_cast<int>(body.size()));
        m_out.append(body);
    };
    command(QByteArray("\x31\x43\x06", 3)); // module size 6
    command(QByteArray("\x31\x45\x31", 3)); // error correction M
    command(QByteArray("\x31\x50\x30", 3) + data);
    command(QByteArray("\x31\x52\x30", 3));
    command(QByteArray("\x31\x51\x30", 3)); // print
}

void EscPosGenerator::cut()
{
    if (failed())
        return;
    m_out.append(GS).append('V').append('\0');
}
