/*
 * Builds the application's look from the colour, size and text-style constants: a palette, a 14 px
 * default font, a set of text styles and one style sheet string. Small helpers turn colours,
 * lengths, borders and fonts into style-sheet text, and styleSheet() puts them into rule templates
 * and joins the rules. Rule order carries meaning, since a later rule of equal weight beats an
 * earlier one. Nothing is cached or installed here: a call to getApplicationTheme() computes a
 * fresh value for its caller.
 */
#include "presentation/resources/theme_manager.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/values_manager.h"

#include <cmath>

namespace
{
QString css(const QColor& color)
{
    // Alpha is written on Qt's 0 to 255 scale, not as the 0 to 1 fraction of web CSS, so an opaque
    // colour ends in 255.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString px(double value)
{
    return QString::number(qRound(value)) + QStringLiteral("px");
}

// Qt's style sheets draw no border at all when the radius is more than half the
// height, so a pill is written with the radius it shows at that height.
double pillRadius(double radius, double height)
{
    // A radius of 50 on a 63 px field becomes floor(31.5) = 31; on a 55 px button it becomes 27.
    return qMin(radius, std::floor(height / 2));
}

QString border(const OutlineInputBorder& b, double height)
{
    return QStringLiteral("border: %1 solid %2; border-radius: %3;")
        .arg(px(b.width), css(b.color), px(pillRadius(b.radius, height)));
}

// Needs a font sized in pixels, as makeStyle() sets it: pixelSize() is -1 for a font sized in
// points. The style's line height is not written out.
QString fontRule(const TextStyle& style)
{
    return QStringLiteral("font-family: \"%1\"; font-size: %2; font-weight: %3; color: %4;")
        .arg(style.font.family(), px(style.font.pixelSize()), QString::number(style.font.weight()),
             css(style.color));
}

QString styleSheet()
{
    // Used whole for the shared rule and split again for the error rule, because a suffix placed
    // after a comma list would bind to the last selector only.
    const QString inputs =
        QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox");
    // Transparent but as wide as the error outline, so a field's contents do not move when the red
    // border appears.
    const OutlineInputBorder invisible = getOutlineInputBorder();
    const OutlineInputBorder errorBorder = getOutlineInputBorder(ColorManager::error, 1.0);
    const TextStyle button = getBoldStyle(18, ColorManager::white);

    QString sheet;
    sheet += QStringLiteral("QMainWindow, QDialog { background-color: %1; }\n").arg(css(ColorManager::white));
    // Padding and border lie outside min-height, so they are subtracted: 63 - 2 * 12 - 2 * 1 = 37
    // px, which adds up to a 63 px field again.
    sheet += inputs + QStringLiteral(" { background-color: %1; %2 min-height: %3; padding: %4 %5; %6 }\n")
                          .arg(css(ColorManager::inputFill), border(invisible, AppHeight::s63),
                               px(AppHeight::s63 - 2 * AppHeight::s12 - 2 * invisible.width),
                               px(AppHeight::s12), px(AppWidth::s16), fontRule(getRegularStyle(16)));
    // Red only while the field shows an error and has no focus.
    for (const QString& input : inputs.split(QStringLiteral(", ")))
        sheet += input +
                 QStringLiteral("[error=\"true\"]:!focus { %1 }\n").arg(border(errorBorder, AppHeight::s63));
    sheet +=
        QStringLiteral(
            "QPushButton { background-color: %1; border: none; border-radius: %2; padding: %3 %4; %5 }\n")
            .arg(css(ColorManager::primary), px(pillRadius(AppRadius::s50, AppHeight::s55)),
                 px(AppHeight::s12), px(AppWidth::s20), fontRule(button));
    sheet += QStringLiteral("QPushButton:disabled { background-color: %1; }\n")
                 .arg(css(QColor(ColorManager::primary.red(), ColorManager::primary.green(),
                                 ColorManager::primary.blue(), 97)));
    // The :disabled and [flat] selectors weigh the same, so the later one wins and a disabled flat
    // button stays transparent. Keep this rule below the other two.
    sheet += QStringLiteral("QPushButton[flat=\"true\"] { background-color: transparent; color: %1; }\n")
                 .arg(css(ColorManager::primary));
    // 4 and 5 are the numeric values of QFrame::HLine and QFrame::VLine.
    sheet += QStringLiteral(
                 "QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; background-color: %1; "
                 "border: none; min-height: 1px; min-width: 1px; }\n")
                 .arg(css(ColorManager::divider));
    sheet +=
        QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; border: %1 solid %2; "
                       "border-radius: %3; background-color: %4; }\n")
            .arg(px(AppSize::s1), css(ColorManager::primary), px(AppRadius::s2), css(ColorManager::white));
    sheet += QStringLiteral("QCheckBox::indicator:checked { background-color: %1; }\n")
                 .arg(css(ColorManager::primary));
    sheet +=
        QStringLiteral("QToolBar { background-color: %1; border: none; }\n").arg(css(ColorManager::white));
    // Thin grey scroll bars: the palette's navy would paint a solid bar along every scrolled panel.
    sheet +=
        QStringLiteral("QScrollBar { background: transparent; border: none; }\n"
                       "QScrollBar:vertical { width: 8px; } QScrollBar:horizontal { height: 8px; }\n"
                       "QScrollBar::handle { background-color: %1; border-radius: 4px; }\n"
                       "QScrollBar::handle:vertical { min-height: 32px; }\n"
                       "QScrollBar::handle:horizontal { min-width: 32px; }\n"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }\n"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
            .arg(css(QColor(0xC4, 0xC6, 0xD0)));
    return sheet;
}
} // namespace

OutlineInputBorder getOutlineInputBorder(QColor color, double width)
{
    return OutlineInputBorder{color, width, 50.0};
}

ApplicationTheme getApplicationTheme()
{
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        palette.setColor(role, ColorManager::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText})
        palette.setColor(role, ColorManager::black);
    palette.setColor(QPalette::Button, ColorManager::primary);
    palette.setColor(QPalette::ButtonText, ColorManager::white);
    palette.setColor(QPalette::Highlight, ColorManager::primary);
    palette.setColor(QPalette::HighlightedText, ColorManager::white);
    palette.setColor(QPalette::Link, ColorManager::primary);
    palette.setColor(QPalette::BrightText, ColorManager::schemeError);
    palette.setColor(QPalette::PlaceholderText, ColorManager::grey);

    QFont font(appFontFamily);
    font.setPixelSize(14);

    // Filled by position in the order TextTheme declares its members, e.g. headlineMedium is bold
    // 18 and labelSmall regular 12. All have the same type, so a swapped pair would still compile.
    const TextTheme text{getBoldStyle(18),    getRegularStyle(18), getBoldStyle(16),    getBoldStyle(14),
                         getRegularStyle(16), getBoldStyle(10),    getRegularStyle(10), getBoldStyle(12),
                         getRegularStyle(14), getRegularStyle(12)};
    return ApplicationTheme{palette, font, styleSheet(), text};
}
