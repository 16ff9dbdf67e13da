#pragma once

// Absolute position of a line's content: left stays left even in a right-to-left
// paragraph. Serves both the rendered images and the printer's own alignment.
enum class TextAlign { left, center, right };
