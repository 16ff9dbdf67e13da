#pragma once

#include "data/print/capability_profile.h"
#include "data/print/invoice_print_service.h"
#include "data/print/print_mode.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class AppPrefs;
class PrinterManager;

// Prints one order end to end: both receipts built from the order, the shop's
// logo, each printer's bytes by its print mode, then dispatch.
class InvoicePrintServiceImpl : public InvoicePrintService,
                                public std::enable_shared_from_this<InvoicePrintServiceImpl>
{
public:
    // A hostile or huge logo address must neither stall nor exhaust the till.
    struct LogoLimits {
        std::chrono::milliseconds timeout{10000};
        qint64 maxBytes = 5 * 1024 * 1024;
    };

    InvoicePrintServiceImpl(std::shared_ptr<AppPrefs> prefs, CapabilityProfile profile,
                            std::shared_ptr<PrinterManager> printerManager, LogoLimits logoLimits);
    InvoicePrintServiceImpl(std::shared_ptr<AppPrefs> prefs, CapabilityProfile profile,
                            std::shared_ptr<PrinterManager> printerManager)
        : InvoicePrintServiceImpl(std::move(prefs), std::move(profile), std::move(printerManager),
                                  LogoLimits{})
    {
    }

    // Keeps itself alive until the order is printed.
    QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData order) override;

    static QByteArray assemblePrintBytes(PrintMode mode, const QByteArray& mainInvoice,
                                         const QByteArray& productList);

private:
    // The shop's logo by a plain GET, else the bundled one, else none.
    QCoro::Task<std::optional<QByteArray>> loadLogo(std::optional<QString> url);
    QCoro::Task<std::optional<QByteArray>> fetchLogo(QString url);

    std::shared_ptr<AppPrefs> m_prefs;
    CapabilityProfile m_profile;
    std::shared_ptr<PrinterManager> m_printerManager;
    LogoLimits m_logoLimits;
};
