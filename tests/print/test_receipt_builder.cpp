#include "data/print/bitmap_text_renderer.h"
#include "data/print/decoder/escpos_decoder.h"
#include "data/print/receipt_builder.h"
#include "data/print/receipt_conversions.h"
#include "data/print/receipt_text.h"
#include "escpos_stream.h"

#include "presentation/resources/font_manager.h"
#include <QBuffer>
#include <QRegularExpression>

#include <QtTest>

namespace
{
const QDateTime printedAt(QDate(2025, 3, 7), QTime(0, 5, 9));
const QString separator = QStringLiteral("text l:") + QString(48, u'-');

CapabilityProfile profile()
{
    return CapabilityProfile{QStringLiteral("default"), {{50, QStringLiteral("CP1256")}}};
}

ReceiptBuilder builder(CapabilityProfile p = profile())
{
    return ReceiptBuilder(std::move(p), [] { return printedAt; });
}

Tenant shop(const QString& name = QStringLiteral("Tarvendo Shop"))
{
    Tenant t;
    t.name = name;
    t.address = QStringLiteral("شارع الملك فهد، الرياض");
    t.taxNumber = QStringLiteral("300000000000003");
    return t;
}

ReceiptData order()
{
    return ReceiptData{
        .orderNumber = QStringLiteral("ORD-1001"),
        .invoiceNumber = QStringLiteral("INV-0001"),
        .date = QDateTime(QDate(2025, 3, 6), QTime(13, 1, 2)),
        .clientName = QStringLiteral("Sara"),
        .clientPhone = QStringLiteral("0500000000"),
        .items = {{QStringLiteral("Coffee"), 2, 25.0}, {QStringLiteral("قهوة عربية"), 1, 12.5}},
        .subtotal = 37.5,
        .vatAmount = 5.63,
        .vatPercentage = 15,
        .total = 43.13,
        .paidAmount = 43.13,
        .paymentMethod = QStringLiteral("Cash, Card"),
        .qrCode = QStringLiteral("QRTEXT"),
        .zatcaInfo = std::nullopt,
    };
}

ProductListReceiptData productList()
{
    return ProductListReceiptData{
        QStringLiteral("INV-0001"),
        QDateTime(QDate(2025, 3, 6), QTime(13, 1, 2)),
        QStringLiteral("Sara"),
        {{QStringLiteral("Coffee beans"), 2},
         {QStringLiteral("A very long ASCII product name"), 1},
         {QStringLiteral("قهوة"), 3}},
    };
}

QByteArray bytesOf(const ReceiptBuilder::Bytes& result)
{
    if (!result)
        qWarning() << "build failed:" << result.error();
    return result.value_or(QByteArray());
}

// Raster sizes depend on the font; the sequence is what matters here.
QStringList sequence(const QByteArray& bytes)
{
    static const QRegularExpression rasterSize(QStringLiteral("^(raster .) \\d+x\\d+$"));
    QStringList lines = describeEscPos(bytes);
    for (QString& line : lines)
        line.replace(rasterSize, QStringLiteral("\\1"));
    return lines;
}

QList<EscPosElement> elementsOf(const QByteArray& bytes)
{
    const EscPosParse parse = parseEscPos(bytes);
    if (!parse.error.isEmpty())
        qWarning() << "parse error:" << parse.error;
    return parse.elements;
}

// The printer dots of a rendered line, as a raster element decodes them.
QImage dots(const QImage& rendered)
{
    QImage out(rendered.width(), rendered.height(), QImage::Format_Mono);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    out.fill(0);
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x)
            out.setPixel(x, y, qRed(rendered.pixel(x, y)) < 128 ? 1 : 0);
    }
    return out;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Dark dots of the printed paper inside `area`.
int inkOnPaper(const QImage& page, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(page.pixel(x, y)) < 128;
    return n;
}

int inkOf(const QImage& rendered)
{
    return inkOnPaper(rendered, rendered.rect());
}

// The paper as the virtual printer prints it, and the raster lines on it.
struct Paper {
    QImage page;
    QList<QRect> lines;
};

