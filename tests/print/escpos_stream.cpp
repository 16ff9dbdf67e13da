#include "escpos_stream.h"

namespace
{
QString styleText(const EscPosElement::Cell& c)
{
    QString s(c.align);
    if (c.bold)
        s += u'b';
    if (c.size != 0)
        s += QStringLiteral("x%1").arg(c.size, 2, 16, QLatin1Char('0'));
    if (c.codeTable >= 0)
        s += QStringLiteral("t%1").arg(c.codeTable);
    return s;
}

class Parser
{
public:
    explicit Parser(const QByteArray& bytes) : m_b(bytes) {}

    EscPosParse run()
    {
        EscPosParse out;
        while (m_i < m_b.size() && m_error.isEmpty()) {
            EscPosElement e;
            if (at(0x1B, '@')) {
                m_i += 2;
                e.kind = EscPosElement::Kind::init;
            } else if (at(0x1B, '$')) {
                e.kind = EscPosElement::Kind::line;
                parseLine(e);
            } else if (style()) {
                continue;
            } else if (at(0x1D, 'v')) {
                e.kind = EscPosElement::Kind::raster;
                parseRaster(e);
            } else if (at(0x1B, '3')) {
                e.kind = EscPosElement::Kind::logo;
                parseLogo(e);
            } else if (at(0x1D, '(')) {
                e.kind = EscPosElement::Kind::qr;
                parseQr(e);
            } else if (at(0x1B, 'd')) {
                e.kind = EscPosElement::Kind::feed;
                e.feedLines = byte(2);
                m_i += 3;
            } else if (byte(0) == 0x0A) {
                e.kind = EscPosElement::Kind::lineFeed;
                m_i += 1;
            } else if (at(0x1D, 'V')) {
                e.kind = EscPosElement::Kind::cut;
                expect(byte(2) == 0, "cut mode");
                m_i += 3;
            } else {
                fail("unknown command");
            }
            if (m_error.isEmpty())
                out.elements.append(e);
        }
        out.error = m_error;
        return out;
    }

private:
    int byte(qsizetype k) const
    {
        return m_i + k < m_b.size() ? static_cast<unsigned char>(m_b[m_i + k]) : -1;
    }
    bool at(int a, char b) const { return byte(0) == a && byte(1) == static_cast<unsigned char>(b); }
    int le16(qsizetype k) const { return byte(k) + 256 * byte(k + 1); }
    void fail(const char* what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(m_i);
    }
    void expect(bool ok, const char* what)
    {
        if (!ok)
            fail(what);
    }

    // Consumes one style command (or FS .) and updates the state.
    bool style()
    {
        if (at(0x1B, 'a')) {
            m_align = "lcr"[byte(2) - 0x30];
        } else if (at(0x1B, 'E')) {
            m_bold = byte(2) == 1;
        } else if (at(0x1D, '!')) {
            m_size = byte(2);
        } else if (at(0x1C, '.')) {
            m_i += 2;
            m_codeTable = -1; // ESC t belongs to the block it ends
            if (at(0x1B, 't')) {
                m_codeTable = byte(2);
                m_i += 3;
            }
            return true;
        } else {
            return false;
        }
        m_i += 3;
        return true;
    }

    void parseLine(EscPosElement& e)
    {
        while (m_error.isEmpty()) {
            if (!at(0x1B, '$'))
                return fail("line without ESC $");
            EscPosElement::Cell cell;
            cell.position = le16(2);
            m_i += 4;
            while (style()) {
            }
            while (m_i < m_b.size() && byte(0) != 0x0A && byte(0) != 0x1B && byte(0) != 0x1D &&
                   byte(0) != 0x1C)
                cell.text.append(m_b[m_i++]);
            cell.align = m_align;
            cell.bold = m_bold;
            cell.size = m_size;
            cell.codeTable = m_codeTable;
            e.cells.append(cell);
            if (byte(0) == 0x0A) {
                ++m_i;
                return;
            }
        }
    }

