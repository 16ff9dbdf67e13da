// The printer settings screen's receipt preview: the sample order built for the
// shop and played on the emulated printer, for one printer on the main invoice
// and one on both receipts (three pages). Tells whether it may run on the
// window's thread (it may not when it takes more than a frame or two).
#include "presentation/settings/viewModel/receipt_preview.h"

#include <benchmark/benchmark.h>

namespace
{
void previewBothPrinters(benchmark::State& state)
{
    const auto profile = loadCapabilityProfile();
    if (!profile) {
        state.SkipWithError("capability profile missing");
        return;
    }
    Tenant tenant;
    tenant.name = QStringLiteral("متجر الريحان");
    tenant.address = QStringLiteral("الرياض، حي العليا");
    tenant.taxNumber = QStringLiteral("300000000000003");
    const ReceiptPreview preview(*profile);
    const QList<ReceiptPreviewPrinter> printers{{QStringLiteral("الطابعة اللاسلكية"), PrintMode::mainInvoice},
                                                {QStringLiteral("طابعة USB"), PrintMode::both}};
    qsizetype pages = 0;
    for (auto _ : state) {
        const auto sections = preview.render(tenant, printers);
        pages = sections ? sections->size() : 0;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["sections"] = double(pages);
}
BENCHMARK(previewBothPrinters)->Unit(benchmark::kMillisecond);
} // namespace
