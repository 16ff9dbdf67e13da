// tarvendo-receipt's inputs: an order as the back office returns it and a shop
// record as the till stores it, separated by one NUL byte (which JSON text never
// holds), read and built into both receipts as the tool does.
#include "app/app_prefs.h"
#include "data/print/capability_profile.h"
#include "data/print/receipt_builder.h"
#include "data/print/receipt_conversions.h"
#include "gui_for_fuzzing.h"
#include "presentation/resources/font_manager.h"
#include "receipt_inputs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startGuiForFuzzing(argc, argv);
    registerBundledFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ReceiptBuilder builder = [] {
        const auto profile = loadCapabilityProfile();
        if (!profile)
            std::abort();
        return ReceiptBuilder(*profile, [] { return QDateTime(QDate(2025, 3, 7), QTime(0, 5, 9)); });
    }();
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    if (split < 0)
        return 0;
    const auto order = decodeOrder(input.first(split));
    const auto tenant = decodeTenantInfo(QString::fromUtf8(input.sliced(split + 1)));
    if (!order || !tenant)
        return 0;
    // The demo shop's rates, which the printed rate is matched against.
    static const QList<VatOption> shopRates{{1, QStringLiteral("15%"), 15.0, true},
                                            {2, QStringLiteral("0%"), 0.0, false},
                                            {3, QStringLiteral("5%"), 5.0, true}};
    (void)builder.buildReceipt(std::nullopt, toMainInvoiceData(*order, shopRates), *tenant);
    (void)builder.buildProductListReceipt(toProductListData(*order));
    return 0;
}
