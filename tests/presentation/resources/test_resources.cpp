#include "app/text_extensions.h"
#include "message_capture.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/font_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/theme_manager.h"
#include "translation/codegen_loader.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QtTest>

#include <functional>

namespace
{
// Width of the ink that text leaves when drawn in font, in pixels.
int inkWidth(const QFont& font, const QString& text)
{
    QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
    }
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// The families of the fonts the text engine really uses for text.
QStringList familiesUsed(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}
} // namespace

class TestResources : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("country code and blanks") << "+966 50 123 4567" << true;
        QTest::newRow("local with - / .") << "050-123/45.67" << true;
        QTest::newRow("area code in parentheses") << "(011) 456-7890" << true;
        QTest::newRow("several plus signs") << "++966501234567" << true;
        QTest::newRow("digits only") << "0501234567" << true;
        QTest::newRow("one digit") << "5" << true;
        QTest::newRow("letters") << "05012abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("five digits in parentheses") << "(01234) 567" << false;
        QTest::newRow("plus after digits") << "050+123" << false;
        QTest::newRow("Arabic-Indic digits") << "٠٥٠١٢٣٤٥٦٧" << false;
        QTest::newRow("trailing newline is white space") << "0501234567\n" << true;
        QTest::newRow("leading blank") << " 0501234567" << false;
    }
    void phoneNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidPhone(text), valid);
    }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        // 9.50 + 5 % VAT: the nearest double lies below 9.975.
        QTest::newRow("9.50 at 5 %") << 9.5 + 9.5 * 5 / 100 << "9.98";
        QTest::newRow("1.005 rounds up") << 1.005 << "1.01";
        QTest::newRow("2.675 rounds up") << 2.675 << "2.68";
        QTest::newRow("sum with binary error") << 0.1 + 0.2 << "0.30";
        QTest::newRow("just below the half") << 2.6749 << "2.67";
        QTest::newRow("half a halala") << 0.005 << "0.01";
        QTest::newRow("negative, away from zero") << -9.975 << "-9.98";
        QTest::newRow("negative zero") << -0.001 << "0.00";
        QTest::newRow("carry into the units") << 9.995 << "10.00";
        QTest::newRow("15 % of 33.30") << 33.3 * 15 / 100 << "5.00";
        QTest::newRow("large, no separators") << 1234567.895 << "1234567.90";
        QTest::newRow("whole") << 12.0 << "12.00";
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(formatMoney(amount), expected);
    }

    void translationTables_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("login");
        QTest::newRow("ar") << "ar"
                            << "تسجيل الدخول";
        QTest::newRow("en") << "en"
                            << "Login";
        QTest::newRow("fr") << "fr"
                            << "";
        QTest::newRow("ar_SA") << "ar_SA"
                               << "";
        QTest::newRow("AR") << "AR"
                            << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void translationTables()
    {
        QFETCH(QString, locale);
        QFETCH(QString, login);
        const auto table = CodegenLoader::load(QStringLiteral("assets/translation"), locale);
        QCOMPARE(table.has_value(), !login.isEmpty());
        if (!table)
            return;
        QCOMPARE(table->value(QStringLiteral("login")), login);
        // Both languages carry every key, with a text.
        const auto other = CodegenLoader::load({}, locale == QStringLiteral("ar") ? "en" : "ar");
        QCOMPARE(table->size(), 26);
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            QVERIFY2(other->contains(it.key()), qPrintable(it.key()));
            QVERIFY(!it.value().isEmpty());
        }
    }

    void translationFunctionFollowsTheLocale()
    {
        TranslationLoader::init();
        QCOMPARE(TranslationLoader::locale(), QStringLiteral("ar"));
        QCOMPARE(trKey(QStringLiteral("edit_item_price_invalid")),
                 QStringLiteral("يرجى إدخال سعر صحيح (صفر أو أكبر)"));
        QVERIFY(TranslationLoader::setLocale(QStringLiteral("en")));
        QCOMPARE(trKey(QStringLiteral("sidebar_logout_confirm_message")),
                 QStringLiteral("Are you sure you want to logout?"));
        QVERIFY(!TranslationLoader::setLocale(QStringLiteral("fr")));
        QCOMPARE(TranslationLoader::locale(), QStringLiteral("en"));
        QCOMPARE(trKey(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
        TranslationLoader::init();
    }

    void bundledFontServesEveryWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QFont>("font");
        QTest::newRow("light") << 300 << getLightStyle(20).font;
        QTest::newRow("regular") << 400 << getRegularStyle(20).font;
        QTest::newRow("medium") << 500 << getMediumStyle(20, Qt::black, 1.5).font;
        QTest::newRow("semi-bold") << 600 << getSemiBoldStyle(20).font;
        QTest::newRow("bold") << 700 << getBoldStyle(20).font;
    }
    void bundledFontServesEveryWeight()
    {
        QFETCH(int, weight);
        QFETCH(QFont, font);
        QCOMPARE(registerBundledFonts(), QStringList{QStringLiteral("Alexandria")});
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), QStringLiteral("Alexandria"));
        QCOMPARE(raw.weight(), weight);
        QCOMPARE(raw.pixelSize(), 20.0);
        // Arabic and Latin digits both come from the bundled font, not a fallback.
        for (const QString& family : familiesUsed(font, QStringLiteral("فاتورة 0123456789")))
            QCOMPARE(family, QStringLiteral("Alexandria"));
    }

    void arabicIsShaped()
    {
        registerBundledFonts();
        const QFont font = getRegularStyle(40).font;
        const QString word = QStringLiteral("فاتورة");
        int separate = 0;
        for (const QChar letter : word)
            separate += inkWidth(font, QString(letter));
        const int joined = inkWidth(font, word);
        QVERIFY(joined > 0);
        QVERIFY2(joined < separate,
                 qPrintable(QStringLiteral("joined %1, separate %2").arg(joined).arg(separate)));
    }

    void errorOutlineOnlyWithoutFocus()
    {
        const ApplicationTheme theme = getApplicationTheme();
        MessageCapture log;
        QWidget window;
        window.setPalette(theme.palette);
        window.setStyleSheet(theme.styleSheet);
        window.resize(400, 120);
        auto* field = new QLineEdit(&window);
        field->setGeometry(20, 10, 300, 63);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY2(!log.contains(QStringLiteral("parse")), qPrintable(log.lines().join('\n')));

        auto other = new QLineEdit(&window);
        other->setGeometry(20, 80, 300, 20);
        other->show();
        auto leftEdge = [&] {
            field->style()->unpolish(field);
            field->style()->polish(field);
            const QImage image = field->grab().toImage();
            return image.pixelColor(0, image.height() / 2);
        };
        auto isRed = [](const QColor& c) { return c.red() > 180 && c.green() < 140; };

        field->setFocus();
        QVERIFY(!isRed(leftEdge()));
        field->setProperty("error", true);
        QVERIFY2(!isRed(leftEdge()), "a focused field in error has no outline");
        other->setFocus();
        QVERIFY(!field->hasFocus());
        QVERIFY2(isRed(leftEdge()), qPrintable(leftEdge().name()));
        field->setProperty("error", false);
        QVERIFY(!isRed(leftEdge()));
    }
};

QTEST_MAIN(TestResources)
#include "test_resources.moc"
