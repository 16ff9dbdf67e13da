#include "data/print/capability_profile.h"
#include "data/print/decoder/escpos_decoder.h"
#include "data/print/invoice_print_service_impl.h"
#include "message_capture.h"
#include "print_fixture.h"
#include "virtual_printer_process.h"

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace std::chrono_literals;

namespace
{

// A plain HTTP server on loopback for the shop's logo: "/logo.png" answers with
// a picture, "/big" with more than the cap, "/silent" never answers, anything
// else 404. It keeps every request's head.
class LogoServer : public QObject
{
public:
    LogoServer()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QBuffer buffer(&logo);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QByteArray logo;
    QList<QByteArray> requests;

private:
    void answer(QTcpSocket* socket)
    {
        m_pending[socket] += socket->readAll();
        const QByteArray request = m_pending[socket];
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        requests << request;
        const QByteArray path = request.split(' ').value(1);
        if (path == "/silent") {
            return;
        }
        const QByteArray body = path == "/logo.png" ? logo : path == "/big" ? QByteArray(20000, 'x') : "no";
        const QByteArray status = path == "/logo.png" || path == "/big" ? "200 OK" : "404 Not Found";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

OrderReceiptData order()
{
    OrderReceiptData data;
    data.orderId = data.orderNumber = "ORD-1001";
    data.invoiceNumber = "INV-2001";
    data.date = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    data.items = {{.name = "Coffee", .sku = "C1", .quantity = 2, .unitPrice = 10, .finalAmount = 20},
                  {.name = "قهوة عربية", .sku = "C2", .quantity = 1, .unitPrice = 15, .finalAmount = 15}};
    data.totalAmount = 35;
    data.totalTaxAmount = 5.25;
    data.totalWithTax = data.paidAmount = 40.25;
    data.payments = {{.name = "Cash"}, {.name = "Card"}};
    data.zatcaQrCode = "AQVTaG9wMQ==";
    return data;
}

QByteArray usbBytes(const FakePrintSpooler& spooler)
{
    const auto& bytes = spooler.written.at(0);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

class InvoicePrintServiceTest : public QObject
{
    Q_OBJECT

    CapabilityProfile m_profile;

    std::shared_ptr<InvoicePrintServiceImpl> serviceFor(PrintFixture& fixture,
                                                        InvoicePrintServiceImpl::LogoLimits limits = {})
    {
        return std::make_shared<InvoicePrintServiceImpl>(fixture.prefs, m_profile, fixture.manager, limits);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const auto profile = loadCapabilityProfile();
        QVERIFY(profile.has_value());
        m_profile = *profile;
    }

    // Each printer gets what its mode says: USB both receipts in one stream, the
    // network printer only the product list.
    void printModesPerPrinter()
    {
        VirtualPrinter printer({});
        QVERIFY(printer.started());
        PrintFixture fixture;
        QCoro::waitFor(fixture.prefs->saveFullTenantInfo(PrintFixture::shop()));
        QCoro::waitFor(fixture.prefs->savePrinterConfig(PrinterConfig::wireless("127.0.0.1", printer.port)));
        QCoro::waitFor(fixture.prefs->saveUsbPrinterConfig(PrinterConfig::usb("Receipt")));
        QCoro::waitFor(fixture.prefs->saveUsbPrintMode(PrintMode::both));
        QCoro::waitFor(fixture.prefs->saveWirelessPrintMode(PrintMode::productList));
        MessageCapture log;

        const auto result = QCoro::waitFor(serviceFor(fixture)->printOrderReceipt(order()));

        QCOMPARE(result, (PrintResult{true, "تمت الطباعة بنجاح"}));
        const QString job = printer.waitForLine(QRegularExpression("^job 1: "));
        QVERIFY2(job.contains(" cuts=1 "), qPrintable(job));
        const QByteArray wireless = readFile(jobBase(job) + ".bin");
        const QByteArray usb = usbBytes(*fixture.spooler);
        QVERIFY(usb.size() > wireless.size());
        QVERIFY(usb.endsWith(wireless));
        QCOMPARE(EscPosDecoder().decode(usb).summary.cuts.size(), 2);
        QCOMPARE(EscPosDecoder().decode(usb).summary.qrCodes.size(), 1); // only the main invoice has one
        QCOMPARE(EscPosDecoder().decode(wireless).summary.qrCodes.size(), 0);
        QCOMPARE(log.linesWith("[PrintService]").mid(0, 3),
                 (QStringList{"[PrintService] ===== Starting invoice print =====",
                              "[PrintService] Multi-printer config: wireless=true, usb=true",
                              "[PrintService] Tenant: متجر تارفندو"}));
        QVERIFY(log.contains("[PrintService] Print modes — wireless: productList, usb: both"));
        QCOMPARE(log.linesWith("[PrintService] Main invoice built").size(), 1);
        QCOMPARE(log.linesWith("[PrintService] Product list built").size(), 1);
    }

    void logoSources_data()
    {
        QTest::addColumn<QString>("path"); // "" = the shop has no logo address
        QTest::addColumn<QString>("urlLine");
        QTest::addColumn<bool>("fallback");

        QTest::newRow("served") << "/logo.png"
                                << "[PrintService] Tenant logo loaded from URL (%1 bytes)" << false;
        QTest::newRow("404 is no failure") << "/missing.png"
                                           << "" << true;
        QTest::newRow("no logo address") << ""
                                         << "" << true;
        QTest::newRow("nobody listens")
            << "closed"
            << "[PrintService] Failed to load tenant logo from URL: Connection refused" << true;
        QTest::newRow("larger than the cap")
            << "/big"
            << "[PrintService] Failed to load tenant logo from URL: larger than 10000 bytes" << true;
        QTest::newRow("no answer")
            << "/silent"
            << "[PrintService] Failed to load tenant logo from URL: no answer within 300 ms" << true;
        QTest::newRow("not an HTTP address")
            << "file:///etc/passwd"
            << "[PrintService] Failed to load tenant logo from URL: unsupported address 'file:///etc/passwd'"
            << true;
    }

    void logoSources()
    {
        QFETCH(QString, path);
        QFETCH(QString, urlLine);
        QFETCH(bool, fallback);
        LogoServer server;
        QString url = path.startsWith('/') ? server.url(path) : path;
        if (path == "closed") {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            url = QStringLiteral("http://127.0.0.1:%1/logo.png").arg(probe.serverPort());
        }
        PrintFixture fixture;
        QCoro::waitFor(fixture.prefs->saveFullTenantInfo(
            PrintFixture::shop(url.isEmpty() ? std::nullopt : std::optional(url))));
        QCoro::waitFor(fixture.prefs->saveUsbPrinterConfig(PrinterConfig::usb("Receipt")));
        MessageCapture log;

        const auto result = QCoro::waitFor(
            serviceFor(fixture, {.timeout = 300ms, .maxBytes = 10000})->printOrderReceipt(order()));

        QVERIFY(result.success);
        const QStringList urlLines = log.linesWith("[PrintService] Failed to load tenant logo") +
                                     log.linesWith("[PrintService] Tenant logo loaded");
        QCOMPARE(urlLines, urlLine.isEmpty() ? QStringList{} : QStringList{urlLine.arg(server.logo.size())});
        QCOMPARE(log.linesWith("[PrintService] Fallback logo loaded from assets").size(), fallback ? 1 : 0);
        // A plain GET: nothing of the program's own goes with it.
        for (const auto& request : server.requests) {
            QVERIFY(request.startsWith("GET "));
            QVERIFY(!request.toLower().contains("authorization"));
        }
    }

    void failures_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("tenant");
        QTest::addColumn<bool>("codePages");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << false << true << true << "لم يتم إعداد الطابعة";
        QTest::newRow("no shop record") << true << false << true << "بيانات المتجر غير متوفرة";
        QTest::newRow("receipt cannot be built") << true << true << false << "فشل في بناء الفاتورة: ";
    }

    void failures()
    {
        QFETCH(bool, printer);
        QFETCH(bool, tenant);
        QFETCH(bool, codePages);
        QFETCH(QString, message);
        PrintFixture fixture;
        if (printer) {
            QCoro::waitFor(fixture.prefs->saveUsbPrinterConfig(PrinterConfig::usb("Receipt")));
        }
        if (tenant) {
            QCoro::waitFor(fixture.prefs->saveFullTenantInfo(PrintFixture::shop()));
        }
        const CapabilityProfile profile = codePages ? m_profile : CapabilityProfile{"bare", {}};
        const auto service =
            std::make_shared<InvoicePrintServiceImpl>(fixture.prefs, profile, fixture.manager);

        const auto result = QCoro::waitFor(service->printOrderReceipt(order()));

        QVERIFY(!result.success);
        QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
        QVERIFY(fixture.spooler->calls.empty());
    }
};

// Receipt text is laid out by the GUI text engine.
QTEST_MAIN(InvoicePrintServiceTest)
#include "test_invoice_print_service.moc"