Paper printed(const QByteArray& bytes)
{
    const EscPosDecodeResult result = EscPosDecoder().decode(bytes);
    Paper paper{result.pages.value(0), {}};
    for (const DecodedImage& image : result.summary.images) {
        if (image.kind == DecodedImageKind::raster && image.page == 0)
            paper.lines.append(QRect(image.x, image.y, image.width, image.height));
    }
    return paper;
}

// The printed line whose dots are those of `rendered`, or an empty rectangle.
QRect findLine(const Paper& paper, const QImage& rendered)
{
    for (const QRect& line : paper.lines) {
        if (line.size() != rendered.size())
            continue;
        bool same = true;
        for (int y = 0; y < line.height() && same; ++y)
            for (int x = 0; x < line.width() && same; ++x)
                same = (qGray(paper.page.pixel(line.x() + x, line.y() + y)) < 128) ==
                       (qRed(rendered.pixel(x, y)) < 128);
        if (same)
            return line;
    }
    return {};
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims 100000 × 100000 pixels.
QByteArray hugePng()
{
    QByteArray png = encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    const qsizetype ihdr = png.indexOf("IHDR");
    for (int i = 0; i < 2; ++i) {
        const quint32 side = 100000;
        for (int b = 0; b < 4; ++b)
            png[ihdr + 4 + 4 * i + b] = static_cast<char>((side >> (24 - 8 * b)) & 0xFF);
    }
    const quint32 crc = crc32(png.mid(ihdr, 4 + 13));
    for (int b = 0; b < 4; ++b)
        png[ihdr + 17 + b] = static_cast<char>((crc >> (24 - 8 * b)) & 0xFF);
    return png;
}
} // namespace

class TestReceiptBuilder : public QObject
{
    Q_OBJECT

    BitmapTextRenderer renderer;

private Q_SLOTS:
    void initTestCase() { QCOMPARE(registerBundledFonts(), QStringList{"Alexandria"}); }

    // The whole main invoice: ASCII lines as CP1256 text (ESC t 50), every
    // other line, and every item row, as a raster image.
    void mainInvoice()
    {
        const QStringList expected = {
            "init",
            "text cbx11t50:Tarvendo Shop",
            "feed 1",
            "text ct50:Simplified Tax Invoice",
            "raster c", // فاتورة ضريبية مبسطة
            separator,
            "raster c", // invoice-number box
            "raster c",
            "raster c",
            "feed 1",
            "raster c", // address
            "raster c", // tax number
            "text ct50:Printed At: 2025/03/07 12:05:09 AM",
            "feed 1",
            "raster c", // order number
            "raster c", // client name
            "raster c", // phone
            "feed 1",
            "text lt50:2025/03/06 01:01:02 PM",
            separator,
            "row lbt50:Qty|cbt50:Item|rbt50:Price",
            separator,
            "raster c", // Coffee: the price carries the currency sign
            "raster c",
            separator,
            "raster c", // subtotal
            "raster c", // VAT
            separator,
            "raster c", // total
            separator,
            "raster c", // payment
            "text ct50:Products Count 2",
            "feed 1",
            "feed 1",
            "qr QRTEXT",
            "feed 1",
            "feed 2",
            "feed 2",
            "lf",
            "lf",
            "cut",
        };
        QCOMPARE(sequence(bytesOf(builder().buildReceipt(std::nullopt, order(), shop()))), expected);
    }

