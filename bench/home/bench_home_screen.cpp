// The sales screen over a 100,000-product catalogue, drawn offscreen: a
// keystroke in the search box (filter, grid model, repaint) and scrolling the
// grid one screen (paint of the cards in view) must each fit in a frame.
#include "home_fixture.h"
#include "large_catalogue.h"
#include "loopback_http_server.h"

#include "presentation/base/app_navigation.h"
#include "presentation/base/application_theme.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/home/components/product_grid_view.h"
#include "presentation/home/view/home_view.h"
#include "presentation/home/viewModel/home_bloc.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace
{
constexpr int catalogueSize = 100'000;

QByteArray pictureBytes()
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(QColor(0xF1, 0xE4, 0xC8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xC0, 0x6A, 0x2B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(80, 80, 240, 240));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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

// The screen at 1280 x 720 with the catalogue loaded, over the sales tests'
// fixture; a quarter of the products has no picture, a quarter a picture
// address that fails, the rest a picture of their own on the local picture server.
struct Screen {
    Screen()
    {
        home.getCategories->script.reset();
        home.getCategories->script.answer(
            std::pair{QList<Category>{{1, "Drinks", {}}}, QList<Brand>{{1, "Nova"}}});
        const QByteArray picture = pictureBytes();
        pictures.setHandler([picture](const LoopbackHttpServer::Request& request) {
            if (request.path.startsWith("/p/"))
                return LoopbackHttpServer::Reply{200, picture, "image/png"};
            return LoopbackHttpServer::Reply{404, "missing", "text/plain"};
        });
        home.getProducts->script.reset();
        home.getProducts->script.answer(largeCatalogue(catalogueSize, pictures.url().toString()));
        home.getPaymentMethods->script.reset();
        home.getPaymentMethods->script.answer(QList<PaymentMethod>{{1, "cash", "نقدي"}});
        bloc = home.bloc.get();
        window.resize(1280, 720);
        navigation = new AppNavigation(&window, &window);
        view = new HomeView(std::move(home.bloc), std::make_shared<ClientsCubit>(nullptr, nullptr),
                            home.prefs, nullptr, *navigation, &window);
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

    // Waits (untimed) until the pictures of the cards shown at that scroll
    // position have arrived or failed.
    void fetchPicturesAt(int scrollValue)
    {
        QScrollBar* bar = grid->verticalScrollBar();
        const int current = bar->value();
        bar->setValue(scrollValue);
        const auto [first, last] = grid->visibleRows();
        bar->setValue(current);
        ProductCardDelegate* cards = view->catalogue()->cardDelegate();
        ProductGridModel* model = view->catalogue()->gridModel();
        const auto loading = [&] {
            for (int row = first; row <= last; ++row)
                if (cards->pictureOf(model->index(row)) == ProductCardDelegate::Picture::loading)
                    return true;
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        while (loading() && waited.elapsed() < 10'000)
            betweenFrames();
    }

    // What the event loop does between two frames, including the deletion of
    // finished replies (processEvents alone leaves those to a running loop).
    // The picture server's request log is dropped: it is not the screen's memory.
    void betweenFrames()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pictures.clear();
    }

    HomeFixture home;
    LoopbackHttpServer pictures;
    QWidget window;
    AppNavigation* navigation = nullptr;
    HomeBloc* bloc = nullptr;
    HomeView* view = nullptr;
    ProductGridView* grid = nullptr;
    QLineEdit* search = nullptr;
};

// Built by main, so that its widgets go before the application does.
Screen* theScreen = nullptr;

Screen& screen()
{
    return *theScreen;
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

int nextScreen(QScrollBar* bar)
{
    const int next = bar->value() + bar->pageStep();
    return next > bar->maximum() ? 0 : next;
}

void reportGrid(benchmark::State& state, Screen& s)
{
    const auto [first, last] = s.grid->visibleRows();
    state.counters["cards_in_view"] = double(last - first + 1);
    state.counters["rows"] = double(s.view->catalogue()->gridModel()->rowCount());
    state.counters["peak_MB"] = peakMegabytes();
}

// One screen further down the whole catalogue (back to the top at the end):
// the new cards start their picture fetches and show them as loading.
void BM_ScrollOneScreen(benchmark::State& state)
{
    Screen& s = screen();
    s.bloc->add(SearchProducts{QString()});
    QScrollBar* bar = s.grid->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(nextScreen(bar));
        s.grid->viewport()->repaint();
        // The event loop runs between frames: fetches end, failures are noted.
        state.PauseTiming();
        s.betweenFrames();
        state.ResumeTiming();
    }
    reportGrid(state, s);
}

// The same, onto cards whose pictures have already arrived: each picture is
// scaled to its card in this frame.
void BM_ScrollOntoFetchedPictures(benchmark::State& state)
{
    Screen& s = screen();
    s.bloc->add(SearchProducts{QString()});
    QScrollBar* bar = s.grid->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        const int next = nextScreen(bar);
        s.fetchPicturesAt(next);
        state.ResumeTiming();
        bar->setValue(next);
        s.grid->viewport()->repaint();
    }
    reportGrid(state, s);
}
} // namespace

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOntoFetchedPictures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    applyApplicationTheme();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Screen built;
    theScreen = &built;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
