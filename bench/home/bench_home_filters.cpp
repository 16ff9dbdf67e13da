// Search and filters of the sales grid over a large catalogue: a keystroke
// must stay well inside a frame.
#include "presentation/home/viewModel/home_bloc.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int catalogueSize = 100'000;

QList<Product> makeCatalogue()
{
    static const QStringList words{"Juice", "عصير", "Water", "ماء", "Bread", "خبز", "Milk", "حليب"};
    QList<Product> products;
    products.reserve(catalogueSize);
    for (int i = 0; i < catalogueSize; ++i) {
        Product p;
        p.id = i + 1;
        p.name = words.at(i % words.size()) + QStringLiteral(" Item %1").arg(i);
        p.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        p.price = 1.0 + i % 100;
        p.stock = i % 50;
        p.categoryId = i % 20;
        p.subCategoryId = i % 3 ? std::optional(i % 60) : std::nullopt;
        p.brandId = i % 30;
        products.append(p);
    }
    return products;
}

HomeBloc& bloc()
{
    static HomeBloc instance(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return instance;
}

const QList<Product>& catalogue()
{
    static const QList<Product> products = makeCatalogue();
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
