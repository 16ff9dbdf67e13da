#include "presentation/base/data_table_cell.h"
#include "presentation/base/pagination_bar.h"
#include "presentation/base/table_header_cell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace
{
struct Bar {
    QList<int> asked;
    std::unique_ptr<PaginationBar> bar;

    Bar(int current, int totalPages, int totalItems, bool compact = false)
    {
        bar = std::make_unique<PaginationBar>(PaginationBar::Settings{
            current, totalPages, totalItems, 10, [this](int page) { asked.append(page); }, compact});
    }

    QStringList highlighted() const
    {
        QStringList texts;
        for (auto* button : bar->pageButtons())
            if (button->property("current").toBool())
                texts.append(button->text());
        return texts;
    }
};
} // namespace

class TestTableControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    void barShowsRangeAndFixedWindow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<int>("totalItems");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("middle");
        QTest::addColumn<QStringList>("highlighted");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");

        QTest::newRow("single page") << 1 << 1 << 7 << false << "عرض 1-7 من 7" << QStringList{"1"}
                                     << QStringList{"1"} << false << false;
        QTest::newRow("page 3 of 12")
            << 3 << 12 << 115 << false << "عرض 21-30 من 115"
            << QStringList{"1", "2", "3", "4", "5", "...", "12"} << QStringList{"3"} << true << true;
        QTest::newRow("page 8 of 12: window stays")
            << 8 << 12 << 115 << false << "عرض 71-80 من 115"
            << QStringList{"1", "2", "3", "4", "5", "...", "12"} << QStringList{} << true << true;
        QTest::newRow("last page") << 12 << 12 << 115 << false << "عرض 111-115 من 115"
                                   << QStringList{"1", "2", "3", "4", "5", "...", "12"} << QStringList{"12"}
                                   << true << false;
        QTest::newRow("exactly five pages")
            << 5 << 5 << 50 << false << "عرض 41-50 من 50" << QStringList{"1", "2", "3", "4", "5"}
            << QStringList{"5"} << true << false;
        QTest::newRow("nothing at all") << 1 << 0 << 0 << false << "عرض 1-0 من 0" << QStringList{"1"}
                                        << QStringList{"1"} << false << false;
        QTest::newRow("compact page 2 of 4") << 2 << 4 << 35 << true << "عرض 11-20 من 35"
                                             << QStringList{"صفحة 2 من 4"} << QStringList{} << true << true;
    }
    void barShowsRangeAndFixedWindow()
    {
        QFETCH(int, current);
        QFETCH(int, totalPages);
        QFETCH(int, totalItems);
        QFETCH(bool, compact);
        QFETCH(QString, range);
        QFETCH(QStringList, middle);
        QFETCH(QStringList, highlighted);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);

        Bar b(current, totalPages, totalItems, compact);
        QCOMPARE(b.bar->rangeLabel()->text(), range);
        QCOMPARE(b.bar->middleTexts(), middle);
        QCOMPARE(b.highlighted(), highlighted);
        QCOMPARE(b.bar->previousButton()->isEnabled(), previousEnabled);
        QCOMPARE(b.bar->nextButton()->isEnabled(), nextEnabled);
        QCOMPARE(b.bar->pageButtons().isEmpty(), compact);
    }

    void tapsAskForTheirPage()
    {
        Bar b(8, 12, 115);
        b.bar->show();
        QTest::mouseClick(b.bar->previousButton(), Qt::LeftButton);
        QTest::mouseClick(b.bar->nextButton(), Qt::LeftButton);
        QTest::mouseClick(b.bar->pageButtons().last(), Qt::LeftButton);
        QTest::mouseClick(b.bar->pageButtons().first(), Qt::LeftButton);
        QCOMPARE(b.asked, (QList<int>{7, 9, 12, 1}));
    }

    // With no pages, even the lone "1" asks for nothing.
    void noPagesAsksForNothing()
    {
        Bar b(1, 0, 0);
        b.bar->show();
        QTest::mouseClick(b.bar->pageButtons().first(), Qt::LeftButton);
        QTest::mouseClick(b.bar->previousButton(), Qt::LeftButton);
        QTest::mouseClick(b.bar->nextButton(), Qt::LeftButton);
        b.bar->goToPage(1);
        QVERIFY(b.asked.isEmpty());
    }

    // The range leads (the right edge, right to left); the arrows trail.
    void rangeSitsAtTheLeadingEdge()
    {
        Bar b(3, 12, 115);
        b.bar->resize(900, 60);
        b.bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.bar.get()));
        QVERIFY(b.bar->rangeLabel()->geometry().left() > b.bar->nextButton()->geometry().right());
        QVERIFY(b.bar->previousButton()->geometry().left() > b.bar->nextButton()->geometry().left());
    }

    // Titled and data columns share a row equally, whatever their texts.
    void cellsShareTheRowEqually()
    {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* fixed = new TableHeaderCell(QString(), 0);
        fixed->setFixedWidth(40);
        layout->addWidget(fixed, fixed->share());
        QList<QLabel*> shared;
        for (const QString& text : {QStringLiteral("اسم العميل"), QStringLiteral("1"),
                                    QStringLiteral("عنوان طويل جدا جدا جدا جدا")}) {
            auto* cell = new DataTableCell(text);
            layout->addWidget(cell, cell->share());
            shared.append(cell);
        }
        row.resize(640, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        for (auto* cell : shared)
            QCOMPARE(cell->width(), 200);
        QCOMPARE(fixed->width(), 40);
    }
};

QTEST_MAIN(TestTableControls)
#include "test_table_controls.moc"
