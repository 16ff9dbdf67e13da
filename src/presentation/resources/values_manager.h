/*
 * Holds the fixed sizes, gaps and corner radii that the style sheet and the widgets refer to by
 * name. They are compile-time doubles, so code that needs whole pixels converts them itself, with
 * int() or by rounding.
 */
#pragma once

// Logical-pixel sizes; a member sN is N, never scaled.
struct AppSize {
    static constexpr double s1 = 1.0, s2 = 2.0, s3 = 3.0, s4 = 4.0, s5 = 5.0, s6 = 6.0, s8 = 8.0, s10 = 10.0,
                            s12 = 12.0, s14 = 14.0, s16 = 16.0, s18 = 18.0, s20 = 20.0, s24 = 24.0,
                            s26 = 26.0, s30 = 30.0, s32 = 32.0, s40 = 40.0, s48 = 48.0, s60 = 60.0,
                            s80 = 80.0, s500 = 500.0;
};

// Vertical sizes and gaps.
struct AppHeight {
    // Other numbers are derived from these: the inputs' min-height subtracts two s12 paddings from
    // s63, and BusyButton is 5 px lower than s55.
    static constexpr double s5 = 5.0, s8 = 8.0, s10 = 10.0, s12 = 12.0, s14 = 14.0, s16 = 16.0, s20 = 20.0,
                            s24 = 24.0, s25 = 25.0, s30 = 30.0, s40 = 40.0, s45 = 45.0, s55 = 55.0,
                            s56 = 56.0, s60 = 60.0, s63 = 63.0, s75 = 75.0, s200 = 200.0;
};

// Horizontal sizes and gaps.
struct AppWidth {
    static constexpr double s6 = 6.0, s10 = 10.0, s14 = 14.0, s16 = 16.0, s20 = 20.0, s26 = 26.0, s35 = 35.0,
                            s36 = 36.0, s40 = 40.0, s60 = 60.0, s77 = 77.0, s80 = 80.0, s150 = 150.0,
                            s250 = 250.0;
};

// Corner radii.
struct AppRadius {
    static constexpr double s2 = 2.0, s4 = 4.0, s6 = 6.0, s8 = 8.0, s10 = 10.0, s12 = 12.0, s16 = 16.0,
                            s20 = 20.0, s30 = 30.0, s50 = 50.0, s70 = 70.0;
};
