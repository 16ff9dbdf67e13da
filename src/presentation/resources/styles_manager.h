#pragma once

#include <QColor>
#include <QFont>

#include <optional>

// A text style: the font (family "Alexandria", size in logical pixels,
// weight), its colour and, where given, the line height as a multiple of the
// font size.
struct TextStyle {
    QFont font;
    QColor color;
    std::optional<double> height;

    bool operator==(const TextStyle&) const = default;
};

inline const QString appFontFamily = QStringLiteral("Alexandria");

TextStyle getLightStyle(double fontSize, QColor color = Qt::black);
TextStyle getRegularStyle(double fontSize, QColor color = Qt::black);
TextStyle getMediumStyle(double fontSize, QColor color = Qt::black,
                         std::optional<double> height = std::nullopt);
TextStyle getSemiBoldStyle(double fontSize, QColor color = Qt::black);
TextStyle getBoldStyle(double fontSize, QColor color = Qt::black);
