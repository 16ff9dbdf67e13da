#include "data/network/data_source.h"
#include "data/print/order_receipt_data.h"
#include "domain/models/order_details.h"
#include "domain/models/payment_method.h"

#include <QtTest>

class TestClientRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureKinds_data()
    {
        QTest::addColumn<DataSource>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << DataSource::success << 200 << "success";
        QTest::newRow("noContent") << DataSource::noContent << 201 << "noContent";
        QTest::newRow("badRequest") << DataSource::badRequest << 400 << "badRequest";
        QTest::newRow("forbidden") << DataSource::forbidden << 403 << "forbidden";
        QTest::newRow("unautorised") << DataSource::unautorised << 401 << "unautorised";
        QTest::newRow("notFound") << DataSource::notFound << 404 << "notFound";
        QTest::newRow("internalServerError")
            << DataSource::internalServerError << 500 << "internalServerError";
        QTest::newRow("recieveTimeOut") << DataSource::recieveTimeOut << -2 << "recieveTimeOut";
        QTest::newRow("cacheError") << DataSource::cacheError << -3 << "cacheError";
        QTest::newRow("noInternetConnection")
            << DataSource::noInternetConnection << -1 << "noInternetConnection";
        QTest::newRow("unknown") << DataSource::unknown << -5 << "unknown";
        QTest::newRow("connectionTimeout") << DataSource::connectionTimeout << -4 << "connectionTimeout";
        QTest::newRow("cancel") << DataSource::cancel << -6 << "cancel";
    }
    void failureKinds()
    {
        QFETCH(DataSource, kind);
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(toFailture(kind), (Failture{code, message}));
        QCOMPARE(toString(kind), "DataSource." + message);
    }

    void receiptDataCopiesEveryField()
    {
        CreateOrderResult created{
            .orderNumber = "ORD-7",
            .invoiceNumber = "INV-9",
            .date = QDateTime(QDate(2026, 3, 1), QTime(10, 30)),
            .totalAmount = 100.0,
            .totalTaxAmount = 15.0,
            .totalWithTax = 115.0,
            .paidAmount = 120.0,
            .dueAmount = -5.0,
            .items = {{"Tea", "T1", 2, 50.0, 0.0, 100.0}},
            .payments = {{"Cash"}, {"Card"}},
            .client = {"Sara", "0500000000"},
            .zatcaQrCode = QString("QRTEXT"),
            .zatca = ZatcaInfo{"QR2"},
        };
        const OrderReceiptData expected{
            .orderId = "ORD-7",
            .orderNumber = "ORD-7",
            .invoiceNumber = "INV-9",
            .date = created.date,
            .clientName = "Sara",
            .clientPhone = "0500000000",
            .items = created.items,
            .totalAmount = 100.0,
            .totalTaxAmount = 15.0,
            .totalWithTax = 115.0,
            .paidAmount = 120.0,
            .dueAmount = -5.0,
            .payments = created.payments,
            .zatcaQrCode = QString("QRTEXT"),
            .zatca = ZatcaInfo{"QR2"},
        };
        QCOMPARE(toReceiptData(created), expected);

        OrderDetails fetched;
        fetched.orderNumber = "ORD-7";
        fetched.invoiceNumber = "INV-9";
        const OrderReceiptData fromFetched = toReceiptData(fetched);
        QCOMPARE(fromFetched.orderId, QString("ORD-7"));
        QCOMPARE(fromFetched.clientName, QString());
        QVERIFY(!fromFetched.zatcaQrCode && !fromFetched.zatca);
    }

    void paymentMethodsCompareById()
    {
        QCOMPARE((PaymentMethod{3, "cash", "Cash"}), (PaymentMethod{3, "card", "Other name"}));
        QVERIFY(!(PaymentMethod{3, "cash", "Cash"} == PaymentMethod{4, "cash", "Cash"}));
    }
};

QTEST_GUILESS_MAIN(TestClientRecords)
#include "test_client_records.moc"
