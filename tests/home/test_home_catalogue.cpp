#include "home_screen.h"

#include "loopback_http_server.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/chip_row.h"
#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/home/components/product_grid_view.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace
{
// A picture of our own: a coloured disc on a pale ground.
QByteArray pictureBytes(const QColor& colour, bool plain = false)
{
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(plain ? colour : colour.lighter(185));
    if (!plain) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(40, 40, 160, 160));
        painter.setBrush(colour.darker(140));
        painter.drawRoundedRect(QRectF(95, 20, 50, 40), 10, 10);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves "/red.png" (a plain red picture) and "/p/<n>.png" (a drawing per n);
// anything else is 404.
void servePictures(LoopbackHttpServer& server)
{
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        if (request.path == "/red.png") {
            reply.body = pictureBytes(Qt::red, true);
        } else if (request.path.startsWith("/p/")) {
            const int n = request.path.mid(3).chopped(4).toInt();
            reply.body = pictureBytes(QColor::fromHsv((n * 47) % 360, 150, 220));
        } else {
            reply.status = 404;
            reply.body = "missing";
            reply.contentType = "text/plain";
            return reply;
        }
        reply.contentType = "image/png";
        return reply;
    });
}

QList<Product> numbered(int count, const QString& imageBase = {})
{
    QList<Product> products;
    for (int i = 1; i <= count; ++i) {
        Product p{i,
                  QStringLiteral("Item %1").arg(i),
                  QStringLiteral("SKU-%1").arg(i),
                  1.0 * i,
                  10,
                  1,
                  std::nullopt,
                  100,
                  std::nullopt};
        if (!imageBase.isEmpty())
            p.image = imageBase + QStringLiteral("/p/%1.png").arg(i);
        products.append(p);
    }
    return products;
}

// The colour drawn at the middle of a card's picture area.
QColor pictureCentre(ProductGridView* grid, int row)
{
    const QRect card = grid->cardRect(row);
    return grid->viewport()->grab(card).toImage().pixelColor(card.width() / 2, card.height() / 3);
}

QImage pictureArea(ProductGridView* grid, int row)
{
    const QRect card = grid->cardRect(row);
    return grid->viewport()->grab(QRect(card.topLeft(), QSize(card.width(), card.height() / 2))).toImage();
}

bool filledWithBrandColour(QPushButton* chip)
{
    return chip->grab().toImage().pixelColor(8, chip->height() / 2) == QColor(0x00, 0x30, 0x6E);
}
} // namespace

class TestHomeCatalogue : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<HomeScreen> m_screen;

    void answerCatalogue(const QList<Product>& products)
    {
        m_screen->home.getProducts->script.reset();
        m_screen->home.getProducts->script.answer(products);
    }
    CatalogueArea* catalogue() const { return m_screen->view()->catalogue(); }
    ProductGridView* grid() const { return catalogue()->grid(); }
    void clickAddButton(int row)
    {
        const QRect add =
            ProductCardDelegate::addButtonRect(grid()->cardRect(row), grid()->layoutDirection());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, add.center());
    }

