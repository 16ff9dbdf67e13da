// The sales screen over a 100,000-product catalogue, drawn offscreen: a
// keystroke in the search box (filter, grid model, repaint) and scrolling the
// grid one screen (paint of the cards in view) must each fit in a frame.
#include "home_fakes.h"

#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "presentation/base/app_navigation.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/home/components/product_grid_view.h"
#include "presentation/home/view/home_view.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/resources/font_manager.h"
#include "presentation/resources/theme_manager.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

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
        // Every picture address fails at once (nothing listens there), as a
        // shop with a broken picture host would: the fetches still start.
        if (i % 4)
            p.image = QStringLiteral("http://127.0.0.1:9/p/%1.png").arg(i);
        products.append(p);
    }
    return products;
}

double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0.0;
}

// The screen at 1280 x 720 with the catalogue loaded, built once.
struct Screen {
    Screen()
    {
        settings =
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        prefs = std::make_shared<AppPrefs>(settings, std::make_shared<InMemorySecretStore>(), QString());
        getCategories->script.answer(
            std::pair{QList<Category>{{1, "Drinks", {}}}, QList<Brand>{{1, "Nova"}}});
        getProducts->script.answer(makeCatalogue());
        getPaymentMethods->script.answer(QList<PaymentMethod>{{1, "cash", "نقدي"}});
        getDefaultClient->script.answer(Client{7, "عميل نقدي", "0500000000", {}, {}, {}});
        auto ownBloc = std::make_unique<HomeBloc>(getProducts, getCategories, getPaymentMethods,
                                                  getDefaultClient, createOrder, printer, prefs);
        bloc = ownBloc.get();
        window.resize(1280, 720);
        navigation = new AppNavigation(&window, &window);
        view = new HomeView(std::move(ownBloc), std::make_shared<ClientsCubit>(nullptr, nullptr), prefs,
                            nullptr, *navigation, &window);
        view->resize(window.size());
        window.show();
        QCoreApplication::processEvents();
        grid = view->catalogue()->grid();
        search = view->catalogue()->searchBar()->lineEdit();
        search->setFocus();
    }

    // One key pressed into the focused search box, as the keyboard sends it.
    void type(int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(search, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(search, &release);
    }

    QTemporaryDir dir;
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<AppPrefs> prefs;
    QStringList calls;
    std::shared_ptr<FakeGetProducts> getProducts = std::make_shared<FakeGetProducts>(calls, "products");
    std::shared_ptr<FakeGetCategories> getCategories =
        std::make_shared<FakeGetCategories>(calls, "categories");
    std::shared_ptr<FakeGetPaymentMethods> getPaymentMethods =
        std::make_shared<FakeGetPaymentMethods>(calls, "paymentMethods");
    std::shared_ptr<FakeGetDefaultClient> getDefaultClient =
        std::make_shared<FakeGetDefaultClient>(calls, "defaultClient");
    std::shared_ptr<FakeCreateOrder> createOrder = std::make_shared<FakeCreateOrder>(calls, "createOrder");
    std::shared_ptr<FakePrintService> printer = std::make_shared<FakePrintService>();
    QWidget window;
    AppNavigation* navigation = nullptr;
    HomeBloc* bloc = nullptr;
    HomeView* view = nullptr;
    ProductGridView* grid = nullptr;
    QLineEdit* search = nullptr;
};

Screen& screen()
{
    static Screen instance;
    return instance;
}

// Typing "item 12" and deleting it again, one key per iteration: the key
// reaches the box through the application's key hook, the search the pause
// would send is sent, and the screen is drawn.
void BM_SearchKeystroke(benchmark::State& state)
{
    Screen& s = screen();
    s.search->clear();
    const QString word = QStringLiteral("item 12");
    int position = 0;
    bool deleting = false;
    qsizetype shown = 0;
    qsizetype most = 0;
    for (auto _ : state) {
        if (!deleting) {
            const QChar c = word.at(position++);
            s.type(c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
            deleting = position == word.size();
        } else {
            s.type(Qt::Key_Backspace, QString());
            deleting = --position > 0;
        }
        s.bloc->add(SearchProducts{s.search->text()});
        s.view->repaint();
        shown = s.view->catalogue()->gridModel()->rowCount();
        most = qMax(most, shown);
    }
    state.counters["shown_last"] = double(shown);
    state.counters["shown_most"] = double(most);
    state.counters["peak_MB"] = peakMegabytes();
}

// One screen further down the whole catalogue, then back to the top.
void BM_ScrollOneScreen(benchmark::State& state)
{
    Screen& s = screen();
    s.bloc->add(SearchProducts{QString()});
    QScrollBar* bar = s.grid->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        s.grid->viewport()->repaint();
        // Let the failed picture fetches finish as the event loop would between frames.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const auto [first, last] = s.grid->visibleRows();
    state.counters["cards_in_view"] = double(last - first + 1);
    state.counters["rows"] = double(s.view->catalogue()->gridModel()->rowCount());
    state.counters["peak_MB"] = peakMegabytes();
}
} // namespace

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    registerBundledFonts();
    const ApplicationTheme theme = getApplicationTheme();
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    qApp->setStyleSheet(theme.styleSheet);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    screen();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
