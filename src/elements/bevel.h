#pragma once
// Bevels: the raised or sunken edge drawn around a rectangle by buttons and dialogs.

// Four solid trapezoids around (x1, y1)-(x2, y2), their inner edge inset pixels outside the
// rectangle and tx (left, right) or ty (top, bottom) pixels thick: top and left in light,
// bottom and right in dark; then four mitre lines joining outer and inner corners. Draws
// solid lines in COPY and leaves the colour at mitre.
void draw_bevel(int x1, int y1, int x2, int y2, int tx, int ty, int light, int dark, int mitre,
                int inset);
