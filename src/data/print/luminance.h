#pragma once

// round(0.299·R + 0.587·G + 0.114·B), halves away from zero, in integers so that an
// exact half is never lost to floating-point error.
constexpr int luminance(int r, int g, int b)
{
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// A printer dot is black when the luminance is below 128, that is when
// 299·R + 587·G + 114·B + 500 < 128000.
constexpr bool isDarkDot(int r, int g, int b)
{
    return 299 * r + 587 * g + 114 * b < 127500;
}

static_assert(isDarkDot(0, 172, 224) && luminance(0, 172, 224) == 127); // 126.5
static_assert(!isDarkDot(0, 204, 68) && luminance(0, 204, 68) == 128);  // 127.5
