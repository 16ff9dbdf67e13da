// The demo back office driven by the program's own client path: the repository
// over the configured HTTP client, and the invoice download over the same client.
#include "backoffice_process.h"
#include "data/print/pdf_download_service_impl.h"
#include "repository_stack.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <algorithm>

namespace
{
const PosLoginRequest demoCashier{QStringLiteral("cashier@alrayhan.example"),
                                  QStringLiteral("rayhan-demo-2026")};

bool isEan13(const QString& code)
{
    if (code.size() != 13 || !std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == code[12].digitValue();
}

template <typename T> T valueOf(const Result<T>& result)
{
    if (!result)
        qWarning("failure %d: %s", result.error().code, qPrintable(result.error().message));
    return result.value_or(T{});
}
} // namespace

class TestBackofficeClient : public QObject
{
    Q_OBJECT

private:
    Repository& repository() { return *m_stack->repository; }

    BackofficeProcess m_server;
    std::unique_ptr<RepositoryStack> m_stack;
    QList<Product> m_products;
    Client m_walkIn;
    QList<PaymentMethod> m_paymentMethods;
    CreateOrderResult m_created;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(BackofficeProcess::executable()));
        m_stack = std::make_unique<RepositoryStack>(m_server.apiBase());
    }

    void loginStoresTheSessionAndRebuildsTheClient()
    {
        const auto user = QCoro::waitFor(repository().posLogin(demoCashier));
        QVERIFY(user.has_value());
        QVERIFY(!user->token.isEmpty());
        QCOMPARE(user->role, QStringLiteral("cashier"));
        QCOMPARE(m_stack->prefs->getUserToken(), user->token);
        QCOMPARE(m_stack->rebuilds, 1);
        QVERIFY(m_stack->http->options().headers.contains(
            HttpHeader("Authorization", " Bearer " + user->token.toUtf8())));
        QCOMPARE(m_stack->prefs->getFullTenant().value_or(Tenant{}).vatNumber.size(), 15);
        QCOMPARE(m_stack->prefs->getVatOptions().size(), 3);
    }

    void catalogue()
    {
        m_products = valueOf(QCoro::waitFor(repository().getProducts(std::nullopt, std::nullopt)));
        QVERIFY(m_products.size() >= 60);
        QVERIFY(std::all_of(m_products.begin(), m_products.end(),
                            [](const Product& p) { return isEan13(p.sku); }));

        const auto [categories, brands] = valueOf(QCoro::waitFor(repository().getCategories()));
        QVERIFY(categories.size() >= 6);
        QVERIFY(!brands.isEmpty());
        const int categoryId = m_products.first().categoryId;
        const auto inCategory = valueOf(QCoro::waitFor(repository().getProducts(categoryId, std::nullopt)));
        QVERIFY(!inCategory.isEmpty());
        QVERIFY(std::all_of(inCategory.begin(), inCategory.end(),
                            [categoryId](const Product& p) { return p.categoryId == categoryId; }));
        const auto bySku =
            valueOf(QCoro::waitFor(repository().getProducts(std::nullopt, m_products.last().sku)));
        QCOMPARE(bySku.size(), 1);
        QCOMPARE(bySku.first(), m_products.last());

        m_paymentMethods = valueOf(QCoro::waitFor(repository().getPaymentMethods()));
        QStringList codes;
        for (const auto& method : m_paymentMethods)
            codes << method.code;
        QCOMPARE(codes, (QStringList{"cash", "card", "bank"}));

        m_walkIn = valueOf(QCoro::waitFor(repository().getOrCreateDefaultClient()));
        QVERIFY(m_walkIn.id > 0);
        QCOMPARE(valueOf(QCoro::waitFor(repository().getOrCreateDefaultClient())).id, m_walkIn.id);
    }

    void createOrder()
    {
        const auto product =
            std::find_if(m_products.begin(), m_products.end(), [](const Product& p) { return p.stock >= 2; });
        QVERIFY(product != m_products.end());
        const CreateOrderRequest request{
            .erpClientId = m_walkIn.id,
            .items = {{product->id, 2, product->price, product->price, 0.0, 0.0}},
            .payments = {{m_paymentMethods.first().id, product->price * 2 * 1.15}},
            .note = std::nullopt,
            .termsAndConditions = std::nullopt,
            .tax = 15.0,
        };
        m_created = valueOf(QCoro::waitFor(repository().createOrder(request)));

        QVERIFY(!m_created.orderNumber.isEmpty());
        QVERIFY(!m_created.invoiceNumber.isEmpty());
        QCOMPARE(m_created.items.size(), 1);
        QCOMPARE(m_created.items.first().sku, product->sku);
        QCOMPARE(m_created.items.first().quantity, 2);
        QCOMPARE(m_created.totalAmount, product->price * 2);
        QVERIFY(qAbs(m_created.totalWithTax - m_created.totalAmount * 1.15) < 0.006);
        QVERIFY(m_created.zatcaQrCode && !m_created.zatcaQrCode->isEmpty());
        QCOMPARE(m_created.zatca.value_or(ZatcaInfo{}).qrCode, *m_created.zatcaQrCode);
    }

    // A price changed in the back office since the catalogue was loaded comes
    // back as a 422 failure naming the product: the checkout's cue to rebase.
    void changedPriceIsRefused()
    {
        const Product product = m_products.at(3);
        QCOMPARE(m_server.runCommand({"set-price", "--db", m_server.databasePath(), product.sku,
                                      QString::number(product.price + 1.0, 'f', 2)}),
                 0);
        const CreateOrderRequest request{
            .erpClientId = m_walkIn.id,
            .items = {{product.id, 1, product.price, product.price, 0.0, 0.0}},
            .payments = {{m_paymentMethods.first().id, product.price}},
            .note = std::nullopt,
            .termsAndConditions = std::nullopt,
            .tax = 15.0,
        };
        const auto refused = QCoro::waitFor(repository().createOrder(request));
        QVERIFY(!refused.has_value());
        QCOMPARE(refused.error().code, 422);
        QVERIFY2(refused.error().message.contains(product.name), qPrintable(refused.error().message));
    }

    void orderHistory()
    {
        const auto first = valueOf(QCoro::waitFor(repository().getOrders(1, 10, std::nullopt, std::nullopt)));
        QVERIFY(first.pagination);
        const Pagination pages = *first.pagination;
        QVERIFY(pages.total > 30);
        QCOMPARE(pages.totalPages, (pages.total + 9) / 10);
        QCOMPARE(first.orders.size(), 10);
        QCOMPARE(first.orders.first().orderNumber, m_created.orderNumber); // newest first
        const auto last =
            valueOf(QCoro::waitFor(repository().getOrders(pages.totalPages, 10, std::nullopt, std::nullopt)));
        QCOMPARE(last.orders.size(), pages.total - 10 * (pages.totalPages - 1));

        const auto found =
            valueOf(QCoro::waitFor(repository().getOrders(1, 10, m_created.orderNumber, std::nullopt)));
        QCOMPARE(found.orders.size(), 1);
        const Order order = found.orders.first();
        QCOMPARE(order.totalAmount, m_created.totalWithTax);

        const auto details = valueOf(QCoro::waitFor(repository().getOrderById(order.id)));
        QCOMPARE(details.orderNumber, m_created.orderNumber);
        QCOMPARE(details.invoiceNumber, m_created.invoiceNumber);
        QCOMPARE(details.items, m_created.items);
        QCOMPARE(details.zatcaQrCode, m_created.zatcaQrCode);

        PdfDownloadServiceImpl downloads(m_stack->http);
        const auto pdf = QCoro::waitFor(downloads.downloadOrderPdf(order.id));
        QVERIFY(pdf.has_value());
        QVERIFY(pdf->bytes.startsWith("%PDF"));

        const auto unknown = QCoro::waitFor(repository().getOrderById(QStringLiteral("999999")));
        QCOMPARE(unknown.error().code, 404);
        QCOMPARE(QCoro::waitFor(downloads.downloadOrderPdf(QStringLiteral("999999"))).error().text,
                 unknown.error().message);
    }

    void clients()
    {
        const auto page = valueOf(QCoro::waitFor(repository().getClients(1, 10, std::nullopt, true)));
        QCOMPARE(page.clients.size(), 10);
        QVERIFY(page.pagination && page.pagination->total >= 20);
        QVERIFY(page.clients.first().orderCount.has_value());

        const auto created = valueOf(QCoro::waitFor(repository().createClient(
            {QStringLiteral("  ريم العتيبي "), QStringLiteral("0507654321"), std::nullopt})));
        QVERIFY(created.id > 0);
        QCOMPARE(created.name, QStringLiteral("ريم العتيبي"));
        const auto found = valueOf(
            QCoro::waitFor(repository().getClients(1, 10, QStringLiteral("0507654321"), std::nullopt)));
        QCOMPARE(found.clients.size(), 1);
        QCOMPARE(found.clients.first().id, created.id);
    }

    // A session the back office has ended: every call, the invoice download
    // too, fails with the back office's own words.
    void expiredToken()
    {
        BackofficeProcess shortLived;
        QVERIFY(shortLived.start({"--products", "3", "--token-ttl", "0"}));
        RepositoryStack stack(shortLived.apiBase());
        QVERIFY(QCoro::waitFor(stack.repository->posLogin(demoCashier)).has_value());

        const auto products = QCoro::waitFor(stack.repository->getProducts(std::nullopt, std::nullopt));
        QCOMPARE(products.error(), (Failture{401, QStringLiteral("Token expired")}));
        PdfDownloadServiceImpl downloads(stack.http);
        QCOMPARE(QCoro::waitFor(downloads.downloadOrderPdf(QStringLiteral("1"))).error().text,
                 QStringLiteral("Token expired"));
    }
};

QTEST_GUILESS_MAIN(TestBackofficeClient)
#include "test_backoffice_client.moc"
