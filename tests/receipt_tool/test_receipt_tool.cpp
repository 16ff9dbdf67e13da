#include "data/print/bitmap_text_renderer.h"
#include "escpos_stream.h"
#include "file_contents.h"

#include "presentation/resources/font_manager.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

namespace
{
const QByteArray orderJson = R"({
  "id": "a1", "orderNumber": "ORD-1001", "invoiceNumber": "INV-0001", "orderStatus": "completed",
  "date": "2025-03-06T13:01:02", "note": "", "termsAndConditions": "",
  "totalAmount": 100.0, "totalWithTax": 115.0, "totalTaxAmount": 15.0, "totalDiscountAmount": 0,
  "paidAmount": 115.0, "dueAmount": 0,
  "items": [
    {"id": 1, "productId": 7, "name": "Coffee beans", "sku": "C1", "quantity": 2, "unitPrice": 40,
     "discount": 0, "finalAmount": 80, "tax": 15, "taxAmount": 12},
    {"id": 2, "productId": 8, "name": "شاي", "sku": "T1", "quantity": 1, "unitPrice": 20,
     "discount": 0, "finalAmount": 20, "tax": 15, "taxAmount": 3}
  ],
  "payments": [{"paymentTypeId": 1, "name": "Cash", "amount": 100}, {"paymentTypeId": 2, "name": "Mada", "amount": 15}],
  "erpClient": {"id": 3, "clientCode": "C3", "name": "Sara", "phone": "0500000000"},
  "cashier": {"id": 1, "name": "Ali", "username": "ali"},
  "zatcaQrCode": "PLAINQR",
  "zatca": {"qrCode": "ZATCAQR", "sellerName": "", "vatNumber": "", "timestamp": "", "totalWithVat": "115.00",
            "vatAmount": "15.00", "invoiceType": "", "status": ""}
})";

const QByteArray tenantJson =
    R"({"id":4,"name":"Tarvendo Shop","logo":null,"phone":"","email":"","address":"","taxNumber":"300000000000003",)"
    R"("vatNumber":"300000000000003","status":"active","setupCompleted":true})";

