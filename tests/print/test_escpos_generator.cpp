#include "data/print/capability_profile.h"
#include "data/print/escpos_generator.h"
#include "escpos_stream.h"

#include <QtTest>

namespace
{
// "1B 24 00 00" -> bytes
QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

CapabilityProfile profile()
{
    return CapabilityProfile{QStringLiteral("default"),
                             {{16, QStringLiteral("CP1252")}, {50, QStringLiteral("CP1256")}}};
}

EscPosStyle cp1256(TextAlign align, bool bold = false, int size = 1)
{
    return EscPosStyle{align, bold, size, size, QStringLiteral("CP1256")};
}

QByteArray spaced(const QByteArray& bytes)
{
    return bytes.toHex(' ');
}

QByteArray bytesOf(const EscPosGenerator& gen)
{
    const auto result = gen.result();
    if (!result)
        qWarning() << "generator failed:" << result.error();
    return result.value_or(QByteArray("<failed>"));
}

QString errorOf(const std::expected<QByteArray, QString>& result)
{
    return result ? QString() : result.error();
}

QImage rgba(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor::fromRgba(fill));
    return image;
}
} // namespace

class TestEscPosGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<EscPosStyle>("style");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("centered, code table")
            << QByteArray("Printed At: x") << cp1256(TextAlign::center)
            << hex("1B 24 00 00 1B 61 31 1C 2E 1B 74 32") + "Printed At: x" + hex("0A");
        QTest::newRow("bold double size")
            << QByteArray("Tarvendo") << cp1256(TextAlign::center, true, 2)
            << hex("1B 24 00 00 1B 61 31 1B 45 01 1D 21 11 1C 2E 1B 74 32") + "Tarvendo" + hex("0A");
        QTest::newRow("left is the starting style")
            << QByteArray("2025/03/07") << cp1256(TextAlign::left)
            << hex("1B 24 00 00 1C 2E 1B 74 32") + "2025/03/07" + hex("0A");
        QTest::newRow("right, no code table") << QByteArray("x") << EscPosStyle{TextAlign::right}
                                              << hex("1B 24 00 00 1B 61 32 1C 2E") + "x" + hex("0A");
        QTest::newRow("empty text") << QByteArray() << cp1256(TextAlign::left)
                                    << hex("1B 24 00 00 1C 2E 1B 74 32 0A");
    }
    void textLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(EscPosStyle, style);
        QFETCH(QByteArray, expected);
        EscPosGenerator gen(profile());
        gen.text(text, style);
        QCOMPARE(bytesOf(gen).toHex(' '), spaced(expected));
    }

    // Style commands go out only on change; FS . and ESC t go out every time.
    void styleOnlyOnChange()
    {
        EscPosGenerator gen(profile());
        gen.text("a", cp1256(TextAlign::center, true, 2));
        gen.text("b", cp1256(TextAlign::center, true, 2));
        gen.text("c", cp1256(TextAlign::center, false, 2));
        gen.separator();
        gen.separator();
        const QByteArray dashes(48, '-');
        QCOMPARE(bytesOf(gen).toHex(' '),
                 spaced(hex("1B 24 00 00 1B 61 31 1B 45 01 1D 21 11 1C 2E 1B 74 32") + "a" + hex("0A") +
                        hex("1B 24 00 00 1C 2E 1B 74 32") + "b" + hex("0A") +
                        hex("1B 24 00 00 1B 45 00 1C 2E 1B 74 32") + "c" + hex("0A") +
                        hex("1B 24 00 00 1B 61 30 1D 21 00 1C 2E") + dashes + hex("0A") +
                        hex("1B 24 00 00 1C 2E") + dashes + hex("0A")));
    }

    void simpleCommands()
    {
        EscPosGenerator gen(profile());
        gen.initialize();
        gen.feed(1);
        gen.feed(2);
        gen.feed(255);
        gen.lineFeed();
        gen.cut();
        QCOMPARE(bytesOf(gen).toHex(' '), hex("1B 40 1B 64 01 1B 64 02 1B 64 FF 0A 1D 56 00").toHex(' '));
    }

    // Positions and capacities on the 12-unit grid over 558 dots, worked out by
    // hand: boundaries x(2) = 92, x(6) = 278, x(8) = 371, x(12) = 557; columns
    // end 5 dots before the next boundary; 11.625 dots per character.
    void rows_data()
    {
        QTest::addColumn<QList<EscPosColumn>>("columns");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray t = hex("1C 2E 1B 74 32");
        QTest::newRow("label/value: label right in 0..273, value left from 278")
            << QList<EscPosColumn>{{"Total", 6, cp1256(TextAlign::right)},
                                   {"12.50", 6, cp1256(TextAlign::left)}} // 273 - 5 × 11.625 = 214.875 -> 215
            << hex("1B 24 D7 00 1B 61 32") + t + "Total" + hex("1B 24 16 01 1B 61 30") + t + "12.50" +
                   hex("0A");
        QTest::newRow("three columns, bold")
            << QList<EscPosColumn>{{"Qty", 2, cp1256(TextAlign::left, true)},
                                   {"Item", 6, cp1256(TextAlign::center, true)},
                                   {"Price", 4, cp1256(TextAlign::right, true)}}
            // 92 + 137 - 4 × 5.8125 = 205.75 -> 206; 552 - 5 × 11.625 = 493.875 -> 494
            << hex("1B 24 00 00 1B 45 01") + t + "Qty" + hex("1B 24 CE 00 1B 61 31") + t + "Item" +
                   hex("1B 24 EE 01 1B 61 32") + t + "Price" + hex("0A");
        QTest::newRow("centre at an exact half rounds up")
            << QList<EscPosColumn>{{"", 2, cp1256(TextAlign::left)},
                                   {"12345678", 6, cp1256(TextAlign::center)},
                                   {"", 4, cp1256(TextAlign::left)}}
            // 229 - 8 × 5.8125 = 182.5 -> 183; the empty right column starts at 371
            << hex("1B 24 00 00") + t + hex("1B 24 B7 00 1B 61 31") + t + "12345678" +
                   hex("1B 24 73 01 1B 61 30") + t + hex("0A");
        QTest::newRow("a long name continues in its own column")
            << QList<EscPosColumn>{{"1", 2, cp1256(TextAlign::left, true)},
                                   {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 6, cp1256(TextAlign::center, true)},
                                   {"2", 4, cp1256(TextAlign::right, true)}}
            // 23 characters: 229 - 133.6875 = 95.3125 -> 95; "2": 540.375 -> 540
            << hex("1B 24 00 00 1B 45 01") + t + "1" + hex("1B 24 5F 00 1B 61 31") + t +
                   "ABCDEFGHIJKLMNOPQRSTUVW" + hex("1B 24 1C 02 1B 61 32") + t + "2" + hex("0A") +
                   // continuation: 7 left over, 229 - 40.6875 -> 188; empty right column at 552
                   hex("1B 24 00 00 1B 61 30") + t + hex("1B 24 BC 00 1B 61 31") + t + "XYZ0123" +
                   hex("1B 24 28 02 1B 61 32") + t + hex("0A");
    }
    void rows()
    {
        QFETCH(QList<EscPosColumn>, columns);
        QFETCH(QByteArray, expected);
        EscPosGenerator gen(profile());
        gen.row(columns);
        QCOMPARE(bytesOf(gen).toHex(' '), spaced(expected));
    }

    // Each column holds exactly its capacity per row: 23 | 23 and 7 | 23 | 15.
    void rowCapacities_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("capacities");
        QTest::newRow("halves") << QList<int>{6, 6} << QList<int>{23, 23};
        QTest::newRow("three columns") << QList<int>{2, 6, 4} << QList<int>{7, 23, 15};
    }
    void rowCapacities()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, capacities);
        QList<EscPosColumn> columns;
        for (int i = 0; i < widths.size(); ++i)
            columns.append(
                {QByteArray(capacities[i] * 2 + 1, char('a' + i)), widths[i], cp1256(TextAlign::left)});
        EscPosGenerator gen(profile());
        gen.row(columns);

        const EscPosParse parse = parseEscPos(bytesOf(gen));
        QVERIFY2(parse.error.isEmpty(), qPrintable(parse.error));
        QCOMPARE(parse.elements.size(), 3); // two full rows and one character each
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < widths.size(); ++i)
                QCOMPARE(parse.elements[r].cells[i].text,
                         QByteArray(r < 2 ? capacities[i] : 1, char('a' + i)));
        }
    }

    void rowRefusals_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QString>("message");
        QTest::newRow("sum 11") << QList<int>{6, 5}
                                << QStringLiteral("Total columns width must be equal to 12");
        QTest::newRow("sum 13") << QList<int>{12, 1}
                                << QStringLiteral("Total columns width must be equal to 12");
        QTest::newRow("zero width") << QList<int>{0, 12}
                                    << QStringLiteral("Column width must be between 1..12");
        QTest::newRow("negative") << QList<int>{13, -1}
                                  << QStringLiteral("Column width must be between 1..12");
    }
    void rowRefusals()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QString, message);
        QList<EscPosColumn> columns;
        for (int w : widths)
            columns.append({"x", w, cp1256(TextAlign::left)});
        EscPosGenerator gen(profile());
        gen.row(columns);
        QCOMPARE(errorOf(gen.result()), message);
    }

    // Without CP1256 in the profile a code-table line fails the whole build;
    // nothing after it is written, and lines without a code table still work.
    void missingCodePage()
    {
        EscPosGenerator plain(CapabilityProfile{QStringLiteral("default"), {{0, QStringLiteral("CP437")}}});
        plain.separator();
        QVERIFY(plain.result().has_value());

        plain.text("abc", cp1256(TextAlign::center));
        plain.cut();
        QCOMPARE(errorOf(plain.result()),
                 QStringLiteral("Code Page 'CP1256' isn't defined for this profile"));
    }

    // Dots from pixels: bytes per row = (width + 7) / 8, leftmost dot in the MSB,
    // rows padded with blank dots; black below luminance 128, alpha ignored.
    void rasterImage()
    {
        QImage image = rgba(10, 3, qRgb(255, 255, 255));
        image.setPixelColor(0, 0, Qt::black);
        image.setPixelColor(9, 0, Qt::black);
        image.setPixelColor(8, 1, QColor(0, 172, 224, 255)); // luminance 126.5 -> 127: black
        image.setPixelColor(7, 1, QColor(0, 204, 68, 255));  // exactly 127.5 -> 128: blank
        image.setPixelColor(1, 2, QColor(0, 0, 0, 0));       // transparent black still prints
        image.setPixelColor(2, 2, QColor(127, 127, 127));
        image.setPixelColor(3, 2, QColor(128, 128, 128));

        EscPosGenerator gen(profile());
        gen.rasterImage(image, TextAlign::right);
        QCOMPARE(bytesOf(gen).toHex(' '), hex("1B 61 32 1C 2E 1D 76 30 00 02 00 03 00"
                                              " 80 40"
                                              " 00 80"
                                              " 60 00")
                                              .toHex(' '));
    }

    // The raster block resets bold, size and code table but keeps FS . only.
    void rasterResetsStyle()
    {
        EscPosGenerator gen(profile());
        gen.text("x", cp1256(TextAlign::center, true, 2));
        gen.rasterImage(rgba(8, 1, qRgb(0, 0, 0)), TextAlign::center);
        QVERIFY(bytesOf(gen).endsWith(hex("0A 1B 45 00 1D 21 00 1C 2E 1D 76 30 00 01 00 01 00 FF")));
    }

    // ESC * bands of 24 dots: floor(h / 24) + 1 bands, top dot in the MSB of each
    // column's first byte; a transparent pixel is blank.
    void columnImage()
    {
        QImage image = rgba(2, 25, qRgba(255, 255, 255, 255));
        image.setPixelColor(0, 0, Qt::black);
        image.setPixelColor(0, 23, Qt::black);
        image.setPixelColor(1, 8, Qt::black);
        image.setPixelColor(1, 24, Qt::black);
        image.setPixelColor(1, 0, QColor(0, 0, 0, 0));

        EscPosGenerator gen(profile());
        gen.columnImage(image);
        QCOMPARE(bytesOf(gen).toHex(' '), hex("1B 61 31 1C 2E 1B 33 10"
                                              " 1B 2A 21 02 00  80 00 01  00 80 00  0A"
                                              " 1B 2A 21 02 00  00 00 00  80 00 00  0A"
                                              " 1B 32")
                                              .toHex(' '));
    }

    void columnImageBandCount_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bands");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("23") << 23 << 1;
        QTest::newRow("24 gets a blank band") << 24 << 2;
        QTest::newRow("114") << 114 << 5;
    }
    void columnImageBandCount()
    {
        QFETCH(int, height);
        QFETCH(int, bands);
        EscPosGenerator gen(profile());
        gen.columnImage(rgba(3, height, qRgb(0, 0, 0)));
        const QByteArray bytes = bytesOf(gen);
        QCOMPARE(bytes.count(hex("1B 2A 21 03 00")), bands);
        QCOMPARE(bytes.size(), 5 + 3 + bands * (5 + 9 + 1) + 2);
    }

    void qrCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("storeHeader");
        QTest::newRow("short") << QStringLiteral("ABC") << hex("1D 28 6B 06 00 31 50 30");
        QTest::newRow("300 bytes") << QString(300, u'Q') << hex("1D 28 6B 2F 01 31 50 30");
        QTest::newRow("Latin-1 é") << QStringLiteral("caf\u00e9") << hex("1D 28 6B 07 00 31 50 30");
    }
    void qrCode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, storeHeader);
        EscPosGenerator gen(profile());
        gen.qrCode(text);
        QCOMPARE(bytesOf(gen).toHex(' '), spaced(hex("1B 61 31 1C 2E"
                                                     " 1D 28 6B 03 00 31 43 06"
                                                     " 1D 28 6B 03 00 31 45 31") +
                                                 storeHeader + text.toLatin1() +
                                                 hex("1D 28 6B 03 00 31 52 30"
                                                     " 1D 28 6B 03 00 31 51 30")));
    }

    void qrCodeOutsideLatin1()
    {
        EscPosGenerator gen(profile());
        gen.qrCode(QStringLiteral("فاتورة"));
        QVERIFY(!gen.result().has_value());
        QVERIFY(!gen.result().error().isEmpty());
    }

    void bundledProfile()
    {
        const auto loaded = loadCapabilityProfile();
        QVERIFY2(loaded.has_value(), qPrintable(loaded ? QString() : loaded.error()));
        QCOMPARE(loaded->name, QStringLiteral("default"));
        QCOMPARE(loaded->codePageNumber(QStringLiteral("CP1256")), std::optional<int>(50));
    }

    void malformedProfiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{");
        QTest::newRow("no such profile") << QByteArray(R"({"other": {"codePages": []}})");
        QTest::newRow("no list") << QByteArray(R"({"default": {}})");
        QTest::newRow("number as text")
            << QByteArray(R"({"default": {"codePages": [{"number": "50", "name": "CP1256"}]}})");
        QTest::newRow("number out of range")
            << QByteArray(R"({"default": {"codePages": [{"number": 256, "name": "X"}]}})");
        QTest::newRow("fraction") << QByteArray(
            R"({"default": {"codePages": [{"number": 5.5, "name": "X"}]}})");
    }
    void malformedProfiles()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!parseCapabilityProfile(json, QStringLiteral("default")).has_value());
    }
};

QTEST_MAIN(TestEscPosGenerator)
#include "test_escpos_generator.moc"
