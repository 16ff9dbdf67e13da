#pragma once

// Registers the bundled fonts and puts the application's theme (palette,
// font, style sheet) on the running QApplication.
void applyApplicationTheme();
