#include "data/print/decoder/escpos_decoder.h"

#include "data/print/capability_profile.h"
#include "data/print/decoder/code_page_table.h"

#include <QFont>
#include <QPainter>

#include <qrencode.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace
{
constexpr quint8 kEsc = 0x1B;
constexpr quint8 kGs = 0x1D;
constexpr quint8 kFs = 0x1C;
constexpr quint8 kDle = 0x10;
constexpr quint8 kLf = 0x0A;
constexpr quint8 kHt = 0x09;
constexpr quint8 kCr = 0x0D;

constexpr int kPaperWidth = PaperCanvas::kWidth;
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 24;
constexpr int kTabCells = 8;
constexpr int kDefaultLineSpacing = 30;
constexpr int kDefaultQrModuleSize = 3;
constexpr quint8 kDefaultQrErrorLevel = '0';
constexpr int kQrQuietZoneModules = 4;
constexpr qsizetype kMaxListedIssues = 200;
constexpr qsizetype kIssueBytes = 16;

enum class Align { left, center, right };

// Parameter byte counts of commands we do not emulate but whose length is fixed,
// so that they are skipped whole instead of their parameters printing as text.
int parameterCount(quint8 command, std::initializer_list<QByteArrayView> byCount)
{
    int count = 0;
    for (QByteArrayView commands : byCount) {
        if (commands.contains(char(command)))
            return count;
        ++count;
    }
    return -1;
}

int escParameterCount(quint8 command)
{
    // Index = number of parameter bytes.
    return parameterCount(command, {"LSim", " !%-=?GJMRTUVr{", "Bc\\", "", "", "", "", "", "W"});
}

int gsParameterCount(quint8 command)
{
    return parameterCount(command, {":", "BHITabfhrw", "LPW"});
}

QString hexName(quint8 prefix, quint8 command)
{
    const char* name = prefix == kEsc ? "ESC" : prefix == kGs ? "GS" : "FS";
    if (command >= 0x21 && command < 0x7F)
        return QStringLiteral("%1 %2").arg(QLatin1String(name), QChar(command));
    return QStringLiteral("%1 0x%2").arg(QLatin1String(name)).arg(command, 2, 16, QChar('0'));
}

struct Glyph {
    int x = 0;
    QChar character;
    int widthScale = 1;
    int heightScale = 1;
    bool bold = false;
};

// One ESC * band waiting in the line buffer: `columns` columns of `dots` dots,
// each dot drawn as scaleX x scaleY printer dots.
struct Band {
    int x = 0;
    int columns = 0;
    int dots = 8;
    int scaleX = 1;
    int scaleY = 1;
    QByteArray data;

    int width() const { return columns * scaleX; }
    int height() const { return dots * scaleY; }
};

class DecodeRun
{
public:
    DecodeRun(const EscPosDecoderOptions& options, QByteArrayView bytes)
        : m_options(options), m_bytes(bytes), m_canvas(options.maxPageHeight, options.maxJobHeight)
    {
        m_font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        m_font.setStyleHint(QFont::Monospace);
        m_font.setPixelSize(20);
        // A thermal head burns whole dots.
        m_font.setStyleStrategy(QFont::NoAntialias);
        m_boldFont = m_font;
        m_boldFont.setBold(true);
        m_result.summary.byteCount = bytes.size();
        resetPrinter();
    }

    EscPosDecodeResult run()
    {
        while (m_pos < m_bytes.size() && !m_stopped)
            step();
        if (!lineIsEmpty())
            printLine();
        if (m_canvas.hasInk())
            finishPage(false);
        return std::move(m_result);
    }

private:
    quint8 byteAt(qsizetype index) const { return quint8(m_bytes[index]); }
    int word(qsizetype index) const { return byteAt(index) | (byteAt(index + 1) << 8); }

    // True when `count` bytes from the current position are there; otherwise the
    // stream ended inside the command: report it and stop.
    bool has(qsizetype count, const QString& command)
    {
        if (m_pos + count <= m_bytes.size())
            return true;
        m_result.summary.truncated = DecodeIssue{
            m_pos, m_bytes.sliced(m_pos, std::min(kIssueBytes, m_bytes.size() - m_pos)).toByteArray(),
            QStringLiteral("stream ends inside %1 (%2 of %3 bytes)")
                .arg(command)
                .arg(m_bytes.size() - m_pos)
                .arg(count)};
        m_stopped = true;
        return false;
    }

    void report(qsizetype offset, qsizetype length, const QString& message)
    {
        EscPosSummary& summary = m_result.summary;
        ++summary.unknownCommandCount;
        if (summary.unknownCommands.size() < kMaxListedIssues) {
            const qsizetype shown = std::min({length, kIssueBytes, m_bytes.size() - offset});
            summary.unknownCommands.append({offset, m_bytes.sliced(offset, shown).toByteArray(), message});
        }
    }

    void step()
    {
        const quint8 b = byteAt(m_pos);
        switch (b) {
        case kEsc:
            escCommand();
            return;
        case kGs:
            gsCommand();
            return;
        case kFs:
            fsCommand();
            return;
        case kDle:
            dleCommand();
            return;
        case kLf:
            ++m_pos;
            printLine();
            return;
        case kHt:
            ++m_pos;
            tab();
            return;
        case kCr:
            // Line feeds come with LF; CR alone does nothing on these printers.
            ++m_pos;
            return;
        default:
            if (b < 0x20) {
                report(m_pos, 1, QStringLiteral("unknown control byte 0x%1").arg(b, 2, 16, QChar('0')));
                ++m_pos;
                return;
            }
            addCharacter(b);
            ++m_pos;
        }
    }

    // DLE EOT n asks for a status byte and prints nothing; other DLE commands are not emulated.
    void dleCommand()
    {
        if (!has(2, QStringLiteral("DLE")))
            return;
        if (byteAt(m_pos + 1) != 0x04) {
            report(m_pos, 2,
                   QStringLiteral("unknown command DLE 0x%1").arg(byteAt(m_pos + 1), 2, 16, QChar('0')));
            m_pos += 2;
            return;
        }
        if (!has(3, QStringLiteral("DLE EOT")))
            return;
        const quint8 n = byteAt(m_pos + 2);
        if (n >= 1 && n <= 4)
            m_result.summary.statusRequests.append({n, m_pos});
        else
            report(m_pos, 3, QStringLiteral("DLE EOT %1 is not a status request").arg(n));
        m_pos += 3;
    }

    void escCommand()
    {
        if (!has(2, QStringLiteral("ESC")))
            return;
        const quint8 command = byteAt(m_pos + 1);
        const QString name = hexName(kEsc, command);
        switch (command) {
        case '@':
            resetPrinter();
            m_pos += 2;
            return;
        case 'a':
            if (!has(3, name))
                return;
            setAlignment(byteAt(m_pos + 2));
            m_pos += 3;
            return;
        case 'E':
            if (!has(3, name))
                return;
            m_bold = byteAt(m_pos + 2) & 1;
            m_pos += 3;
            return;
        case 't':
            if (!has(3, name))
                return;
            selectCodeTable(byteAt(m_pos + 2));
            m_pos += 3;
            return;
        case '$':
            if (!has(4, name))
                return;
            setPosition(word(m_pos + 2));
            m_pos += 4;
            return;
        case 'd':
            if (!has(3, name))
                return;
            feedLines(byteAt(m_pos + 2));
            m_pos += 3;
            return;
        case '3':
            if (!has(3, name))
                return;
            m_lineSpacing = byteAt(m_pos + 2);
            m_pos += 3;
            return;
        case '2':
            m_lineSpacing = kDefaultLineSpacing;
            m_pos += 2;
            return;
        case '*':
            columnImage();
            return;
        case 'p':
            if (!has(5, name))
                return;
            drawerKick();
            m_pos += 5;
            return;
        default:
            skipUnsupported(escParameterCount(command), name);
        }
    }

    void gsCommand()
    {
        if (!has(2, QStringLiteral("GS")))
            return;
        const quint8 command = byteAt(m_pos + 1);
        const QString name = hexName(kGs, command);
        switch (command) {
        case '!':
            if (!has(3, name))
                return;
            setCharacterSize(byteAt(m_pos + 2));
            m_pos += 3;
            return;
        case 'v':
            rasterImage();
            return;
        case '(':
            functionCommand();
            return;
        case 'V':
            cut();
            return;
        default:
            skipUnsupported(gsParameterCount(command), name);
        }
    }

    void fsCommand()
    {
        if (!has(2, QStringLiteral("FS")))
            return;
        const quint8 command = byteAt(m_pos + 1);
        if (command == '.') {
            // Cancel Kanji mode: this printer has no Kanji mode to leave.
            m_pos += 2;
            return;
        }
        skipUnsupported(-1, hexName(kFs, command));
    }

    // Skips a command this printer does not emulate: whole when its length is
    // known, otherwise just its two command bytes.
    void skipUnsupported(int parameterCount, const QString& name)
    {
        if (parameterCount < 0) {
            report(m_pos, 2, QStringLiteral("unknown command %1").arg(name));
            m_pos += 2;
            return;
        }
        if (!has(2 + parameterCount, name))
            return;
        report(m_pos, 2 + parameterCount, QStringLiteral("unsupported command %1").arg(name));
        m_pos += 2 + parameterCount;
    }

    void resetPrinter()
    {
        m_glyphs.clear();
        m_bands.clear();
        m_segments.clear();
        m_segmentOpen = false;
        m_x = 0;
        m_align = Align::left;
        m_bold = false;
        m_widthScale = 1;
        m_heightScale = 1;
        m_codeTable = 0;
        m_lineSpacing = kDefaultLineSpacing;
        m_qrModuleSize = kDefaultQrModuleSize;
        m_qrErrorLevel = kDefaultQrErrorLevel;
        m_qrData.clear();
    }

    void setAlignment(quint8 n)
    {
        switch (n) {
        case 0:
        case '0':
            m_align = Align::left;
            return;
        case 1:
        case '1':
            m_align = Align::center;
            return;
        case 2:
        case '2':
            m_align = Align::right;
            return;
        default:
            report(m_pos, 3, QStringLiteral("ESC a with invalid alignment %1").arg(n));
        }
    }

    void setCharacterSize(quint8 n)
    {
        const int width = (n >> 4) + 1;
        const int height = (n & 0x0F) + 1;
        if (width > 8 || height > 8) {
            report(m_pos, 3, QStringLiteral("GS ! with invalid size 0x%1").arg(n, 2, 16, QChar('0')));
            return;
        }
        m_widthScale = width;
        m_heightScale = height;
    }

    void selectCodeTable(quint8 n)
    {
        if (!m_options.codeTables.contains(n) || !CodePageTable::isKnown(m_options.codeTables.value(n)))
            report(m_pos, 3,
                   QStringLiteral("code table %1 is not known; its upper half prints as U+FFFD").arg(n));
        m_codeTable = n;
    }

    QString codeTableName() const
    {
        return m_options.codeTables.value(m_codeTable, QStringLiteral("?%1").arg(m_codeTable));
    }

    void setPosition(int x)
    {
        // Like the printers, a position outside the paper is ignored.
        if (x >= kPaperWidth) {
            report(m_pos, 4,
                   QStringLiteral("ESC $ %1 lies outside the %2-dot paper").arg(x).arg(kPaperWidth));
            return;
        }
        m_x = x;
        m_segmentOpen = false;
    }

    void tab()
    {
        const int step = kTabCells * kCellWidth;
        const int next = (m_x / step + 1) * step;
        if (next < kPaperWidth)
            m_x = next;
        m_segmentOpen = false;
    }

    bool lineIsEmpty() const { return m_glyphs.isEmpty() && m_bands.isEmpty(); }

    void startLineItem()
    {
        if (lineIsEmpty())
            m_lineAlign = m_align;
    }

    void addCharacter(quint8 b)
    {
        const int cellWidth = kCellWidth * m_widthScale;
        if (m_x + cellWidth > kPaperWidth) {
            // The line is full: the printer prints it and goes on at the left margin.
            printLine();
        }
        startLineItem();
        const QChar character = CodePageTable::toUnicode(codeTableName(), b);
        m_glyphs.append({m_x, character, m_widthScale, m_heightScale, m_bold});
        if (!m_segmentOpen || m_segments.last().widthScale != m_widthScale ||
            m_segments.last().heightScale != m_heightScale || m_segments.last().bold != m_bold ||
            m_segments.last().codeTable != codeTableName()) {
            m_segments.append({m_x, {}, m_widthScale, m_heightScale, m_bold, codeTableName()});
            m_segmentOpen = true;
        }
        m_segments.last().text.append(character);
        m_x += cellWidth;
    }

    // Prints the line buffer and feeds: by the line spacing, or by the line's own
    // height when that is taller, so that image bands printed line by line join.
    void printLine()
    {
        if (lineIsEmpty()) {
            m_canvas.feed(m_lineSpacing);
            m_x = 0;
            return;
        }
        int extent = 0;
        int height = 0;
        for (const Glyph& g : std::as_const(m_glyphs)) {
            extent = std::max(extent, g.x + kCellWidth * g.widthScale);
            height = std::max(height, kCellHeight * g.heightScale);
        }
        for (const Band& band : std::as_const(m_bands)) {
            extent = std::max(extent, band.x + band.width());
            height = std::max(height, band.height());
        }
        const int offset = alignedLeft(m_lineAlign, std::min(extent, kPaperWidth));
        const int top = m_canvas.y();

        if (!m_glyphs.isEmpty())
            drawGlyphs(offset, top, height);
        for (const Band& band : std::as_const(m_bands))
            drawBand(band, offset + band.x, top + height - band.height());

        if (!m_segments.isEmpty()) {
            DecodedTextLine line{currentPage(), top, height, {}, m_segments};
            QStringList texts;
            for (DecodedTextSegment& segment : line.segments) {
                segment.x += offset;
                texts.append(segment.text);
            }
            line.text = texts.join(QLatin1Char(' '));
            m_result.summary.lines.append(std::move(line));
        }

        m_glyphs.clear();
        m_bands.clear();
        m_segments.clear();
        m_segmentOpen = false;
        m_x = 0;
        m_canvas.feed(std::max(m_lineSpacing, height));
    }

    static int alignedLeft(Align align, int width)
    {
        switch (align) {
        case Align::center:
            return std::max(0, (kPaperWidth - width) / 2);
        case Align::right:
            return std::max(0, kPaperWidth - width);
        case Align::left:
            break;
        }
        return 0;
    }

    void drawGlyphs(int offset, int top, int lineHeight)
    {
        QImage& paper = m_canvas.paperFor(top + lineHeight);
        QPainter painter(&paper);
        painter.setPen(Qt::black);
        for (const Glyph& g : std::as_const(m_glyphs)) {
            if (g.character.isSpace())
                continue;
            painter.save();
            // Characters of different heights share their bottom line.
            painter.translate(offset + g.x, top + lineHeight - kCellHeight * g.heightScale);
            painter.scale(g.widthScale, g.heightScale);
            painter.setFont(g.bold ? m_boldFont : m_font);
            painter.drawText(QRect(0, 0, kCellWidth, kCellHeight), Qt::AlignCenter, QString(g.character));
            painter.restore();
            m_canvas.markInk();
        }
    }

    void drawBand(const Band& band, int x, int y)
    {
        const int bytesPerColumn = band.dots / 8;
        for (int column = 0; column < band.columns; ++column) {
            for (int dot = 0; dot < band.dots; ++dot) {
                const quint8 bits = quint8(band.data[column * bytesPerColumn + dot / 8]);
                if (bits & (0x80 >> (dot % 8)))
                    m_canvas.burn(x + column * band.scaleX, y + dot * band.scaleY, band.scaleX, band.scaleY);
            }
        }
        DecodedImage image{DecodedImageKind::column, currentPage(), x, y, band.width(), band.height()};
        // A picture sent band by band is one picture.
        if (!m_result.summary.images.isEmpty()) {
            DecodedImage& last = m_result.summary.images.last();
            if (last.kind == DecodedImageKind::column && last.page == image.page && last.x == image.x &&
                last.width == image.width && last.y + last.height == image.y) {
                last.height += image.height;
                return;
            }
        }
        m_result.summary.images.append(image);
    }

    void feedLines(int lines)
    {
        if (!lineIsEmpty()) {
            printLine();
            lines = std::max(0, lines - 1);
        }
        m_canvas.feed(lines * m_lineSpacing);
    }

    void columnImage()
    {
        const QString name = QStringLiteral("ESC *");
        if (!has(5, name))
            return;
        const quint8 mode = byteAt(m_pos + 2);
        const int columns = word(m_pos + 3);
        Band band;
        switch (mode) {
        case 0:
            band = {m_x, columns, 8, 2, 3, {}};
            break;
        case 1:
            band = {m_x, columns, 8, 1, 3, {}};
            break;
        case 32:
            band = {m_x, columns, 24, 2, 1, {}};
            break;
        case 33:
            band = {m_x, columns, 24, 1, 1, {}};
            break;
        default:
            // The data length depends on the mode, so only the header can be skipped.
            report(m_pos, 5, QStringLiteral("ESC * with invalid mode %1").arg(mode));
            m_pos += 5;
            return;
        }
        const qsizetype dataLength = qsizetype(columns) * (band.dots / 8);
        if (!has(5 + dataLength, name))
            return;
        band.data = m_bytes.sliced(m_pos + 5, dataLength).toByteArray();
        m_pos += 5 + dataLength;
        if (columns == 0)
            return;
        startLineItem();
        m_bands.append(band);
        m_x = std::min(kPaperWidth, m_x + band.width());
        m_segmentOpen = false;
    }

    void rasterImage()
    {
        if (!has(3, QStringLiteral("GS v")))
            return;
        if (byteAt(m_pos + 2) != '0') {
            skipUnsupported(-1, QStringLiteral("GS v"));
            return;
        }
        const QString name = QStringLiteral("GS v 0");
        if (!has(8, name))
            return;
        const quint8 mode = byteAt(m_pos + 3);
        const int bytesPerRow = word(m_pos + 4);
        const int rows = word(m_pos + 6);
        const qsizetype dataLength = qsizetype(bytesPerRow) * rows;
        if (!has(8 + dataLength, name))
            return;
        const QByteArrayView data = m_bytes.sliced(m_pos + 8, dataLength);
        const qsizetype start = m_pos;
        m_pos += 8 + dataLength;

        int scaleX = 1;
        int scaleY = 1;
        switch (mode) {
        case 0:
        case '0':
            break;
        case 1:
        case '1':
            scaleX = 2;
            break;
        case 2:
        case '2':
            scaleY = 2;
            break;
        case 3:
        case '3':
            scaleX = scaleY = 2;
            break;
        default:
            report(start, 8, QStringLiteral("GS v 0 with invalid mode %1").arg(mode));
            return;
        }
        if (dataLength == 0)
            return;
        if (!lineIsEmpty())
            printLine();

        const int width = bytesPerRow * 8 * scaleX;
        const int height = rows * scaleY;
        const int left = alignedLeft(m_align, std::min(width, kPaperWidth));
        const int top = m_canvas.y();
        if (width > kPaperWidth)
            report(start, 8, QStringLiteral("raster image %1 dots wide is cut to the paper").arg(width));
        // Only the rows that fit on the page are drawn; the rest would be lost anyway.
        const int drawnRows = std::min(rows, (m_canvas.pageLimit() - top + scaleY - 1) / scaleY);
        const int drawnBytes = std::min(bytesPerRow, (kPaperWidth / scaleX + 7) / 8);
        for (int row = 0; row < drawnRows; ++row) {
            for (int i = 0; i < drawnBytes; ++i) {
                const quint8 bits = quint8(data[qsizetype(row) * bytesPerRow + i]);
                for (int bit = 0; bit < 8 && bits; ++bit) {
                    if (bits & (0x80 >> bit))
                        m_canvas.burn(left + (i * 8 + bit) * scaleX, top + row * scaleY, scaleX, scaleY);
                }
            }
        }
        m_result.summary.images.append({DecodedImageKind::raster, currentPage(), left, top, width, height});
        m_canvas.feed(height);
        m_x = 0;
    }

    // GS ( fn pL pH ...: the length prefix lets any function be skipped whole.
    void functionCommand()
    {
        if (!has(5, QStringLiteral("GS (")))
            return;
        const quint8 function = byteAt(m_pos + 2);
        const QString name = QStringLiteral("GS ( %1").arg(QChar(function));
        const int length = word(m_pos + 3);
        if (!has(5 + length, name))
            return;
        const qsizetype start = m_pos;
        const QByteArrayView body = m_bytes.sliced(m_pos + 5, length);
        m_pos += 5 + length;
        if (function != 'k') {
            report(start, 5 + length, QStringLiteral("unsupported command %1").arg(name));
            return;
        }
        if (length < 2 || body[0] != '1') {
            report(start, 5 + length, QStringLiteral("unsupported GS ( k symbol (only QR codes print)"));
            return;
        }
        qrFunction(start, 5 + length, quint8(body[1]), body.sliced(2));
    }

    void qrFunction(qsizetype start, qsizetype length, quint8 function, QByteArrayView parameters)
    {
        switch (function) {
        case 'A': // model: only model 2 is drawn
        case 'R': // size information goes back to the host, which nobody reads here
            return;
        case 'C':
            if (parameters.size() == 1 && quint8(parameters[0]) >= 1 && quint8(parameters[0]) <= 16) {
                m_qrModuleSize = quint8(parameters[0]);
                return;
            }
            report(start, length, QStringLiteral("QR module size must be one byte 1..16"));
            return;
        case 'E':
            if (parameters.size() == 1 && quint8(parameters[0]) >= '0' && quint8(parameters[0]) <= '3') {
                m_qrErrorLevel = quint8(parameters[0]);
                return;
            }
            report(start, length, QStringLiteral("QR error level must be one byte '0'..'3'"));
            return;
        case 'P':
            if (!parameters.isEmpty() && parameters[0] == '0') {
                m_qrData = parameters.sliced(1).toByteArray();
                return;
            }
            report(start, length, QStringLiteral("QR store must start with '0'"));
            return;
        case 'Q':
            printQr(start, length);
            return;
        default:
            report(start, length,
                   QStringLiteral("unknown QR function 0x%1").arg(function, 2, 16, QChar('0')));
        }
    }

    void printQr(qsizetype start, qsizetype length)
    {
        if (m_qrData.isEmpty()) {
            report(start, length, QStringLiteral("QR print with no stored data"));
            return;
        }
        static constexpr QRecLevel levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
        static constexpr char levelNames[] = "LMQH";
        const int levelIndex = m_qrErrorLevel - '0';
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(int(m_qrData.size()),
                              reinterpret_cast<const unsigned char*>(m_qrData.constData()), 0,
                              levels[levelIndex]),
            &QRcode_free);
        if (!code) {
            report(start, length,
                   QStringLiteral("QR data of %1 bytes does not fit a QR code").arg(m_qrData.size()));
            return;
        }
        if (!lineIsEmpty())
            printLine();
        const int module = m_qrModuleSize;
        const int quietZone = kQrQuietZoneModules * module;
        const int symbol = code->width * module;
        const int left = alignedLeft(m_align, std::min(kPaperWidth, symbol + 2 * quietZone)) + quietZone;
        const int top = m_canvas.y() + quietZone;
        for (int row = 0; row < code->width; ++row) {
            for (int column = 0; column < code->width; ++column) {
                if (code->data[row * code->width + column] & 1)
                    m_canvas.burn(left + column * module, top + row * module, module, module);
            }
        }
        m_result.summary.qrCodes.append(
            {currentPage(), left, top, symbol, m_qrData, module, QChar(levelNames[levelIndex])});
        m_canvas.feed(symbol + 2 * quietZone);
        m_x = 0;
    }

    void cut()
    {
        const QString name = QStringLiteral("GS V");
        if (!has(3, name))
            return;
        const qsizetype start = m_pos;
        const quint8 mode = byteAt(m_pos + 2);
        int feed = 0;
        bool partial = false;
        switch (mode) {
        case 0:
        case '0':
            m_pos += 3;
            break;
        case 1:
        case '1':
            partial = true;
            m_pos += 3;
            break;
        case 65:
        case 66:
        case 97:
        case 98:
        case 103:
        case 104:
            if (!has(4, name))
                return;
            partial = mode % 2 == 0;
            feed = byteAt(m_pos + 3);
            m_pos += 4;
            break;
        default:
            report(m_pos, 3, QStringLiteral("GS V with invalid mode %1").arg(mode));
            m_pos += 3;
            return;
        }
        if (!lineIsEmpty())
            printLine();
        m_canvas.feed(feed);
        m_result.summary.cuts.append({currentPage(), partial, start});
        finishPage(true);
    }

    void drawerKick()
    {
        const quint8 pin = byteAt(m_pos + 2);
        int pinNumber = 0;
        if (pin == 0 || pin == '0')
            pinNumber = 2;
        else if (pin == 1 || pin == '1')
            pinNumber = 5;
        else {
            report(m_pos, 5, QStringLiteral("ESC p with invalid pin %1").arg(pin));
            return;
        }
        m_result.summary.drawerKicks.append({pinNumber, byteAt(m_pos + 3) * 2, byteAt(m_pos + 4) * 2, m_pos});
    }

    int currentPage() const { return int(m_result.pages.size()); }

    void finishPage(bool cut)
    {
        const bool cutShort = m_canvas.reachedMaxHeight();
        const bool rollEnds = m_canvas.pageLimit() < m_options.maxPageHeight;
        if (cutShort && !rollEnds)
            report(m_pos, 0,
                   QStringLiteral("page %1 is longer than %2 dots; the rest is not drawn")
                       .arg(currentPage())
                       .arg(m_options.maxPageHeight));
        const QImage page = m_canvas.takePage();
        m_result.summary.pages.append({page.width(), page.height(), cut});
        m_result.pages.append(page);
        // Out of paper: like a printer whose roll ran out, the rest of the job is lost.
        if (m_canvas.paperLeft() == 0 && (cutShort || m_pos < m_bytes.size()) &&
            !m_result.summary.truncated) {
            m_result.summary.truncated = DecodeIssue{
                m_pos, m_bytes.sliced(m_pos, std::min(kIssueBytes, m_bytes.size() - m_pos)).toByteArray(),
                QStringLiteral("the job needs more than %1 dots of paper; the rest is not printed")
                    .arg(m_options.maxJobHeight)};
            m_stopped = true;
        }
    }

    const EscPosDecoderOptions& m_options;
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_stopped = false;
    PaperCanvas m_canvas;
    EscPosDecodeResult m_result;
    QFont m_font;
    QFont m_boldFont;

    Align m_align = Align::left;
    Align m_lineAlign = Align::left;
    bool m_bold = false;
    int m_widthScale = 1;
    int m_heightScale = 1;
    int m_codeTable = 0;
    int m_lineSpacing = kDefaultLineSpacing;
    int m_x = 0;
    QList<Glyph> m_glyphs;
    QList<Band> m_bands;
    QList<DecodedTextSegment> m_segments;
    bool m_segmentOpen = false;

    int m_qrModuleSize = kDefaultQrModuleSize;
    quint8 m_qrErrorLevel = kDefaultQrErrorLevel;
    QByteArray m_qrData;
};
} // namespace

QHash<int, QString> EscPosDecoderOptions::defaultCodeTables()
{
    // The same ESC t numbers as the receipts use; should the profile be unreadable, those of Epson printers.
    static const QHash<int, QString> tables = [] {
        QHash<int, QString> byNumber{
            {0, QStringLiteral("CP437")}, {16, QStringLiteral("CP1252")}, {50, QStringLiteral("CP1256")}};
        if (const auto profile = loadCapabilityProfile()) {
            byNumber.clear();
            for (const CodePage& page : profile->codePages)
                byNumber.insert(page.number, page.name);
        }
        return byNumber;
    }();
    return tables;
}

EscPosDecoder::EscPosDecoder(EscPosDecoderOptions options) : m_options(std::move(options)) {}

EscPosDecodeResult EscPosDecoder::decode(QByteArrayView bytes) const
{
    return DecodeRun(m_options, bytes).run();
}