    // Rendered lines carry the texts of the layout, checked dot for dot.
    void renderedLines_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QImage>("expected");
        QTest::newRow("title") << 4
                               << renderer.renderText(QStringLiteral("فاتورة ضريبية مبسطة"),
                                                      TextAlign::center, false, 22);
        const auto box = renderer.renderBoxedLine(QStringLiteral("رقم الفاتورة : INV-0001"), 22);
        QTest::newRow("box top") << 6 << box[0];
        QTest::newRow("box number") << 7 << box[1];
        QTest::newRow("box bottom") << 8 << box[2];
        QTest::newRow("tax number") << 11
                                    << renderer.renderText(QStringLiteral("الرقم الضريبي : 300000000000003"),
                                                           TextAlign::center, false, 22);
        QTest::newRow("order number") << 14
                                      << renderer.renderLabeledLine(QStringLiteral("رقم الطلب"),
                                                                    QStringLiteral("ORD-1001"), false, false);
        QTest::newRow("item") << 22
                              << renderer.renderRow3({QStringLiteral("2"), QStringLiteral("Coffee"),
                                                      QStringLiteral("25.00 ر.س")});
        QTest::newRow("VAT") << 26
                             << renderer.renderLabeledLine(QStringLiteral("(15.0%) القيمة المضافة"),
                                                           QStringLiteral("5.63 ر.س"), false, false);
        QTest::newRow("total is bold")
            << 28
            << renderer.renderLabeledLine(QStringLiteral("الاجمالي"), QStringLiteral("43.13 ر.س"), true,
                                          false);
        QTest::newRow("payment") << 30
                                 << renderer.renderLabeledLine(QStringLiteral("وسيلة الدفع : Cash, Card"),
                                                               QStringLiteral("43.13 ر.س"), false, false);
    }
    void renderedLines()
    {
        QFETCH(int, index);
        QFETCH(QImage, expected);
        const QList<EscPosElement> elements =
            elementsOf(bytesOf(builder().buildReceipt(std::nullopt, order(), shop())));
        QVERIFY(index < elements.size());
        QCOMPARE(elements[index].kind, EscPosElement::Kind::raster);
        QCOMPARE(elements[index].align, 'c');
        QCOMPARE(elements[index].image, dots(expected));
    }

    // Read back from the paper the virtual printer's decoder prints: a label or
    // value too wide for its half takes the room the other leaves, so each line
    // carries all the ink of its two texts; only text that fits in no way is cut.
    void labeledLinesPrintWhole_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("whole");
        QTest::newRow("VAT label") << "main"
                                   << "(15.0%) القيمة المضافة"
                                   << "5.63 ر.س" << true;
        QTest::newRow("payment method") << "main"
                                        << "وسيلة الدفع : بطاقة ائتمان"
                                        << "43.13 ر.س" << true;
        QTest::newRow("invoice number on the product list") << "list"
                                                            << "رقم الطلب"
                                                            << "INV-2026-000034" << true;
        QTest::newRow("too long for any width")
            << "main"
            << "وسيلة الدفع : " + QString(QStringLiteral("بطاقة ائتمان، ")).repeated(4) << "43.13 ر.س"
            << false;
    }
    void labeledLinesPrintWhole()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(bool, whole);
        QByteArray bytes;
        if (receipt == "main") {
            ReceiptData data = order();
            const QString paymentLabel = QStringLiteral("وسيلة الدفع : ");
            if (label.startsWith(paymentLabel))
                data.paymentMethod = label.mid(paymentLabel.size());
            bytes = bytesOf(builder().buildReceipt(std::nullopt, data, shop()));
        } else {
            ProductListReceiptData data = ::productList();
            data.orderNumber = value;
            bytes = bytesOf(builder().buildProductListReceipt(data));
        }
        const Paper paper = printed(bytes);
        const QImage expected = renderer.renderLabeledLine(label, value, false, false);
        const QRect line = findLine(paper, expected);
        QVERIFY2(!line.isNull(), "the line is on the paper");

        // Each text alone, on a canvas wide enough for anything.
        const int labelInk = inkOf(renderer.renderToCanvas(label, TextAlign::right, false, 2000, 22));
        const int valueInk = inkOf(renderer.renderToCanvas(value, TextAlign::left, false, 2000, 22));
        const int lineInk = inkOnPaper(paper.page, line);
        const QString figures =
            QStringLiteral("line %1, texts %2 + %3").arg(lineInk).arg(labelInk).arg(valueInk);
        if (whole)
            QVERIFY2(qAbs(lineInk - labelInk - valueInk) <= (labelInk + valueInk) / 50, qPrintable(figures));
        else
            QVERIFY2(lineInk < (labelInk + valueInk) * 9 / 10, qPrintable(figures));
        // The value starts at the left edge and the label ends at the right one.
        QVERIFY(inkOnPaper(paper.page, QRect(line.x(), line.y(), 8, line.height())) > 0);
        QVERIFY(inkOnPaper(paper.page, QRect(line.right() - 8, line.y(), 8, line.height())) > 0);
    }

    // The invoice number's box is printed closed: three lines one under the
    // other, the sides unbroken from the top edge to the bottom edge, the text
    // inside clear of them.
    void invoiceNumberBox()
    {
        ReceiptData data = order();
        data.invoiceNumber = QStringLiteral("INV-2026-000034");
        const Paper paper = printed(bytesOf(builder().buildReceipt(std::nullopt, data, shop())));
        const auto box = renderer.renderBoxedLine(QStringLiteral("رقم الفاتورة : INV-2026-000034"), 22);
        const QRect top = findLine(paper, box[0]);
        const QRect middle = findLine(paper, box[1]);
        const QRect bottom = findLine(paper, box[2]);
        QVERIFY(!top.isNull() && !middle.isNull() && !bottom.isNull());
        QCOMPARE(middle.top(), top.bottom() + 1);
        QCOMPARE(bottom.top(), middle.bottom() + 1);

        const QRect frame = top | middle | bottom;
        QCOMPARE(frame.width(), 384);
        const int edgeRow = top.top() + top.height() / 2 - 1;
        QCOMPARE(inkOnPaper(paper.page, QRect(frame.left(), edgeRow, 384, 1)), 384);
        const int bottomRow = bottom.top() + bottom.height() / 2 - 1;
        QCOMPARE(inkOnPaper(paper.page, QRect(frame.left(), bottomRow, 384, 1)), 384);
        const int sideHeight = bottomRow - edgeRow + 1;
        QCOMPARE(inkOnPaper(paper.page, QRect(frame.left(), edgeRow, 1, sideHeight)), sideHeight);
        QCOMPARE(inkOnPaper(paper.page, QRect(frame.right(), edgeRow, 1, sideHeight)), sideHeight);

        const QRect inside = middle.adjusted(4, 0, -4, 0);
        const QImage text = renderer.renderText(QStringLiteral("رقم الفاتورة : INV-2026-000034"),
                                                TextAlign::center, false, 22);
        const int insideInk = inkOnPaper(paper.page, inside);
        QVERIFY2(qAbs(insideInk - inkOf(text)) <= inkOf(text) / 50,
                 qPrintable(QStringLiteral("%1 inside, %2 alone").arg(insideInk).arg(inkOf(text))));
    }

    void shopName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("latin") << QStringLiteral("Tarvendo Shop");
        QTest::newRow("arabic") << QStringLiteral("متجر تارفيندو");
    }
    // A Latin name is double-size bold text; an Arabic one a 36-dot bold image.
    void shopName()
    {
        QFETCH(QString, name);
        const QList<EscPosElement> elements =
            elementsOf(bytesOf(builder().buildReceipt(std::nullopt, order(), shop(name))));
        const EscPosElement& line = elements.value(1);
        if (!hasNonAscii(name)) {
            QCOMPARE(line.describe(), QStringLiteral("text cbx11t50:") + name);
            return;
        }
        QCOMPARE(line.kind, EscPosElement::Kind::raster);
        QCOMPARE(line.image, dots(renderer.renderText(name, TextAlign::center, true, 36)));
        QVERIFY(line.image.height() > elements.value(4).image.height());
    }

    // Optional lines leave nothing behind: no box and no feed without an
    // invoice number, no address line, no phone line.
    void optionalLines_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<int>("fewerElements");
        QTest::addColumn<QStringList>("head"); // elements 5.. of the receipt
        QTest::newRow("invoice number")
            << "invoiceNumber" << 4
            << QStringList{separator, "raster c", "raster c", "text ct50:Printed At: 2025/03/07 12:05:09 AM"};
        QTest::newRow("address") << "address" << 1
                                 << QStringList{separator,
                                                "raster c",
                                                "raster c",
                                                "raster c",
                                                "feed 1",
                                                "raster c",
                                                "text ct50:Printed At: 2025/03/07 12:05:09 AM"};
        QTest::newRow("phone") << "clientPhone" << 1
                               << QStringList{separator,
                                              "raster c",
                                              "raster c",
                                              "raster c",
                                              "feed 1",
                                              "raster c",
                                              "raster c",
                                              "text ct50:Printed At: 2025/03/07 12:05:09 AM",
                                              "feed 1",
                                              "raster c",
                                              "raster c",
                                              "feed 1",
                                              "text lt50:2025/03/06 01:01:02 PM"};
    }
    void optionalLines()
    {
        QFETCH(QString, blank);
        QFETCH(int, fewerElements);
        QFETCH(QStringList, head);
        ReceiptData data = order();
        Tenant tenant = shop();
        if (blank == "invoiceNumber")
            data.invoiceNumber.clear();
        else if (blank == "address")
            tenant.address.clear();
        else
            data.clientPhone.clear();
        const QStringList full = sequence(bytesOf(builder().buildReceipt(std::nullopt, order(), shop())));
        const QStringList lines = sequence(bytesOf(builder().buildReceipt(std::nullopt, data, tenant)));
        QCOMPARE(lines.size(), full.size() - fewerElements);
        QCOMPARE(lines.mid(5, head.size()), head);
    }

    // The e-invoice QR text wins; an empty or absent one falls back to qrCode;
    // with neither there is no QR code and no feed after it.
    void qrFallback_data()
    {
        QTest::addColumn<std::optional<ZatcaInfo>>("zatca");
        QTest::addColumn<std::optional<QString>>("qrCode");
        QTest::addColumn<QStringList>("tail");
        const QStringList end = {"feed 2", "feed 2", "lf", "lf", "cut"};
        const auto withQr = [&](const char* text) {
            return QStringList{"feed 1", "feed 1", text, "feed 1"} + end;
        };
        QTest::newRow("zatca wins") << std::optional(ZatcaInfo{"ZATCA"}) << std::optional<QString>("PLAIN")
                                    << withQr("qr ZATCA");
        QTest::newRow("empty zatca falls back")
            << std::optional(ZatcaInfo{""}) << std::optional<QString>("PLAIN") << withQr("qr PLAIN");
        QTest::newRow("no zatca") << std::optional<ZatcaInfo>() << std::optional<QString>("PLAIN")
                                  << withQr("qr PLAIN");
        QTest::newRow("zatca only") << std::optional(ZatcaInfo{"ZATCA"}) << std::optional<QString>()
                                    << withQr("qr ZATCA");
        QTest::newRow("both empty") << std::optional(ZatcaInfo{""}) << std::optional<QString>("")
                                    << QStringList{"feed 1", "feed 1"} + end;
        QTest::newRow("both absent") << std::optional<ZatcaInfo>() << std::optional<QString>()
                                     << QStringList{"feed 1", "feed 1"} + end;
    }
    void qrFallback()
    {
        QFETCH(std::optional<ZatcaInfo>, zatca);
        QFETCH(std::optional<QString>, qrCode);
        QFETCH(QStringList, tail);
        ReceiptData data = order();
        data.zatcaInfo = zatca;
        data.qrCode = qrCode;
        const QStringList lines = sequence(bytesOf(builder().buildReceipt(std::nullopt, data, shop())));
        QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
        QCOMPARE(lines.value(lines.size() - tail.size() - 1), QStringLiteral("text ct50:Products Count 2"));
    }

    // A 1000 × 300 logo goes out 380 × 114 in five 24-dot bands, the dots of
    // its left half black, followed by one feed.
    void wideLogoIsScaled()
    {
        QImage logo(1000, 300, QImage::Format_RGB32);
        logo.fill(Qt::white);
        for (int y = 0; y < 300; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(logo.scanLine(y)), 500, qRgb(0, 0, 0));
        QCOMPARE(ReceiptBuilder::decodeLogo(encoded(logo, "PNG")).size(), QSize(380, 114));

        const QList<EscPosElement> elements =
            elementsOf(bytesOf(builder().buildReceipt(encoded(logo, "PNG"), order(), shop())));
        QCOMPARE(elements.value(1).kind, EscPosElement::Kind::logo);
        const QImage printed = elements.value(1).image;
        QCOMPARE(printed.size(), QSize(380, 5 * 24));
        for (int y = 0; y < printed.height(); ++y) {
            for (int x = 0; x < printed.width(); ++x)
                QVERIFY2(printed.pixelIndex(x, y) == (y < 114 && x < 190 ? 1 : 0),
                         qPrintable(QStringLiteral("dot %1,%2").arg(x).arg(y)));
        }
        QCOMPARE(elements.value(2).describe(), QStringLiteral("feed 1"));
        QCOMPARE(elements.value(3).describe(), QStringLiteral("text cbx11t50:Tarvendo Shop"));
    }

    // A narrow logo keeps its size; a transparent area prints blank.
    void narrowTransparentLogo()
    {
        QImage logo(100, 30, QImage::Format_ARGB32);
        logo.fill(Qt::transparent); // transparent black
        for (int y = 0; y < 30; ++y)
            reinterpret_cast<QRgb*>(logo.scanLine(y))[0] = qRgba(0, 0, 0, 255);
        const QList<EscPosElement> elements =
            elementsOf(bytesOf(builder().buildReceipt(encoded(logo, "PNG"), order(), shop())));
        const QImage printed = elements.value(1).image;
        QCOMPARE(printed.size(), QSize(100, 48));
        int black = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                black += printed.pixelIndex(x, y);
        QCOMPARE(black, 30);
    }

    void unusableLogo_data()
    {
        QTest::addColumn<QByteArray>("logo");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an image") << QByteArray("<html>404</html>");
        QTest::newRow("cut short") << encoded(QImage(200, 200, QImage::Format_RGB32), "JPEG").left(300);
        QTest::newRow("absurdly large") << hugePng();
    }
    // Logo problems just leave the logo (and its feed) out.
    void unusableLogo()
    {
        QFETCH(QByteArray, logo);
        const QByteArray bytes = bytesOf(builder().buildReceipt(logo, order(), shop()));
        QCOMPARE(bytes, bytesOf(builder().buildReceipt(std::nullopt, order(), shop())));
    }

    void productList()
    {
        const QStringList expected = {
            "init",
            "raster c", // قائمة المنتجات المطلوبة
            "text ct50:Ordered Products List",
            separator,
            "raster c", // order number
            "raster c", // date
            "raster c", // client
            separator,
            "raster c", // # المنتج الكمية
            separator,
            "row lbt50:1|cbt50:Coffee beans|rbt50:2",
            "row lbt50:2|cbt50:A very long ASCII produ|rbt50:1",
            "row lbt50:|cbt50:ct name|rbt50:",
            "raster c", // Arabic name
            separator,
            "raster c", // item count
            "raster c", // quantity sum
            "feed 1",
            "raster c",
            "text ct50:Printed: 2025/03/07 12:05:09 AM",
            "feed 2",
            "lf",
            "lf",
            "cut",
        };
        const QByteArray bytes = bytesOf(builder().buildProductListReceipt(::productList()));
        QCOMPARE(sequence(bytes), expected);

        const QList<EscPosElement> elements = elementsOf(bytes);
        QCOMPARE(elements[4].image,
                 dots(renderer.renderLabeledLine(QStringLiteral("رقم الطلب"), QStringLiteral("INV-0001"),
                                                 false, false)));
        QCOMPARE(elements[15].image, dots(renderer.renderLabeledLine(QStringLiteral("إجمالي الأصناف"),
                                                                     QStringLiteral("3"), false, false)));
        QCOMPARE(elements[16].image, dots(renderer.renderLabeledLine(QStringLiteral("إجمالي الكمية"),
                                                                     QStringLiteral("6"), false, false)));
        QCOMPARE(elements[18].image,
                 dots(renderer.renderText(QStringLiteral("تم الطباعة: 2025/03/07 12:05:09 AM"),
                                          TextAlign::center, false, 22)));
    }

    void productListWithoutClient()
    {
        ProductListReceiptData data = ::productList();
        data.clientName.clear();
        const QStringList lines = sequence(bytesOf(builder().buildProductListReceipt(data)));
        QCOMPARE(lines.mid(3, 5), (QStringList{separator, "raster c", "raster c", separator, "raster c"}));
    }

    void buildFailures_data()
    {
        QTest::addColumn<bool>("withCp1256");
        QTest::addColumn<QString>("qrText");
        QTest::addColumn<QString>("message");
        QTest::newRow("no CP1256") << false << "QR"
                                   << "Code Page 'CP1256' isn't defined for this profile";
        QTest::newRow("QR outside Latin-1") << true << "فاتورة"
                                            << "QR text has a character outside Latin-1";
    }
    void buildFailures()
    {
        QFETCH(bool, withCp1256);
        QFETCH(QString, qrText);
        QFETCH(QString, message);
        const ReceiptBuilder b =
            builder(withCp1256 ? profile() : CapabilityProfile{"default", {{0, "CP437"}}});
        ReceiptData data = order();
        data.zatcaInfo = ZatcaInfo{qrText};
        const auto main = b.buildReceipt(std::nullopt, data, shop());
        QVERIFY(!main.has_value());
        QCOMPARE(main.error(), message);
        if (!withCp1256) {
            const auto list = b.buildProductListReceipt(::productList());
            QVERIFY(!list.has_value());
            QCOMPARE(list.error(), message);
        }
    }

    void conversions_data()
    {
        QTest::addColumn<double>("totalAmount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("methodText");
        QTest::addColumn<QList<double>>("shopRates");
        const QList<double> saudi{0.0, 5.0, 15.0};
        QTest::newRow("15 %, one payment") << 200.0 << 30.0 << QStringList{"Cash"} << 15.0 << "Cash" << saudi;
        QTest::newRow("two payments")
            << 100.0 << 5.0 << QStringList{"Cash", "Mada"} << 5.0 << "Cash, Mada" << saudi;
        QTest::newRow("total 0 gives rate 0") << 0.0 << 3.0 << QStringList{} << 0.0 << "" << saudi;
        QTest::newRow("negative total gives rate 0") << -10.0 << 3.0 << QStringList{} << 0.0 << "" << saudi;
        // Small sales, where the rounded tax strays from the rate applied.
        QTest::newRow("0.05 on 0.33 is the 15 % option")
            << 0.33 << 0.05 << QStringList{} << 15.0 << "" << saudi;
        QTest::newRow("0.10 on 1.95 is the 5 % option")
            << 1.95 << 0.10 << QStringList{} << 5.0 << "" << saudi;
        QTest::newRow("0.01 on 0.07 is 14.3 %, near no option")
            << 0.07 << 0.01 << QStringList{} << 0.01 / 0.07 * 100 << "" << saudi;
        QTest::newRow("nearest of two options")
            << 0.33 << 0.05 << QStringList{} << 15.0 << "" << QList<double>{14.7, 15.0};
        QTest::newRow("no options: the rate from the totals")
            << 0.33 << 0.05 << QStringList{} << 0.05 / 0.33 * 100 << "" << QList<double>{};
    }
    void conversions()
    {
        QFETCH(double, totalAmount);
        QFETCH(double, tax);
        QFETCH(QStringList, methods);
        QFETCH(double, rate);
        QFETCH(QString, methodText);
        QFETCH(QList<double>, shopRates);
        QList<VatOption> options;
        for (const double rate : shopRates)
            options.append({static_cast<int>(options.size()) + 1, QStringLiteral("VAT"), rate, false});
        OrderReceiptData o;
        o.orderId = "ORD-7";
        o.orderNumber = "ORD-7";
        o.invoiceNumber = "INV-7";
        o.date = printedAt;
        o.clientName = "Ali";
        o.items = {OrderItemDetail{"Tea", "T1", 3, 2.0, 0.5, 5.5}};
        o.totalAmount = totalAmount;
        o.totalTaxAmount = tax;
        o.totalWithTax = totalAmount + tax;
        o.paidAmount = 7;
        for (const QString& m : methods)
            o.payments.append({m});
        o.zatcaQrCode = "QR";
        o.zatca = ZatcaInfo{"Z"};

        const ReceiptData main = toMainInvoiceData(o, options);
        QCOMPARE(main.orderNumber, QStringLiteral("ORD-7"));
        QCOMPARE(main.invoiceNumber, QStringLiteral("INV-7"));
        QCOMPARE(main.vatPercentage, rate);
        QCOMPARE(main.paymentMethod, methodText);
        QCOMPARE(main.items, (QList<ReceiptLineItem>{{"Tea", 3, 5.5}}));
        QCOMPARE(main.subtotal, totalAmount);
        QCOMPARE(main.total, totalAmount + tax);
        QCOMPARE(main.paidAmount, 7.0);
        QCOMPARE(main.qrCode, std::optional<QString>("QR"));
        QCOMPARE(main.zatcaInfo, std::optional(ZatcaInfo{"Z"}));

        const ProductListReceiptData list = toProductListData(o);
        QCOMPARE(list, (ProductListReceiptData{"INV-7", printedAt, "Ali", {{"Tea", 3}}}));
    }
};

QTEST_MAIN(TestReceiptBuilder)
#include "test_receipt_builder.moc"
