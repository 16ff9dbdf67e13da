#include "data/print/bitmap_text_renderer.h"

#include "presentation/resources/font_manager.h"

#include <QtTest>

namespace
{
// Dark pixels (luminance below 128, as the printer sees them) inside `area`.
int ink(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            n += p[x * 4] < 128;
    }
    return n;
}

// Bounding box of the dark pixels.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (p[x * 4] < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool isGrayAndOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            if (p[0] != p[1] || p[1] != p[2] || p[3] != 255)
                return false;
        }
    }
    return true;
}

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

const QString arabic = QStringLiteral("فاتورة ضريبية");
const QString latin = QStringLiteral("Receipt");
} // namespace

class TestBitmapTextRenderer : public QObject
{
    Q_OBJECT

    BitmapTextRenderer renderer;

private Q_SLOTS:
    void initTestCase() { QCOMPARE(registerBundledFonts(), QStringList{"Alexandria"}); }

    void emptyTextIsWhite()
    {
        const QImage line = renderer.renderText(QString(), TextAlign::center, true, 22);
        QCOMPARE(line.size(), QSize(1, 1));
        QCOMPARE(line.format(), QImage::Format_RGBA8888);
        QCOMPARE(line.pixel(0, 0), qRgba(255, 255, 255, 255));

        const QImage canvas = renderer.renderToCanvas(QString(), TextAlign::left, false, 120.7, 22);
        QCOMPARE(canvas.size(), QSize(120, 1));
        QCOMPARE(ink(canvas), 0);
    }

