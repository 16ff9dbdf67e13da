/*
 * Builds the program's text styles: each public function fixes one font weight and passes size,
 * colour and any line height to a shared helper.
 */
#include "presentation/resources/styles_manager.h"

namespace
{
TextStyle makeStyle(double fontSize, QFont::Weight weight, QColor color,
                    std::optional<double> height = std::nullopt)
{
    // Qt refuses a pixel size of zero or less, so the rounded size is held at 1 or more: 0.3 gives
    // 1, 14.5 gives 15.
    QFont font(appFontFamily);
    // Sizes are logical pixels, as on every screen of the program.
    font.setPixelSize(qMax(1, qRound(fontSize)));
    font.setWeight(weight);
    return TextStyle{font, color, height};
}
} // namespace

TextStyle getLightStyle(double fontSize, QColor color)
{
    return makeStyle(fontSize, QFont::Light, color);
}

TextStyle getRegularStyle(double fontSize, QColor color)
{
    return makeStyle(fontSize, QFont::Normal, color);
}

TextStyle getMediumStyle(double fontSize, QColor color, std::optional<double> height)
{
    return makeStyle(fontSize, QFont::Medium, color, height);
}

TextStyle getSemiBoldStyle(double fontSize, QColor color)
{
    return makeStyle(fontSize, QFont::DemiBold, color);
}

TextStyle getBoldStyle(double fontSize, QColor color)
{
    return makeStyle(fontSize, QFont::Bold, color);
}
