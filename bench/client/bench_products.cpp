// Decode, read and map a "/pos/products" answer of 100,000 products, the way
// the catalogue arrives at start of a shift. Prints one line per run.
//   bench_client_products [runs]   (default 5; use 1 under /usr/bin/time -v for peak memory)

#include "data/mapper/mappers.h"
#include "data/network/json_reader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace
{
QByteArray generateAnswer(int count)
{
    QByteArray json;
    json.reserve(qsizetype(count) * 330);
    json += "{\"data\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        const QByteArray n = QByteArray::number(i);
        json +=
            "{\"id\":" + n + ",\"name\":\"منتج رقم " + n + " - Product " + n + "\",\"sku\":\"628" +
            QByteArray::number(1000000000 + i) + "\",\"price\":" + QByteArray::number(5 + (i % 997) * 0.25) +
            ",\"stock\":" + QByteArray::number(i % 300) + ",\"categoryId\":" + QByteArray::number(i % 40) +
            ",\"categoryName\":\"فئة " + QByteArray::number(i % 40) +
            "\",\"subCategoryId\":" + (i % 3 ? QByteArray::number(i % 120) : QByteArray("null")) +
            ",\"subCategoryName\":\"Sub " + QByteArray::number(i % 120) + "\",\"brandName\":\"Brand " +
            QByteArray::number(i % 60) + "\",\"brandId\":" + QByteArray::number(i % 60) +
            ",\"vat\":{\"id\":1,\"title\":\"VAT 15%\",\"percentage\":15},"
            "\"discount\":{\"id\":2,\"value\":0.0,\"type\":\"percentage\"},"
            "\"uom\":{\"id\":1,\"name\":\"حبة\"},\"image\":\"https://cdn.example.com/p/" +
            n + ".jpg\"}";
    }
    json += "],\"total\":" + QByteArray::number(count) + "}";
    return json;
}
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray answer = generateAnswer(100000);
    std::printf("answer: %.1f MB, 100000 products\n", answer.size() / 1e6);

    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        // CPU time too: the wall clock is unreliable on a shared machine.
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        const auto response = JsonReader::readAnswer<ProductsResponse>(answer);
        const qint64 readMs = timer.elapsed();
        if (!response) {
            std::printf("unreadable: %s\n", qPrintable(response.error().description));
            return 1;
        }
        const QList<Product> products = toDomainList(response->data);
        const qint64 totalMs = timer.elapsed();
        const long long cpuMs = (std::clock() - cpuStart) * 1000LL / CLOCKS_PER_SEC;
        times.append(totalMs);
        std::printf("run %d: read %lld ms, read+map %lld ms (cpu %lld ms), %lld products, last sku %s\n",
                    run + 1, static_cast<long long>(readMs), static_cast<long long>(totalMs), cpuMs,
                    static_cast<long long>(products.size()), qPrintable(products.last().sku));
    }
    std::sort(times.begin(), times.end());
    std::printf("read+map: best %lld ms, median %lld ms\n", static_cast<long long>(times.first()),
                static_cast<long long>(times[times.size() / 2]));
    return 0;
}