    // Absolute alignment: Latin and Arabic land where asked in the
    // right-to-left paragraph, on a full 384-dot line.
    void alignment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextAlign>("align");
        for (const QString& text : {latin, arabic}) {
            const char* script = text == latin ? "latin" : "arabic";
            QTest::addRow("%s left", script) << text << TextAlign::left;
            QTest::addRow("%s center", script) << text << TextAlign::center;
            QTest::addRow("%s right", script) << text << TextAlign::right;
        }
    }
    void alignment()
    {
        QFETCH(QString, text);
        QFETCH(TextAlign, align);
        const QImage image = renderer.renderText(text, align, false, 22);
        QCOMPARE(image.width(), 384);
        QCOMPARE(image.format(), QImage::Format_RGBA8888);
        QVERIFY(isGrayAndOpaque(image));
        const QRect box = inkBox(image);
        QVERIFY(!box.isNull());
        QVERIFY2(box.width() < 250, "short text spans the line");
        switch (align) {
        case TextAlign::left:
            QVERIFY2(box.left() <= 6, qPrintable(QString::number(box.left())));
            break;
        case TextAlign::right:
            QVERIFY2(box.right() >= 377, qPrintable(QString::number(box.right())));
            break;
        case TextAlign::center:
            QVERIFY2(qAbs(box.center().x() - 192) <= 6, qPrintable(QString::number(box.center().x())));
            break;
        }
    }

    void heightFollowsFontAndIsClamped()
    {
        const int normal = renderer.renderText(arabic, TextAlign::center, false, 22).height();
        const int doubled = renderer.renderText(arabic, TextAlign::center, false, 36).height();
        QVERIFY2(normal >= 22 && normal < 40, qPrintable(QString::number(normal)));
        QVERIFY(doubled > normal);
        QCOMPARE(renderer.renderText(arabic, TextAlign::center, false, 400).height(), 200);
        QCOMPARE(renderer.renderToCanvas(arabic, TextAlign::center, false, 300, 400).height(), 200);
    }

    void boldIsHeavier()
    {
        const QImage regular = renderer.renderText(arabic + u' ' + latin, TextAlign::center, false, 22);
        const QImage bold = renderer.renderText(arabic + u' ' + latin, TextAlign::center, true, 22);
        QVERIFY2(ink(bold) > ink(regular) * 11 / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink(bold)).arg(ink(regular))));
    }

    // Too long for the line: still one line, cut, ending in "..." (three dots on
    // the baseline, nothing above them) at the paragraph's end, which in a
    // right-to-left paragraph is the left edge.
    void longTextEndsInEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("arabic") << QString(QStringLiteral("منتج طويل جدا ")).repeated(12);
        QTest::newRow("latin") << QString(QStringLiteral("Long product name ")).repeated(12);
    }
    void longTextEndsInEllipsis()
    {
        QFETCH(QString, text);
        const QImage shortLine = renderer.renderText(text.left(8), TextAlign::right, false, 22);
        const QImage image = renderer.renderText(text, TextAlign::right, false, 22);
        QCOMPARE(image.size(), QSize(384, shortLine.height()));
        const QRect box = inkBox(image);
        QVERIFY2(box.width() > 340, "the cut text fills the line");

        // The ellipsis: a dozen columns at the left end with ink only in the lower third.
        const QRect dots(box.left(), 0, 12, image.height());
        QVERIFY(ink(image, dots) > 0);
        QCOMPARE(ink(image, QRect(box.left(), 0, 12, image.height() * 2 / 3)), 0);
    }

    // Column images are exactly their canvas wide, so a long left cell never
    // bleeds into an empty middle cell.
    void row3Cells()
    {
        const QImage row = renderer.renderRow3(
            {QString(QStringLiteral("12345678901234567890")), QString(), QStringLiteral("12.50 ر.س")});
        QCOMPARE(row.width(), 384);
        QVERIFY(isGrayAndOpaque(row));
        QVERIFY(ink(row, QRect(0, 0, 64, row.height())) > 0);
        QCOMPARE(ink(row, QRect(64, 0, 192, row.height())), 0);
        QVERIFY(ink(row, QRect(256, 0, 128, row.height())) > 0);
        QVERIFY2(inkBox(row).right() >= 377, "price is right-aligned");
        QCOMPARE(
            row.height(),
            renderer.renderToCanvas(QStringLiteral("12.50 ر.س"), TextAlign::right, true, 128, 20).height());
    }

    void labeledLine()
    {
        const QImage onlyLabel =
            renderer.renderLabeledLine(QStringLiteral("الاجمالي"), QString(), true, false);
        QCOMPARE(onlyLabel.width(), 384);
        QCOMPARE(ink(onlyLabel, QRect(0, 0, 192, onlyLabel.height())), 0);
        QVERIFY(inkBox(onlyLabel).right() >= 377);

        const QImage both = renderer.renderLabeledLine(QStringLiteral("الاجمالي"),
                                                       QStringLiteral("115.00 ر.س"), false, false);
        QVERIFY(ink(both, QRect(0, 0, 192, both.height())) > 0);
        QVERIFY(inkBox(both).left() <= 6);

        const QImage large =
            renderer.renderLabeledLine(QStringLiteral("الاجمالي"), QStringLiteral("1"), false, true);
        QVERIFY(large.height() > both.height() * 3 / 2);
    }

    // The taller side sets the height, the shorter one is padded with white;
    // the right image ends at `width`; pixels are copied unchanged; overhangs clip.
    void compositeSideBySide()
    {
        const QColor left(10, 20, 30, 77);
        const QColor right(0, 0, 0, 255);
        const QImage out =
            BitmapTextRenderer::compositeSideBySide(solid(10, 5, left), solid(20, 30, right), 100);
        QCOMPARE(out.size(), QSize(100, 30));
        QCOMPARE(out.pixelColor(0, 0), left);
        QCOMPARE(out.pixelColor(9, 4), left);
        QCOMPARE(out.pixelColor(9, 5), QColor(Qt::white));
        QCOMPARE(out.pixelColor(10, 0), QColor(Qt::white));
        QCOMPARE(out.pixelColor(79, 29), QColor(Qt::white));
        QCOMPARE(out.pixelColor(80, 29), right);
        QCOMPARE(out.pixelColor(99, 0), right);

        QImage wide = solid(150, 2, Qt::white);
        wide.setPixelColor(49, 0, Qt::black);  // falls left of 0
        wide.setPixelColor(50, 0, Qt::black);  // lands at x = 0
        wide.setPixelColor(149, 1, Qt::black); // lands at x = 99
        const QImage clipped = BitmapTextRenderer::compositeSideBySide(solid(1, 1, Qt::white), wide, 100);
        QCOMPARE(clipped.size(), QSize(100, 2));
        QCOMPARE(ink(clipped), 2);
        QCOMPARE(clipped.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(clipped.pixelColor(99, 1), QColor(Qt::black));

        const QImage leftClipped =
            BitmapTextRenderer::compositeSideBySide(solid(150, 1, Qt::black), solid(1, 1, Qt::white), 100);
        QCOMPARE(ink(leftClipped), 99);
    }
};

QTEST_MAIN(TestBitmapTextRenderer)
#include "test_bitmap_text_renderer.moc"
