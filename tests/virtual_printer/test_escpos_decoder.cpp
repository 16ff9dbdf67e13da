#include "data/print/capability_profile.h"
#include "data/print/decoder/escpos_decoder.h"
#include "data/print/receipt_builder.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <ZXing/ReadBarcode.h>

#include <initializer_list>

// Streams here are written byte by byte from the printer's command table, not
// produced by our receipt builder, so that the decoder is checked on its own.
namespace
{
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

const QByteArray kInit = bytes({0x1B, 0x40});
const QByteArray kLf = bytes({0x0A});
QByteArray at(int x)
{
    return bytes({0x1B, 0x24, x & 0xFF, x >> 8});
}
QByteArray align(int n)
{
    return bytes({0x1B, 0x61, n});
}
QByteArray fullCut()
{
    return bytes({0x1D, 0x56, 0x00});
}

bool isInk(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 128;
}

QRect inkBounds(const QImage& page, QRect area = {})
{
    if (area.isNull())
        area = page.rect();
    area &= page.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(page, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QByteArray qrFunction(int fn, const QByteArray& parameters)
{
    const int length = int(parameters.size()) + 2;
    return bytes({0x1D, 0x28, 0x6B, length & 0xFF, length >> 8, 0x31, fn}) + parameters;
}

QByteArray qrStream(const QByteArray& payload, int moduleSize, int errorLevel)
{
    return kInit + align(1) + bytes({0x1C, 0x2E}) + qrFunction(0x43, bytes({moduleSize})) +
           qrFunction(0x45, bytes({errorLevel})) + qrFunction(0x50, "0" + payload) + qrFunction(0x52, "0") +
           qrFunction(0x51, "0") + bytes({0x1B, 0x64, 0x02}) + fullCut();
}

QString readQr(const QImage& page)
{
    // Through PNG, as the virtual printer writes it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

using Segments = QList<DecodedTextSegment>;
} // namespace

class TestEscPosDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textLandsAtItsPositionAndSize_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Segments>("segments");

        QTest::newRow("left at 0") << kInit + at(0) + "Hello" + kLf << "Hello"
                                   << Segments{{0, "Hello", 1, 1, false, "CP437"}};
        QTest::newRow("ESC $ 100") << kInit + at(100) + "AB" + kLf << "AB"
                                   << Segments{{100, "AB", 1, 1, false, "CP437"}};
        QTest::newRow("ESC $ beyond 255")
            << kInit + at(300) + "Z" + kLf << "Z" << Segments{{300, "Z", 1, 1, false, "CP437"}};
        QTest::newRow("double size bold")
            << kInit + at(0) + bytes({0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11, 0x1C, 0x2E}) + "Shop" + kLf
            << "Shop" << Segments{{0, "Shop", 2, 2, true, "CP437"}};
        QTest::newRow("double height only") << kInit + bytes({0x1D, 0x21, 0x01}) + "Hi" + kLf << "Hi"
                                            << Segments{{0, "Hi", 1, 2, false, "CP437"}};
        QTest::newRow("centred") << kInit + at(0) + align(1) + "ABCD" + kLf << "ABCD"
                                 << Segments{{(576 - 48) / 2, "ABCD", 1, 1, false, "CP437"}};
        QTest::newRow("right") << kInit + at(0) + align(0x32) + "ABCD" + kLf << "ABCD"
                               << Segments{{576 - 48, "ABCD", 1, 1, false, "CP437"}};
        QTest::newRow("three columns on one line")
            << kInit + at(0) + "2" + at(92) + "Tea" + at(418) + "9.50" + kLf << "2 Tea 9.50"
            << Segments{{0, "2", 1, 1, false, "CP437"},
                        {92, "Tea", 1, 1, false, "CP437"},
                        {418, "9.50", 1, 1, false, "CP437"}};
        QTest::newRow("style change splits a segment")
            << kInit + "ab" + bytes({0x1B, 0x45, 0x01}) + "CD" + kLf << "ab CD"
            << Segments{{0, "ab", 1, 1, false, "CP437"}, {24, "CD", 1, 1, true, "CP437"}};
    }

    void textLandsAtItsPositionAndSize()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, text);
        QFETCH(Segments, segments);

