#pragma once

#include "presentation/resources/styles_manager.h"

#include <QLabel>

// Puts a text style (font and colour) on a label.
void applyTextStyle(QLabel* label, const TextStyle& style);

// A label showing text in a text style.
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent);
