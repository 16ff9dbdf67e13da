#pragma once

// round(0.299·R + 0.587·G + 0.114·B), halves away from zero, in integers so that an
// exact half is never lost to floating-point error.
constexpr int luminance(int r, int g, int b)
{
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// A printer dot is black when the luminance is below 128.
constexpr bool isDarkDot(int r, int g, int b)
{
    return luminance(r, g, b) < 128;
}