        const EscPosDecodeResult result = EscPosDecoder().decode(stream);

        QCOMPARE(result.summary.textLines(), QStringList{text});
        const DecodedTextLine& line = result.summary.lines.first();
        QCOMPARE(line.segments, segments);
        QCOMPARE(line.y, 0);
        QCOMPARE(result.pages.size(), 1);
        const QImage& page = result.pages.first();
        QCOMPARE(page.width(), 576);
        QRect allCells;
        for (const DecodedTextSegment& s : segments) {
            const int cell = 12 * s.widthScale;
            const QRect cells(s.x, line.height - 24 * s.heightScale, int(s.text.size()) * cell,
                              24 * s.heightScale);
            allCells |= cells;
            const QRect ink = inkBounds(page, cells);
            // The first and the last character have ink in their own cells.
            QVERIFY(!ink.isNull());
            QVERIFY(ink.left() < s.x + cell);
            QVERIFY(ink.right() >= cells.right() - cell);
            // Scaled characters really are bigger.
            QVERIFY(ink.height() > 12 * s.heightScale);
        }
        // Nothing is printed outside the cells.
        QVERIFY(allCells.contains(inkBounds(page)));
    }

    void textIsDecodedWithTheSelectedCodeTable_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codeTable");

        QTest::newRow("CP1256 Arabic") << bytes({0x1B, 0x74, 50, 0xC7, 0xE1, 0xD3, 0xE1, 0xC7, 0xE3, 0x0A})
                                       << QString::fromUtf8("السلام") << "CP1256";
        QTest::newRow("CP1256 euro and peh")
            << bytes({0x1B, 0x74, 50, 0x80, 0x81, 0x0A}) << QString::fromUtf8("€پ") << "CP1256";
        QTest::newRow("CP1252") << bytes({0x1B, 0x74, 16, 0xE9, 0x80, 0x0A}) << QString::fromUtf8("é€")
                                << "CP1252";
        QTest::newRow("CP437 by default") << bytes({0x82, 0xB3, 0x0A}) << QString::fromUtf8("é│") << "CP437";
        QTest::newRow("ESC @ returns to CP437")
            << bytes({0x1B, 0x74, 50, 0x1B, 0x40, 0x82, 0x0A}) << QString::fromUtf8("é") << "CP437";
    }

    void textIsDecodedWithTheSelectedCodeTable()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, text);
        QFETCH(QString, codeTable);

        const EscPosSummary summary = EscPosDecoder().decode(stream).summary;

        QCOMPARE(summary.textLines(), QStringList{text});
        QCOMPARE(summary.lines.first().segments.first().codeTable, codeTable);
        QCOMPARE(summary.unknownCommandCount, 0);
    }

    void linesFeedByTheirSpacing_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<int>>("tops");

        QTest::newRow("default spacing 30") << "A" + kLf + "B" + kLf << QList<int>{0, 30};
        QTest::newRow("empty line feeds too") << "A" + kLf + kLf + "B" + kLf << QList<int>{0, 60};
        QTest::newRow("ESC 3 60") << bytes({0x1B, 0x33, 60}) + "A" + kLf + "B" + kLf << QList<int>{0, 60};
        QTest::newRow("ESC 2 restores")
            << bytes({0x1B, 0x33, 60, 0x1B, 0x32}) + "A" + kLf + "B" + kLf << QList<int>{0, 30};
        QTest::newRow("ESC d 3 prints and feeds three lines")
            << "A" + bytes({0x1B, 0x64, 3}) + "B" + kLf << QList<int>{0, 90};
        QTest::newRow("ESC d 2 on an empty line") << bytes({0x1B, 0x64, 2}) + "B" + kLf << QList<int>{60};
        QTest::newRow("a tall line feeds its height")
            << bytes({0x1D, 0x21, 0x11}) + "A" + kLf + bytes({0x1D, 0x21, 0x00}) + "B" + kLf
            << QList<int>{0, 48};
        QTest::newRow("a full line wraps") << QByteArray(49, 'x') + kLf << QList<int>{0, 30};
    }

    void linesFeedByTheirSpacing()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<int>, tops);

        const EscPosSummary summary = EscPosDecoder().decode(stream).summary;

        QList<int> actual;
        for (const DecodedTextLine& line : summary.lines)
            actual.append(line.y);
        QCOMPARE(actual, tops);
    }

    void rasterImageIsDrawnOneToOne_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("expectedX");

        QTest::newRow("left") << 0 << 0;
        QTest::newRow("center") << 1 << (576 - 16) / 2;
        QTest::newRow("right") << 2 << 576 - 16;
    }

    void rasterImageIsDrawnOneToOne()
    {
        QFETCH(int, alignment);
        QFETCH(int, expectedX);
        // 13 dots wide (padded to 16), 3 rows: a diagonal, a full row, the rightmost dot.
        const QByteArray dots = bytes({0x80, 0x00, 0xFF, 0xF8, 0x00, 0x08});
        const QByteArray stream = kInit + "T" + kLf + align(alignment) + bytes({0x1C, 0x2E}) +
                                  bytes({0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x03, 0x00}) + dots + "U" + kLf;

        const EscPosDecodeResult result = EscPosDecoder().decode(stream);

        QCOMPARE(result.summary.images.size(), 1);
        const DecodedImage& image = result.summary.images.first();
        QCOMPARE(image.kind, DecodedImageKind::raster);
        QCOMPARE(QRect(image.x, image.y, image.width, image.height), QRect(expectedX, 30, 16, 3));
        const QImage& page = result.pages.first();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 16; ++column) {
                const bool expected = quint8(dots[row * 2 + column / 8]) & (0x80 >> (column % 8));
                QVERIFY2(isInk(page, expectedX + column, 30 + row) == expected,
                         qPrintable(QStringLiteral("dot %1,%2").arg(column).arg(row)));
            }
        }
        QCOMPARE(inkBounds(page, QRect(0, 30, 576, 3)), QRect(expectedX, 30, 13, 3));
        // No line feed follows a raster image: the next text starts right below it.
        QCOMPARE(result.summary.lines.last().y, 33);
    }

    void columnImageBandsJoin()
    {
        // Two 24-dot bands of a 3-column picture, sent with line spacing 16 as logos are.
        const QByteArray band1 = bytes({0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01});
        const QByteArray band2 = bytes({0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
        const QByteArray stream = kInit + align(1) + bytes({0x1C, 0x2E, 0x1B, 0x33, 0x10}) +
                                  bytes({0x1B, 0x2A, 0x21, 0x03, 0x00}) + band1 + kLf +
                                  bytes({0x1B, 0x2A, 0x21, 0x03, 0x00}) + band2 + kLf + bytes({0x1B, 0x32}) +
                                  bytes({0x1B, 0x64, 0x01}) + fullCut();

        const EscPosDecodeResult result = EscPosDecoder().decode(stream);

        const int x = (576 - 3) / 2;
        QCOMPARE(result.summary.images, (QList<DecodedImage>{{DecodedImageKind::column, 0, x, 0, 3, 48}}));
        const QImage& page = result.pages.first();
        QCOMPARE(inkBounds(page, QRect(x, 0, 1, 48)), QRect(x, 0, 1, 32)); // 24 + 8 dots in column 0
        QCOMPARE(inkBounds(page, QRect(x + 1, 0, 1, 48)), QRect(x + 1, 0, 1, 1));
        QVERIFY(isInk(page, x + 2, 23));
        QVERIFY(isInk(page, x + 2, 47));
        QCOMPARE(inkBounds(page), QRect(x, 0, 3, 48));
        QCOMPARE(page.height(), 48 + 30);
    }

    void qrCodeDecodesToItsPayload_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("moduleSize");
        QTest::addColumn<int>("errorLevel");
        QTest::addColumn<QChar>("levelName");

        QTest::newRow("e-invoice TLV text, size 6, M")
            << QByteArray("AQ1UYXJ2ZW5kbyBTaG9wAg8zMDAwMDAwMDAwMDAwMDMDFDIwMjUtMDMtMDdUMDA6MDU6MDlaBAUxMTUuMA"
                          "UEMTUuMA==")
            << 6 << 0x31 << QChar('M');
        QTest::newRow("short text, size 3, H") << QByteArray("ORD-1042") << 3 << 0x33 << QChar('H');
        QTest::newRow("300 bytes, size 4, L") << QByteArray(300, 'Q') << 4 << 0x30 << QChar('L');
    }

    void qrCodeDecodesToItsPayload()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, moduleSize);
        QFETCH(int, errorLevel);
        QFETCH(QChar, levelName);

        const EscPosDecodeResult result = EscPosDecoder().decode(qrStream(payload, moduleSize, errorLevel));

        QCOMPARE(result.summary.qrCodes.size(), 1);
        const DecodedQrCode& qr = result.summary.qrCodes.first();
        QCOMPARE(qr.payload, payload);
        QCOMPARE(qr.moduleSize, moduleSize);
        QCOMPARE(qr.errorLevel, levelName);
        QCOMPARE(qr.size % moduleSize, 0);
        QCOMPARE(qr.x, (576 - qr.size) / 2);
        QCOMPARE(result.pages.size(), 1);
        QCOMPARE(inkBounds(result.pages.first()), QRect(qr.x, qr.y, qr.size, qr.size));
        QCOMPARE(readQr(result.pages.first()), QString::fromLatin1(payload));
        QCOMPARE(result.summary.unknownCommandCount, 0);
    }

    void drawerKicksAreReported_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<DecodedDrawerKick>>("kicks");
        QTest::addColumn<int>("cuts");

        QTest::newRow("network kick pin 2")
            << bytes({0x1B, 0x40, 0x0A, 0x0A, 0x1B, 0x70, 0x00, 0x19, 0xFA, 0x0A, 0x0A})
            << QList<DecodedDrawerKick>{{2, 50, 500, 4}} << 0;
        QTest::newRow("network kick pin 5")
            << bytes({0x1B, 0x40, 0x0A, 0x0A, 0x1B, 0x70, 0x01, 0xC8, 0xC8, 0x0A, 0x0A})
            << QList<DecodedDrawerKick>{{5, 400, 400, 4}} << 0;
        QTest::newRow("spooler kick: two writes, cut then pin 2")
            << bytes({0x0A, 0x0A, 0x0A, 0x1B, 0x40, 0x1D, 0x56, 0x00, 0x1B, 0x70, 0x00, 0x32, 0xFA})
            << QList<DecodedDrawerKick>{{2, 100, 500, 8}} << 1;
        QTest::newRow("ASCII pin numbers")
            << bytes({0x1B, 0x70, 0x31, 0x01, 0x02, 0x1B, 0x70, 0x30, 0x03, 0x04})
            << QList<DecodedDrawerKick>{{5, 2, 4, 0}, {2, 6, 8, 5}} << 0;
    }

    void drawerKicksAreReported()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<DecodedDrawerKick>, kicks);
        QFETCH(int, cuts);

        const EscPosDecodeResult result = EscPosDecoder().decode(stream);

        QCOMPARE(result.summary.drawerKicks, kicks);
        QCOMPARE(result.summary.cuts.size(), cuts);
        QCOMPARE(result.summary.unknownCommandCount, 0);
        // A kick alone burns nothing: only a cut leaves a page behind.
        QCOMPARE(result.pages.size(), cuts);
    }

    void cutsSplitPages()
    {
        const QByteArray stream = kInit + "First" + kLf + fullCut() + "Second" + kLf + kLf +
                                  bytes({0x1D, 0x56, 0x01}) + "Third" + kLf +
                                  bytes({0x1D, 0x56, 0x41, 0x20}) + "Rest" + kLf;

        const EscPosDecodeResult result = EscPosDecoder().decode(stream);
        const EscPosSummary& summary = result.summary;

        QCOMPARE(summary.pages,
                 (QList<DecodedPage>{{576, 30, true}, {576, 60, true}, {576, 62, true}, {576, 30, false}}));
        QCOMPARE(result.pages.size(), 4);
        for (qsizetype i = 0; i < result.pages.size(); ++i) {
            QCOMPARE(result.pages[i].size(), QSize(576, summary.pages[i].height));
            QCOMPARE(summary.lines[i].page, i);
            QCOMPARE(summary.lines[i].y, 0);
            QVERIFY(!inkBounds(result.pages[i]).isNull());
        }
        QCOMPARE(summary.textLines(), (QStringList{"First", "Second", "Third", "Rest"}));
        QCOMPARE(summary.cuts, (QList<DecodedCut>{{0, false, 8}, {1, true, 19}, {2, false, 28}}));
        QVERIFY(!summary.truncated);
    }

    void badCommandsAreSkippedAndReported_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("unknownCount");
        QTest::addColumn<int>("truncatedAt"); // -1: the stream is complete

        QTest::newRow("fixed-length command we do not emulate")
            << bytes({0x1B, 0x21, 0x08}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("unknown ESC command")
            << bytes({0x1B, 0x01}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("GS ( function skipped by its length")
            << bytes({0x1D, 0x28, 0x4C, 0x03, 0x00, 0x30, 0x45, 0x41}) + "X" + kLf << QStringList{"X"} << 1
            << -1;
        QTest::newRow("GS ( k of another symbol")
            << qrFunction(0x41, "ABC").replace(5, 1, "0") + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("QR print without data")
            << qrFunction(0x51, "0") + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("QR module size 0") << qrFunction(0x43, bytes({0})) << QStringList{} << 1 << -1;
        QTest::newRow("ESC * bad mode")
            << bytes({0x1B, 0x2A, 0x07, 0x01, 0x00}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("ESC $ past the paper") << at(600) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("GS ! too large")
            << bytes({0x1D, 0x21, 0x99}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("ESC a out of range") << align(7) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("GS V bad mode")
            << bytes({0x1D, 0x56, 0x07}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("stray control byte") << bytes({0x07}) + "X" + kLf << QStringList{"X"} << 1 << -1;
        QTest::newRow("raster data cut short")
            << "A" + kLf + bytes({0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF})
            << QStringList{"A"} << 0 << 2;
        QTest::newRow("ends after ESC") << "A" + bytes({0x1B}) << QStringList{"A"} << 0 << 1;
        QTest::newRow("ends inside ESC $") << "A" + bytes({0x1B, 0x24, 0x05}) << QStringList{"A"} << 0 << 1;
        QTest::newRow("ends inside GS ( k store")
            << bytes({0x1D, 0x28, 0x6B, 0x10, 0x00, 0x31, 0x50, 0x30}) + "abc" << QStringList{} << 0 << 0;
        QTest::newRow("ends inside ESC *")
            << bytes({0x1B, 0x2A, 0x21, 0x02, 0x00, 0xFF}) << QStringList{} << 0 << 0;
        QTest::newRow("ends inside ESC p") << bytes({0x1B, 0x70, 0x00, 0x19}) << QStringList{} << 0 << 0;
    }

    void badCommandsAreSkippedAndReported()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, lines);
        QFETCH(int, unknownCount);
        QFETCH(int, truncatedAt);

        const EscPosSummary summary = EscPosDecoder().decode(stream).summary;

        QCOMPARE(summary.textLines(), lines);
        QCOMPARE(summary.unknownCommandCount, unknownCount);
        QCOMPARE(summary.unknownCommands.size(), unknownCount);
        QCOMPARE(summary.truncated.has_value(), truncatedAt >= 0);
        if (summary.truncated)
            QCOMPARE(summary.truncated->offset, truncatedAt);
    }

    void randomBytesDecodeWithinBounds_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("commandHeavy");

        for (quint32 seed : {1u, 7u, 2024u, 99991u}) {
            QTest::addRow("uniform, seed %u", seed) << seed << false;
            QTest::addRow("command prefixes, seed %u", seed) << seed << true;
        }
    }

    void randomBytesDecodeWithinBounds()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, commandHeavy);
        QRandomGenerator random(seed);
        QByteArray stream(32 * 1024, Qt::Uninitialized);
        static constexpr char prefixes[] = {0x1B, 0x1D, 0x1C, 0x0A};
        for (char& b : stream) {
            // Half the bytes as command prefixes reach the parameter parsing of every command.
            b = commandHeavy && random.bounded(2) ? prefixes[random.bounded(4)] : char(random.bounded(256));
        }

        EscPosDecoderOptions options;
        options.maxPageHeight = 4000;
        const EscPosDecodeResult result = EscPosDecoder(options).decode(stream);

        QCOMPARE(result.summary.byteCount, stream.size());
        QCOMPARE(result.pages.size(), result.summary.pages.size());
        QVERIFY(result.pages.size() >= result.summary.cuts.size());
        for (const QImage& page : result.pages) {
            QCOMPARE(page.width(), 576);
            QVERIFY(page.height() >= 1 && page.height() <= options.maxPageHeight);
        }
        QVERIFY(result.summary.unknownCommands.size() <= result.summary.unknownCommandCount);
        QVERIFY(!QJsonDocument(result.summary.toJson()).toJson().isEmpty());
    }

    void endlessFeedsStopAtThePageBound()
    {
        QByteArray stream = "top" + kLf;
        for (int i = 0; i < 5000; ++i)
            stream += bytes({0x1B, 0x64, 0xFF});
        stream += "bottom" + kLf + fullCut();
        EscPosDecoderOptions options;
        options.maxPageHeight = 2000;

        const EscPosDecodeResult result = EscPosDecoder(options).decode(stream);

        QCOMPARE(result.pages.size(), 1);
        QCOMPARE(result.pages.first().height(), 2000);
        QCOMPARE(result.summary.textLines(), (QStringList{"top", "bottom"}));
        QCOMPARE(result.summary.unknownCommandCount, 1);
        QVERIFY(result.summary.unknownCommands.first().message.contains("longer than 2000 dots"));
    }

    // ESC 3 255 makes each line 255 dots, so ESC d 255 feeds 65,025 dots: every cut
    // after it used to finish a full-height page, and 243 bytes took 742 MB.
    void longFeedsAndCutsStopWhenTheRollRunsOut_data()
    {
        QTest::addColumn<int>("cuts");
        QTest::addRow("243 bytes") << 40;
        QTest::addRow("2.4 KB") << 400;
    }

    void longFeedsAndCutsStopWhenTheRollRunsOut()
    {
        QFETCH(int, cuts);
        QByteArray stream = bytes({0x1B, 0x33, 0xFF});
        for (int i = 0; i < cuts; ++i)
            stream += bytes({0x1B, 0x64, 0xFF}) + fullCut();

        const EscPosDecoderOptions options;
        const EscPosDecodeResult result = EscPosDecoder(options).decode(stream);

        QCOMPARE(result.pages.size(), result.summary.pages.size());
        qint64 rows = 0;
        for (const QImage& page : result.pages)
            rows += page.height();
        QCOMPARE(rows, qint64(options.maxJobHeight));
        QCOMPARE(result.pages.first().height(), options.maxPageHeight);
        QVERIFY(result.pages.size() < cuts);
        QVERIFY(result.summary.truncated.has_value());
        QVERIFY2(result.summary.truncated->message.contains(
                     QStringLiteral("more than %1 dots of paper").arg(options.maxJobHeight)),
                 qPrintable(result.summary.truncated->message));
        QCOMPARE(result.summary.truncated->offset, 3 + 6 * result.summary.cuts.size());
    }

    // A job that fits its roll exactly is whole: nothing is reported.
    void aJobThatFillsTheRollExactlyIsNotTruncated()
    {
        QByteArray stream;
        for (int i = 0; i < 3; ++i)
            stream += "x" + kLf + bytes({0x1B, 0x64, 0x02}) + fullCut();
        EscPosDecoderOptions options;
        options.maxJobHeight = 3 * 3 * 30;

        const EscPosDecodeResult result = EscPosDecoder(options).decode(stream);

        QCOMPARE(result.pages.size(), 3);
        QCOMPARE(result.summary.textLines(), (QStringList{"x", "x", "x"}));
        QVERIFY(!result.summary.truncated);
    }

    void summaryJson()
    {
        const QByteArray stream = kInit + at(24) + bytes({0x1B, 0x45, 0x01}) + "Total" + kLf +
                                  bytes({0x1B, 0x70, 0x01, 0xC8, 0xC8, 0x1B, 0x21, 0x00}) +
                                  qrStream("Q-1", 5, 0x32).sliced(2) + bytes({0x1B});

        const QJsonObject json = EscPosDecoder().decode(stream).summary.toJson();

        QCOMPARE(json["bytes"].toInt(), stream.size());
        const QJsonObject line = json["lines"][0].toObject();
        QCOMPARE(line["text"].toString(), "Total");
        QCOMPARE(line["segments"][0]["x"].toInt(), 24);
        QCOMPARE(line["segments"][0]["size"].toString(), "1x1");
        QCOMPARE(line["segments"][0]["bold"].toBool(), true);
        QCOMPARE(json["drawerKicks"][0].toObject(),
                 (QJsonObject{{"pin", 5}, {"onMs", 400}, {"offMs", 400}, {"offset", 15}}));
        QCOMPARE(json["qrCodes"][0]["payload"].toString(), "Q-1");
        QCOMPARE(json["qrCodes"][0]["errorLevel"].toString(), "Q");
        QCOMPARE(json["qrCodes"][0]["moduleSize"].toInt(), 5);
        QCOMPARE(json["cuts"][0]["kind"].toString(), "full");
        QCOMPARE(json["unknownCommands"][0]["bytes"].toString(), "1b 21 00");
        QCOMPARE(json["unknownCommandCount"].toInt(), 1);
        QCOMPARE(json["truncated"]["offset"].toInt(), stream.size() - 1);
        QCOMPARE(json["pages"].toArray().size(), 1);
    }

    // The receipts our builder makes print whole: nothing unknown, one page each, the QR readable.
    void receiptsOfOurBuilderPrint()
    {
        const auto profile = loadCapabilityProfile();
        QVERIFY2(profile, qPrintable(profile.error()));
        const ReceiptBuilder builder(*profile, [] { return QDateTime(QDate(2025, 3, 7), QTime(0, 5, 9)); });
        Tenant shop;
        shop.name = QStringLiteral("Tarvendo Shop");
        shop.taxNumber = QStringLiteral("300000000000003");
        const QString qrText = QStringLiteral("AQ1UYXJ2ZW5kbyBTaG9wAg8zMDAwMDAwMDAwMDAwMDM=");
        ReceiptData order;
        order.orderNumber = QStringLiteral("ORD-1001");
        order.date = QDateTime(QDate(2025, 3, 6), QTime(13, 1, 2));
        order.items = {{QStringLiteral("Coffee"), 2, 25.0}, {QString::fromUtf8("قهوة"), 1, 12.5}};
        order.zatcaInfo = ZatcaInfo{qrText};
        const ProductListReceiptData list{QStringLiteral("ORD-1001"),
                                          order.date,
                                          {},
                                          {{QStringLiteral("Coffee"), 2}, {QString::fromUtf8("قهوة"), 1}}};

        const auto invoiceBytes = builder.buildReceipt(std::nullopt, order, shop);
        const auto listBytes = builder.buildProductListReceipt(list);
        QVERIFY(invoiceBytes && listBytes);
        const EscPosDecodeResult invoice = EscPosDecoder().decode(*invoiceBytes);
        const EscPosDecodeResult productList = EscPosDecoder().decode(*listBytes);

        for (const EscPosDecodeResult* result : {&invoice, &productList}) {
            QCOMPARE(result->summary.unknownCommandCount, 0);
            QVERIFY(!result->summary.truncated);
            QCOMPARE(result->summary.cuts.size(), 1);
            QCOMPARE(result->pages.size(), 1);
            QVERIFY(!result->summary.images.isEmpty()); // the Arabic lines
        }
        const QStringList invoiceLines = invoice.summary.textLines();
        QVERIFY(invoiceLines.contains("Simplified Tax Invoice"));
        QVERIFY(invoiceLines.contains("Printed At: 2025/03/07 12:05:09 AM"));
        QVERIFY(invoiceLines.contains("Products Count 2"));
        const DecodedTextLine& name = invoice.summary.lines.first();
        QCOMPARE(name.segments, (Segments{{(576 - 13 * 24) / 2, "Tarvendo Shop", 2, 2, true, "CP1256"}}));
        QCOMPARE(invoice.summary.qrCodes.size(), 1);
        QCOMPARE(invoice.summary.qrCodes.first().payload, qrText.toLatin1());
        QCOMPARE(readQr(invoice.pages.first()), qrText);
        QVERIFY(productList.summary.textLines().contains("Ordered Products List"));
        QVERIFY(productList.summary.textLines().contains("1 Coffee 2"));
    }
};

QTEST_MAIN(TestEscPosDecoder)
#include "test_escpos_decoder.moc"