private Q_SLOTS:
    void initTestCase() { HomeScreen::setUpApplication(); }
    void init() { m_screen = std::make_unique<HomeScreen>(); }
    void cleanup() { m_screen.reset(); }

    void gridKeepsItsColumnsGapsAndProportions_data()
    {
        QTest::addColumn<bool>("sidebarShown");
        QTest::addColumn<int>("columns");
        QTest::newRow("sidebar hidden") << false << 4;
        QTest::newRow("sidebar shown") << true << 3;
    }
    void gridKeepsItsColumnsGapsAndProportions()
    {
        QFETCH(bool, sidebarShown);
        QFETCH(int, columns);
        answerCatalogue(numbered(12));
        m_screen->open({1300, 720});
        if (sidebarShown)
            QTest::mouseClick(catalogue()->sidebarToggle(), Qt::LeftButton);
        QCOMPARE(grid()->columnCount(), columns);
        const QRect first = grid()->cardRect(0);
        const QRect second = grid()->cardRect(1);
        const QRect below = grid()->cardRect(columns);
        QCOMPARE(qRound(first.width() / 0.8), first.height());
        // Right to left: the first card is at the right, the next to its left.
        QCOMPARE(first.left() - second.right() - 1, 20);
        QCOMPARE(below.top() - first.bottom() - 1, 16);
        QCOMPARE(below.left(), first.left());
        QVERIFY(first.right() < grid()->viewport()->width());
        QVERIFY(grid()->cardRect(columns - 1).left() >= 0);
    }

    void onlyTheAddButtonAddsOneUnit()
    {
        m_screen->open();
        const QRect card = grid()->cardRect(0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, card.center());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(card.center().x(), card.top() + 20));
        QVERIFY(m_screen->loaded().cartItems.isEmpty());
        clickAddButton(0);
        clickAddButton(0);
        clickAddButton(2);
        const QList<CartItem> cart = m_screen->loaded().cartItems;
        QCOMPARE(cart.size(), 2);
        QCOMPARE(cart[0].product, product(1));
        QCOMPARE(cart[0].quantity, 2);
        QCOMPARE(cart[1].product, product(3));
        QCOMPARE(cart[1].quantity, 1);
    }

    void gridFollowsFiltersAndKeepsItsOrder()
    {
        m_screen->open();
        ProductGridModel* model = catalogue()->gridModel();
        QCOMPARE(model->rowCount(), 5);
        QTest::mouseClick(catalogue()->categoryRow()->chipButtons().at(1), Qt::LeftButton);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->product(0), product(3));
        QCOMPARE(model->product(2), product(5));
        clickAddButton(1);
        QCOMPARE(m_screen->loaded().cartItems.first().product, product(4));
    }

    void picturesComeOnlyForPaintedCards()
    {
        LoopbackHttpServer server;
        servePictures(server);
        const QString base = server.url().toString();
        QList<Product> products = numbered(400, base);
        products[0].image = QString();
        products[1].image = base + QStringLiteral("/red.png");
        products[2].image = base + QStringLiteral("/gone.png");
        products[3].image = std::nullopt;
        answerCatalogue(products);
        m_screen->open();
        ProductCardDelegate* delegate = catalogue()->cardDelegate();
        ProductGridModel* model = catalogue()->gridModel();
        QTRY_COMPARE(delegate->pictureOf(model->index(2)), ProductCardDelegate::Picture::unavailable);
        QTRY_COMPARE(delegate->pictureOf(model->index(1)), ProductCardDelegate::Picture::photo);
        QCOMPARE(delegate->pictureOf(model->index(0)), ProductCardDelegate::Picture::none);
        QCOMPARE(delegate->pictureOf(model->index(3)), ProductCardDelegate::Picture::none);
        // Nothing below the fold was asked for.
        const auto [first, last] = grid()->visibleRows();
        QCOMPARE(first, 0);
        QVERIFY(last < 40);
        QTRY_COMPARE(server.requests().size(), last + 1 - 2);
        for (const auto& request : server.requests())
            QVERIFY2(request.path.mid(3).chopped(4).toInt() <= last + 1 || !request.path.startsWith("/p/"),
                     request.path.constData());

        QCOMPARE(pictureCentre(grid(), 1), QColor(Qt::red));
        // The image icon and the broken-image icon are different drawings, on the same ground.
        const QImage none = pictureArea(grid(), 0);
        const QImage broken = pictureArea(grid(), 2);
        QVERIFY(none != broken);
        QCOMPARE(pictureArea(grid(), 3), none);

        // Scrolling down asks for the pictures that come into view, once each.
        grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
        grid()->viewport()->repaint();
        const auto [lastFirst, lastLast] = grid()->visibleRows();
        QCOMPARE(lastLast, 399);
        QTRY_COMPARE(server.requests().size(), last + 1 - 2 + (lastLast - lastFirst + 1));
    }

    void chipsHighlightAndSubCategoryRowFollowsTheCategory()
    {
        m_screen->home.getCategories->script.reset();
        QList<Category> withEmpty = categories();
        withEmpty.append({3, "Other", {}});
        m_screen->home.getCategories->script.answer(std::pair{withEmpty, brands()});
        m_screen->open();
        ChipRow* categoryRow = catalogue()->categoryRow();
        ChipRow* subRow = catalogue()->subCategoryRow();
        ChipRow* brandRow = catalogue()->brandRow();
        QCOMPARE(categoryRow->height(), 60);
        QCOMPARE(brandRow->height(), 60);
        QCOMPARE(categoryRow->chipButtons().size(), 3);
        QCOMPARE(categoryRow->chipButtons().at(0)->text(), QStringLiteral("Drinks"));
        QVERIFY(!subRow->isVisible());
        for (QPushButton* chip : categoryRow->chipButtons())
            QVERIFY(!filledWithBrandColour(chip));

        QTest::mouseClick(categoryRow->chipButtons().at(1), Qt::LeftButton);
        QVERIFY(subRow->isVisible());
        QCOMPARE(subRow->height(), 60);
        QCOMPARE(subRow->chipButtons().size(), 2);
        QCOMPARE(subRow->chipButtons().at(1)->text(), QStringLiteral("Dairy"));
        QVERIFY(filledWithBrandColour(categoryRow->chipButtons().at(1)));
        QVERIFY(!filledWithBrandColour(categoryRow->chipButtons().at(0)));

        QTest::mouseClick(subRow->chipButtons().at(1), Qt::LeftButton);
        QTest::mouseClick(brandRow->chipButtons().at(1), Qt::LeftButton);
        QCOMPARE(m_screen->loaded().selectedSubCategoryId, 21);
        QCOMPARE(m_screen->loaded().selectedBrandId, 200);
        QVERIFY(filledWithBrandColour(subRow->chipButtons().at(1)));
        QVERIFY(filledWithBrandColour(brandRow->chipButtons().at(1)));
        QVERIFY(!filledWithBrandColour(brandRow->chipButtons().at(0)));
        QCOMPARE(catalogue()->gridModel()->rowCount(), 1);

        // A category without sub-categories: no row at all.
        QTest::mouseClick(categoryRow->chipButtons().at(2), Qt::LeftButton);
        QVERIFY(!subRow->isVisible());
        QVERIFY(!filledWithBrandColour(brandRow->chipButtons().at(1)));
        // A second tap deselects.
        QTest::mouseClick(categoryRow->chipButtons().at(2), Qt::LeftButton);
        QCOMPARE(m_screen->loaded().selectedCategoryId, std::nullopt);
        QVERIFY(!filledWithBrandColour(categoryRow->chipButtons().at(2)));
    }

    void chipRowScrollsSideways()
    {
        m_screen->home.getCategories->script.reset();
        QList<Category> many;
        for (int i = 1; i <= 30; ++i)
            many.append({i, QStringLiteral("Category %1").arg(i), {}});
        m_screen->home.getCategories->script.answer(std::pair{many, brands()});
        m_screen->open();
        ChipRow* row = catalogue()->categoryRow();
        QScrollBar* bar = row->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const int before = bar->value();
        QWheelEvent wheel(QPointF(20, 20), row->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &wheel);
        QVERIFY(bar->value() != before);
        QCOMPARE(row->height(), 60);
    }

    void searchBoxLooksAsItShould()
    {
        m_screen->open();
        BarcodeSearchBar* search = catalogue()->searchBar();
        QCOMPARE(search->lineEdit()->placeholderText(), QStringLiteral("ابحث عن منتج أو امسح باركود..."));
        QCOMPARE(search->lineEdit()->actions().size(), 1); // the search icon
        QVERIFY(!search->isScanning());
    }

    // Keys typed as a scanner types them (fast, then Enter) reach the cart,
    // wherever the focus is; typed like a person they are a search.
    void keysBecomeAScanOrASearch_data()
    {
        QTest::addColumn<bool>("focusSearch");
        QTest::addColumn<bool>("fromKeyboard");
        QTest::addColumn<int>("keyDelayMs");
        QTest::addColumn<int>("cartLines");
        QTest::addColumn<int>("shownAfterDebounce");
        QTest::addColumn<QString>("boxText");
        // A scan clears the box and its filter: the whole catalogue shows.
        QTest::newRow("scan into the search box") << true << false << 0 << 1 << 5 << "";
        QTest::newRow("scan while the grid has the focus") << false << false << 0 << 1 << 5 << "";
        // The keyboard's keys reach the window first, then the focused widget.
        QTest::newRow("scan through the window") << true << true << 0 << 1 << 5 << "";
        QTest::newRow("typed by a person") << true << false << 100 << 0 << 1 << "J-1";
    }
    void keysBecomeAScanOrASearch()
    {
        QFETCH(bool, focusSearch);
        QFETCH(bool, fromKeyboard);
        QFETCH(int, keyDelayMs);
        QFETCH(int, cartLines);
        QFETCH(int, shownAfterDebounce);
        QFETCH(QString, boxText);
        m_screen->open();
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        QLineEdit* box = catalogue()->searchBar()->lineEdit();
        QWidget* target = focusSearch ? static_cast<QWidget*>(box) : grid();
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        if (fromKeyboard) {
            QWindow* window = m_screen->window->windowHandle();
            for (const char key : {'J', '-', '1'})
                QTest::keyClick(window, key);
            QTest::keyClick(window, Qt::Key_Return);
        } else {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("J-1"), Qt::NoModifier, keyDelayMs);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, keyDelayMs);
        }
        QCOMPARE(m_screen->loaded().cartItems.size(), cartLines);
        if (cartLines)
            QCOMPARE(m_screen->loaded().cartItems.first(), (CartItem{product(1), 1, 12.0, 12.0}));
        QCOMPARE(box->text(), boxText);
        QCOMPARE(m_screen->home.getProducts->inputs.size(), 1); // found in the catalogue: no lookup
        QTRY_COMPARE(catalogue()->gridModel()->rowCount(), shownAfterDebounce);
        // Nothing still pending narrows the grid later.
        QTest::qWait(2 * BarcodeSearchBar::searchDebounceMs);
        QCOMPARE(catalogue()->gridModel()->rowCount(), shownAfterDebounce);
        QCOMPARE(m_screen->loaded().searchQuery.has_value(), !boxText.isEmpty());
    }

    // A filter the cashier typed goes with the box's text when a scan clears it.
    void scanClearsAFilterTypedBefore()
    {
        m_screen->open();
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        QLineEdit* box = catalogue()->searchBar()->lineEdit();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Milk"), Qt::NoModifier, 200);
        QTRY_COMPARE(catalogue()->gridModel()->rowCount(), 1);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Shift); // no character: the typed keys are no part of the scan
        QTest::keyClicks(grid(), QStringLiteral("J-1"));
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(m_screen->loaded().cartItems.size(), 1);
        QCOMPARE(box->text(), QString());
        QCOMPARE(m_screen->loaded().searchQuery, std::nullopt);
        QCOMPARE(catalogue()->gridModel()->rowCount(), 5);
    }

    void keypadEnterEndsAScanToo()
    {
        m_screen->open();
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        catalogue()->searchBar()->lineEdit()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc123"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_screen->loaded().cartItems.size(), 1);
        QCOMPARE(m_screen->loaded().cartItems.first().product, product(3));
    }

    void searchWaitsForThePause()
    {
        m_screen->open();
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        QLineEdit* box = catalogue()->searchBar()->lineEdit();
        box->setFocus();
        StateRecorder<HomeBloc> states(m_screen->bloc());
        QTest::keyClicks(box, QStringLiteral("abc"), Qt::NoModifier, 50);
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTRY_COMPARE(m_screen->loaded().searchQuery, std::optional<QString>("abc"));
        QVERIFY(sinceLastKey.elapsed() >= 250);
        QCOMPARE(catalogue()->gridModel()->rowCount(), 3); // by name or by SKU
        // One search, for the whole text.
        QCOMPARE(states.states().size(), 1);
    }

    void codeMissingFromTheCatalogueIsLookedUpWithProgress()
    {
        m_screen->open();
        m_screen->home.getProducts->script.reset();
        const Product found{77, "Dates", "DT-77", 30.0, 9, 2, std::nullopt, 100, std::nullopt};
        m_screen->home.getProducts->script.answer(QList<Product>{found}, true);
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        catalogue()->searchBar()->lineEdit()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6281000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        BarcodeSearchBar* search = catalogue()->searchBar();
        QVERIFY(search->isScanning());
        QCOMPARE(m_screen->home.getProducts->inputs.last().search, std::optional<QString>("6281000"));
        m_screen->home.getProducts->script.release();
        QVERIFY(!search->isScanning());
        QCOMPARE(m_screen->loaded().cartItems.first().product, found);
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the sales screen");
        LoopbackHttpServer server;
        servePictures(server);
        const QString base = server.url().toString();
        const QStringList names{"عصير برتقال طازج 1 لتر", "مياه معدنية 330 مل",      "خبز عربي أبيض",
                                "حليب كامل الدسم 2 لتر",  "تمر سكري فاخر 1 كغ",      "أرز بسمتي 5 كغ",
                                "زيت زيتون بكر ممتاز",    "قهوة عربية بالهيل 250 غ", "شاي أخضر 100 كيس",
                                "جبن أبيض 500 غ",         "عسل سدر طبيعي",           "معكرونة 400 غ"};
        QList<Product> products;
        for (int i = 0; i < names.size(); ++i)
            products.append(
                {i + 1, names[i], QStringLiteral("62810%1").arg(i), 4.5 + i * 3.25, 20, 1 + i % 2,
                 std::nullopt, 100 + i % 2 * 100,
                 i == 4 ? std::optional<QString>() : base + QStringLiteral("/p/%1.png").arg(i + 1)});
        answerCatalogue(products);
        m_screen->home.getCategories->script.reset();
        m_screen->home.getCategories->script.answer(
            std::pair{QList<Category>{{1, "مشروبات", {{10, "عصائر"}, {11, "مياه"}}},
                                      {2, "مواد غذائية", {}},
                                      {3, "ألبان وأجبان", {}},
                                      {4, "منظفات", {}}},
                      QList<Brand>{{100, "المراعي"}, {200, "نادك"}, {300, "الربيع"}}});
        auto& prefs = *m_screen->home.prefs;
        QCoro::waitFor(prefs.saveUserName("سارة العتيبي"));
        QCoro::waitFor(prefs.saveUserType("cashier"));
        QCoro::waitFor(prefs.saveTenantName("متجر الريحان"));
        QCoro::waitFor(prefs.saveFullTenantInfo(
            Tenant{9, "متجر الريحان", std::nullopt, "0112345678", "", "", "", "", "active", true}));
        m_screen->open({1280, 720});
        const auto [first, last] = grid()->visibleRows();
        QTRY_COMPARE(server.requests().size(), last - first); // one card has no picture
        clickAddButton(0);
        clickAddButton(1);
        clickAddButton(1);
        clickAddButton(4);
        QTest::qWait(100);
        QDir().mkpath(out);
        QVERIFY(
            m_screen->window->grab().save(QDir(out).filePath(QStringLiteral("sales-sidebar-hidden.png"))));
        QTest::mouseClick(catalogue()->sidebarToggle(), Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(m_screen->window->grab().save(QDir(out).filePath(QStringLiteral("sales.png"))));
    }
};

QTEST_MAIN(TestHomeCatalogue)
#include "test_home_catalogue.moc"
