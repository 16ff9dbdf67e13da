// Search and filters of the sales grid over a large catalogue: a keystroke
// must stay well inside a frame.
#include "large_catalogue.h"
#include "presentation/home/viewModel/home_bloc.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int catalogueSize = 100'000;

HomeBloc& bloc()
{
    static HomeBloc instance(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return instance;
}

const QList<Product>& catalogue()
{
    static const QList<Product> products = largeCatalogue(catalogueSize);
    return products;
}

// A search text typed into the box, over the prepared catalogue.
void searchText(benchmark::State& state, const QString& text)
{
    bloc().applyFilters(catalogue(), std::nullopt, std::nullopt, text,
                        std::nullopt); // prepared once per load
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<Product> products =
            bloc().applyFilters(catalogue(), std::nullopt, std::nullopt, text, std::nullopt);
        shown = products.size();
        benchmark::DoNotOptimize(products.constData());
    }
    state.counters["shown"] = double(shown);
}

void BM_SearchNarrow(benchmark::State& state)
{
    searchText(state, QStringLiteral("sku-0123"));
}
void BM_SearchArabic(benchmark::State& state)
{
    searchText(state, QStringLiteral("عصير item 9"));
}
void BM_SearchBroad(benchmark::State& state)
{
    searchText(state, QStringLiteral("item"));
}
void BM_SearchQuarter(benchmark::State& state)
{
    searchText(state, QStringLiteral("a"));
}

void BM_SearchWithinCategory(benchmark::State& state)
{
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<Product> products = bloc().applyFilters(catalogue(), std::optional(7), std::optional(3),
                                                            QStringLiteral("juice"), std::nullopt);
        shown = products.size();
        benchmark::DoNotOptimize(products.constData());
    }
    state.counters["shown"] = double(shown);
}

// What a load (or a price rebase) pays once for the searches that follow.
void BM_PrepareCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        QList<Product> copy = catalogue();
        copy.detach();
        benchmark::DoNotOptimize(
            bloc().applyFilters(copy, std::nullopt, std::nullopt, QStringLiteral("x"), std::nullopt));
    }
}
} // namespace

BENCHMARK(BM_SearchNarrow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchArabic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBroad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWithinCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