QString tool()
{
    return qEnvironmentVariable("TARVENDO_BUILD_DIR") + QStringLiteral("/tools/receipt/tarvendo-receipt");
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QStringList& arguments)
{
    QProcess process;
    // A runtime folder of its own, so that Qt's notice about a missing one does
    // not mix with the tool's own words on standard error.
    static const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    process.start(tool(), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QImage dots(const QImage& rendered)
{
    QImage out(rendered.width(), rendered.height(), QImage::Format_Mono);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    out.fill(0);
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            out.setPixel(x, y, qRed(rendered.pixel(x, y)) < 128 ? 1 : 0);
    return out;
}

bool hasRaster(const QByteArray& bytes, const QImage& rendered)
{
    const QImage expected = dots(rendered);
    const EscPosParse parse = parseEscPos(bytes);
    return std::ranges::any_of(parse.elements, [&](const EscPosElement& e) {
        return e.kind == EscPosElement::Kind::raster && e.image == expected;
    });
}

} // namespace

class TestReceiptTool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    BitmapTextRenderer renderer;

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList arguments() const
    {
        return {"--order",        path("order.json"),    "--tenant", path("tenant.json"),
                "--now",          "2025-03-07T00:05:09", "--main",   path("main.bin"),
                "--product-list", path("list.bin")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(registerBundledFonts(), QStringList{"Alexandria"});
        QVERIFY(dir.isValid());
        QVERIFY2(QFile::exists(tool()), qPrintable(tool()));
        write("order.json", orderJson);
        write("tenant.json", tenantJson);
        write("bad.json", "{\"id\": ");
        QImage logo(500, 100, QImage::Format_RGB32);
        logo.fill(Qt::black);
        QVERIFY(logo.save(path("logo.png")));
    }

    // The order goes through the program's own reading and conversions: the
    // totals, payments, VAT rate, QR choice and the two order numbers.
    void buildsBothReceipts()
    {
        const Run r = run(arguments() << "--logo" << path("logo.png"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const QByteArray main = readFile(path("main.bin"));
        const QStringList lines = describeEscPos(main);
        QCOMPARE(lines.value(0), QStringLiteral("init"));
        QCOMPARE(lines.value(1), QStringLiteral("logo 380x96")); // 500 × 100 scaled to 380 × 76
        QCOMPARE(lines.value(3), QStringLiteral("text cbx11t50:Tarvendo Shop"));
        for (const char* line :
             {"text ct50:Printed At: 2025/03/07 12:05:09 AM", "text lt50:2025/03/06 01:01:02 PM",
              "text ct50:Products Count 2", "qr ZATCAQR"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        QVERIFY(lines.endsWith(QStringLiteral("cut")));
        const auto labeled = [&](const QString& label, const QString& value, bool bold = false) {
            return renderer.renderLabeledLine(label, value, bold, false);
        };
        QVERIFY(hasRaster(main, labeled("رقم الطلب", "ORD-1001")));
        QVERIFY(hasRaster(main, labeled("رقم الهاتف", "0500000000")));
        QVERIFY(hasRaster(main, labeled("(15.0%) القيمة المضافة", "15.00 ر.س")));
        QVERIFY(hasRaster(main, labeled("الاجمالي", "115.00 ر.س", true)));
        QVERIFY(hasRaster(main, labeled("وسيلة الدفع : Cash, Mada", "115.00 ر.س")));
        QVERIFY(hasRaster(main, renderer.renderRow3({"2", "Coffee beans", "80.00 ر.س"})));

        const QByteArray list = readFile(path("list.bin"));
        const QStringList listLines = describeEscPos(list);
        QVERIFY(hasRaster(list, labeled("رقم الطلب", "INV-0001")));
        QVERIFY(listLines.contains("row lbt50:1|cbt50:Coffee beans|rbt50:2"));
        QVERIFY(listLines.contains("text ct50:Printed: 2025/03/07 12:05:09 AM"));
        QVERIFY(listLines.endsWith(QStringLiteral("cut")));
    }

    // The preview goes through the virtual printer's decoder: paper width, the
    // QR payload, the shop's name as printer text and the order number's
    // rasterised line at its place on the picture.
    void preview_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("qrPayloads");
        QTest::newRow("main invoice") << "main"
                                      << "ORD-1001"
                                      << "Tarvendo Shop" << QStringList{"ZATCAQR"};
        QTest::newRow("product list") << "product-list"
                                      << "INV-0001"
                                      << "1 Coffee beans 2" << QStringList{};
    }
    void preview()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QStringList, qrPayloads);
        const QString out = path("preview");
        const Run r = run({"--order", path("order.json"), "--tenant", path("tenant.json"), "--now",
                           "2025-03-07T00:05:09", "--preview", out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const QString picture = QDir(out).filePath(receipt + "-1.png");
        QVERIFY(r.out.split(u'\n').contains(picture));
        const QImage page(picture);
        QCOMPARE(page.width(), 576);
        const QJsonObject summary =
            QJsonDocument::fromJson(readFile(QDir(out).filePath(receipt + ".json"))).object();
        QCOMPARE(summary.value("pictures").toArray(), QJsonArray{QFileInfo(picture).fileName()});
        QCOMPARE(summary.value("unknownCommandCount").toInt(), 0);
        QVERIFY(summary.value("truncated").isNull());

        QStringList lines;
        for (const QJsonValue& line : summary.value("lines").toArray())
            lines << line.toObject().value("text").toString();
        QVERIFY2(lines.contains(text), qPrintable(lines.join(" | ")));
        QStringList payloads;
        for (const QJsonValue& qr : summary.value("qrCodes").toArray())
            payloads << qr.toObject().value("payload").toString();
        QCOMPARE(payloads, qrPayloads);

        const QImage numberLine = dots(renderer.renderLabeledLine("رقم الطلب", number, false, false));
        const QJsonArray images = summary.value("images").toArray();
        QVERIFY(std::ranges::any_of(images, [&](const QJsonValue& value) {
            const QJsonObject image = value.toObject();
            const QRect at(image.value("x").toInt(), image.value("y").toInt(), image.value("width").toInt(),
                           image.value("height").toInt());
            return at.size() == numberLine.size() && dots(page.copy(at)) == numberLine;
        }));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("replace"); // option, value ("@name": a file here; "": drop the option)
        QTest::addColumn<QString>("message");
        QTest::newRow("order missing") << QStringList{"--order", "@nowhere.json"} << "cannot read";
        QTest::newRow("order not JSON") << QStringList{"--order", "@bad.json"} << "is not an order";
        QTest::newRow("tenant is an order")
            << QStringList{"--tenant", "@order.json"} << "is not a shop record";
        QTest::newRow("logo missing") << QStringList{"--logo", "@nowhere.png"} << "cannot read";
        QTest::newRow("bad time") << QStringList{"--now", "yesterday"} << "--now \"yesterday\"";
        QTest::newRow("no output") << QStringList{"--main", ""} << "--main is required";
        QTest::newRow("output not writable")
            << QStringList{"--main", "@no/such/dir/main.bin"} << "cannot write";
    }
    void refusals()
    {
        QFETCH(QStringList, replace);
        QFETCH(QString, message);
        QStringList args = arguments();
        const qsizetype at = args.indexOf(replace[0]);
        const QString value = replace[1].startsWith(u'@') ? path(replace[1].mid(1)) : replace[1];
        if (at < 0)
            args << replace[0] << value;
        else if (value.isEmpty())
            args.remove(at, 2);
        else
            args[at + 1] = value;
        const Run r = run(args);
        QVERIFY2(r.exitCode > 0, qPrintable(r.err));
        QVERIFY2(r.err.startsWith("tarvendo-receipt: ") && r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
    }

    void unknownOption()
    {
        const Run r = run(arguments() << "--colour");
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains("colour"), qPrintable(r.err));
    }

    void help()
    {
        const Run r = run({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char* word :
             {"--order", "--tenant", "--logo", "--now", "--main", "--product-list", "TENANTINFO"})
            QVERIFY2(r.out.contains(QString::fromUtf8(word)), word);
    }
};

QTEST_MAIN(TestReceiptTool)
#include "test_receipt_tool.moc"