    void parseRaster(EscPosElement& e)
    {
        expect(byte(2) == '0' && byte(3) == 0, "raster mode");
        const int rowBytes = le16(4);
        const int height = le16(6);
        m_i += 8;
        if (m_i + qsizetype(rowBytes) * height > m_b.size())
            return fail("raster data cut short");
        e.image = QImage(rowBytes * 8, height, QImage::Format_Mono);
        for (int y = 0; y < height; ++y)
            memcpy(e.image.scanLine(y), m_b.constData() + m_i + qsizetype(y) * rowBytes, rowBytes);
        // Format_Mono: bit 1 = colour 1; make colour 1 black.
        e.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        e.align = m_align;
        m_i += qsizetype(rowBytes) * height;
    }

    void parseLogo(EscPosElement& e)
    {
        expect(byte(2) == 0x10, "line spacing");
        m_i += 3;
        QList<QByteArray> bands;
        int width = -1;
        while (at(0x1B, '*') && m_error.isEmpty()) {
            expect(byte(2) == 0x21, "24-dot double density");
            const int w = le16(3);
            expect(width < 0 || w == width, "band width");
            width = w;
            m_i += 5;
            bands.append(m_b.mid(m_i, qsizetype(w) * 3));
            m_i += qsizetype(w) * 3;
            expect(byte(0) == 0x0A, "LF after band");
            ++m_i;
        }
        expect(at(0x1B, '2'), "default line spacing after logo");
        m_i += 2;
        if (!m_error.isEmpty())
            return;
        e.image = QImage(width, int(bands.size()) * 24, QImage::Format_Mono);
        e.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        e.image.fill(0);
        for (int b = 0; b < bands.size(); ++b) {
            for (int x = 0; x < width; ++x) {
                for (int k = 0; k < 24; ++k) {
                    if (static_cast<unsigned char>(bands[b][x * 3 + k / 8]) & (0x80 >> (k % 8)))
                        e.image.setPixel(x, b * 24 + k, 1);
                }
            }
        }
        e.align = m_align;
    }

    void parseQr(EscPosElement& e)
    {
        for (int n = 0; n < 5 && m_error.isEmpty(); ++n) {
            if (!at(0x1D, '(') || byte(2) != 'k')
                return fail("QR command");
            const int length = le16(3);
            const QByteArray body = m_b.mid(m_i + 5, length);
            if (body.startsWith("\x31\x50\x30"))
                e.qrData = body.mid(3);
            else
                e.qrSettings += body;
            m_i += 5 + length;
        }
        e.align = m_align;
    }

    const QByteArray& m_b;
    qsizetype m_i = 0;
    QString m_error;
    char m_align = 'l';
    bool m_bold = false;
    int m_size = 0;
    int m_codeTable = -1;
};
} // namespace

QString EscPosElement::describe() const
{
    switch (kind) {
    case Kind::init:
        return QStringLiteral("init");
    case Kind::feed:
        return QStringLiteral("feed %1").arg(feedLines);
    case Kind::lineFeed:
        return QStringLiteral("lf");
    case Kind::cut:
        return QStringLiteral("cut");
    case Kind::raster:
        return QStringLiteral("raster %1 %2x%3").arg(QChar(align)).arg(image.width()).arg(image.height());
    case Kind::logo:
        return QStringLiteral("logo %1x%2").arg(image.width()).arg(image.height());
    case Kind::qr:
        return QStringLiteral("qr ") + QString::fromLatin1(qrData);
    case Kind::line:
        break;
    }
    QStringList parts;
    for (const Cell& c : cells)
        parts.append(styleText(c) + u':' + QString::fromLatin1(c.text));
    return (cells.size() == 1 && cells[0].position == 0 ? QStringLiteral("text ") : QStringLiteral("row ")) +
           parts.join(u'|');
}

EscPosParse parseEscPos(const QByteArray& bytes)
{
    return Parser(bytes).run();
}

QStringList describeEscPos(const QByteArray& bytes)
{
    const EscPosParse parse = parseEscPos(bytes);
    QStringList out;
    for (const EscPosElement& e : parse.elements)
        out.append(e.describe());
    if (!parse.error.isEmpty())
        out.append(QStringLiteral("PARSE ERROR ") + parse.error);
    return out;
}
