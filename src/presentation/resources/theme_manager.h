#pragma once

#include "presentation/resources/styles_manager.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// A pill-shaped outline of radius AppRadius.s50.
struct OutlineInputBorder {
    QColor color = Qt::transparent;
    double width = 1.0;
    double radius = 50.0;

    bool operator==(const OutlineInputBorder&) const = default;
};

OutlineInputBorder getOutlineInputBorder(QColor color = Qt::transparent, double width = 1.0);

// The named text styles of the theme.
struct TextTheme {
    TextStyle headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall, bodyLarge, bodySmall,
        labelLarge, labelMedium, labelSmall;
};

// The application's one look: a light palette, the default font and a style
// sheet for the stock controls (input fields, buttons, dialogs, dividers,
// check boxes). Input fields show the red error outline while their dynamic
// property "error" is true and they are not focused; flat push buttons keep
// the text-button look.
struct ApplicationTheme {
    QPalette palette;
    QFont font;
    QString styleSheet;
    TextTheme textTheme;
};

ApplicationTheme getApplicationTheme();
