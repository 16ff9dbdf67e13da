#pragma once

#include <QColor>

// The colours that mean the same on every screen.
struct ColorManager {
    // Brand panels, primary buttons, selected states, start-up background.
    static inline const QColor primary{0x00, 0x30, 0x6E};
    // Secondary text and icons, input hints and labels.
    static inline const QColor grey{0x46, 0x46, 0x55};
    // Destructive actions and errors (logout, error borders).
    static inline const QColor error{0xEF, 0x38, 0x26};
    static inline const QColor divider{0xEC, 0xED, 0xF3};
    static constexpr double dividerThickness = 1.3;
    // Fill of input fields: 0xEFF1F9 at 60 % opacity.
    static inline const QColor inputFill{0xEF, 0xF1, 0xF9, 153};
    static inline const QColor white{0xFF, 0xFF, 0xFF};
    static inline const QColor black{0x00, 0x00, 0x00};

    // The theme's colour scheme beyond the colours above.
    static inline const QColor schemeSecondary{0x03, 0xDA, 0xC6};
    static inline const QColor schemeError{0xB0, 0x00, 0x20};
};
