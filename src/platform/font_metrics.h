#pragma once
// FontMetrics: where text sits below its origin for each font (0 default, 1 triplex, 2 small,
// 3 sans-serif, 4 gothic) at each character size 1-10. The stroked fonts are scaled to meet these
// rows, and button labels are placed by them.

#include <cstdint>

namespace gfx {

// Offsets from the text origin to the top of capitals (m0), the baseline (m2) and the bottom of
// descenders (m3).
struct FontMetric {
  int16_t m0, m2, m3;
};

// clang-format off
inline constexpr FontMetric FontMetrics[5][10] = {
    {{0, 6, 7}, {0, 13, 15}, {0, 20, 23}, {0, 27, 31}, {0, 34, 39},                // default
     {0, 41, 47}, {0, 48, 55}, {0, 55, 63}, {0, 62, 71}, {0, 69, 79}},
    {{6, 18, 22}, {6, 20, 24}, {8, 23, 28}, {10, 31, 38}, {13, 41, 50},            // triplex
     {16, 51, 62}, {20, 62, 76}, {25, 77, 94}, {30, 93, 114}, {40, 124, 152}},
    {{2, 5, 6}, {2, 6, 7}, {2, 6, 7}, {3, 9, 11}, {4, 12, 14},                     // small
     {5, 15, 18}, {6, 13, 22}, {7, 22, 27}, {9, 27, 33}, {12, 36, 44}},
    {{7, 19, 23}, {7, 21, 25}, {9, 24, 29}, {11, 32, 39}, {14, 42, 51},            // sans-serif
     {18, 53, 64}, {22, 64, 78}, {28, 80, 97}, {33, 96, 117}, {74, 158, 186}},
    {{7, 19, 23}, {7, 21, 25}, {9, 24, 29}, {11, 32, 39}, {14, 42, 51},            // gothic
     {18, 53, 64}, {22, 64, 78}, {28, 80, 97}, {33, 96, 117}, {44, 128, 156}},
};
// clang-format on

}  // namespace gfx
