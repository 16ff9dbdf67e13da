#include "data/print/invoice_print_service_impl.h"

#include "app/app_prefs.h"
#include "data/print/printer_manager.h"
#include "data/print/receipt_builder.h"
#include "data/print/receipt_conversions.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace
{

void log(const QString& line)
{
    qDebug().noquote() << QStringLiteral("[PrintService] ") + line;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

const QString fallbackLogo = QStringLiteral(":/assets/images/logo_black.jpeg");

} // namespace

InvoicePrintServiceImpl::InvoicePrintServiceImpl(std::shared_ptr<AppPrefs> prefs, CapabilityProfile profile,
                                                 std::shared_ptr<PrinterManager> printerManager,
                                                 LogoLimits logoLimits)
    : m_prefs(std::move(prefs)), m_profile(std::move(profile)), m_printerManager(std::move(printerManager)),
      m_logoLimits(logoLimits)
{
}

QByteArray InvoicePrintServiceImpl::assemblePrintBytes(PrintMode mode, const QByteArray& mainInvoice,
                                                       const QByteArray& productList)
{
    switch (mode) {
    case PrintMode::productList:
        return productList;
    case PrintMode::both:
        return mainInvoice + productList;
    case PrintMode::mainInvoice:
        break;
    }
    return mainInvoice;
}

QCoro::Task<PrintResult> InvoicePrintServiceImpl::printOrderReceipt(OrderReceiptData order)
{
    const auto self = shared_from_this();
    const ReceiptData mainInvoice = toMainInvoiceData(order, m_prefs->getVatOptions());
    const ProductListReceiptData productList = toProductListData(order);

    log(QStringLiteral("===== Starting invoice print ====="));
    const MultiPrinterConfig config = m_prefs->getMultiPrinterConfig();
    if (!config.wireless && !config.usb) {
        log(QStringLiteral("No printer config found"));
        co_return PrintResult::error(QStringLiteral("لم يتم إعداد الطابعة"));
    }
    log(QStringLiteral("Multi-printer config: wireless=%1, usb=%2")
            .arg(boolText(config.wireless.has_value()), boolText(config.usb.has_value())));

    const std::optional<Tenant> tenant = m_prefs->getFullTenant();
    if (!tenant) {
        log(QStringLiteral("No tenant info found"));
        co_return PrintResult::error(QStringLiteral("بيانات المتجر غير متوفرة"));
    }
    log(QStringLiteral("Tenant: ") + tenant->name);

    const std::optional<QByteArray> logo = co_await loadLogo(tenant->logo);

    const ReceiptBuilder builder(m_profile);
    const auto mainBytes = builder.buildReceipt(logo, mainInvoice, *tenant);
    if (mainBytes) {
        log(QStringLiteral("Main invoice built (%1 bytes)").arg(mainBytes->size()));
    }
    const auto listBytes = mainBytes ? builder.buildProductListReceipt(productList) : ReceiptBuilder::Bytes();
    if (mainBytes && listBytes) {
        log(QStringLiteral("Product list built (%1 bytes)").arg(listBytes->size()));
    }
    if (!mainBytes || !listBytes) {
        const QString error = mainBytes ? listBytes.error() : mainBytes.error();
        log(QStringLiteral("Receipt build failed: ") + error);
        co_return PrintResult::error(QStringLiteral("فشل في بناء الفاتورة: ") + error);
    }

    const PrintMode wirelessMode = m_prefs->getWirelessPrintMode();
    const PrintMode usbMode = m_prefs->getUsbPrintMode();
    log(QStringLiteral("Print modes — wireless: %1, usb: %2")
            .arg(printModeName(wirelessMode), printModeName(usbMode)));

    const QByteArray usbBytes = assemblePrintBytes(usbMode, *mainBytes, *listBytes);
    const QByteArray wirelessBytes = assemblePrintBytes(wirelessMode, *mainBytes, *listBytes);
    co_return co_await m_printerManager->printWithPerPrinterContent(config, usbBytes, wirelessBytes);
}

QCoro::Task<std::optional<QByteArray>> InvoicePrintServiceImpl::loadLogo(std::optional<QString> url)
{
    std::optional<QByteArray> logo;
    if (url && !url->isEmpty()) {
        logo = co_await fetchLogo(*url);
    }
    if (logo) {
        co_return logo;
    }
    QFile asset(fallbackLogo);
    if (asset.open(QIODevice::ReadOnly)) {
        logo = asset.readAll();
        log(QStringLiteral("Fallback logo loaded from assets (%1 bytes)").arg(logo->size()));
        co_return logo;
    }
    log(QStringLiteral("Logo not available, continuing without it"));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> InvoicePrintServiceImpl::fetchLogo(QString url)
{
    const QUrl address(url);
    // Only an HTTP GET: other schemes would let a shop record read local files.
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        log(QStringLiteral("Failed to load tenant logo from URL: unsupported address '%1'").arg(url));
        co_return std::nullopt;
    }
    const LogoLimits limits = m_logoLimits;

    // A client of its own, without the program's headers, gone when the fetch
    // ends. Deleted from the event loop: this coroutine resumes inside the
    // reply's own finished signal.
    const std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager*)> client(
        new QNetworkAccessManager, [](QNetworkAccessManager* manager) { manager->deleteLater(); });
    QNetworkRequest request(address);
    request.setTransferTimeout(int(limits.timeout.count()));
    QNetworkReply* const reply = client->get(request); // a child of the client
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&tooLarge, limits, reply](qint64 received, qint64 total) {
                         if (!tooLarge && (received > limits.maxBytes || total > limits.maxBytes)) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    co_await qCoro(reply).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge) {
        log(QStringLiteral("Failed to load tenant logo from URL: larger than %1 bytes").arg(limits.maxBytes));
        co_return std::nullopt;
    }
    if (!status.isValid()) {
        const QString error = reply->error() == QNetworkReply::OperationCanceledError
                                  ? QStringLiteral("no answer within %1 ms").arg(limits.timeout.count())
                                  : reply->errorString();
        log(QStringLiteral("Failed to load tenant logo from URL: ") + error);
        co_return std::nullopt;
    }
    if (status.toInt() != 200) {
        co_return std::nullopt;
    }
    const QByteArray body = reply->readAll();
    log(QStringLiteral("Tenant logo loaded from URL (%1 bytes)").arg(body.size()));
    co_return body;
}
