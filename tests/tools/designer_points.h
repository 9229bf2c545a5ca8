#pragma once
// Where a test clicks the button designer's controls: screen points inside each control. The
// dialog's window stands at (15, 12), 610 x 300; controls are placed from its corner, the push
// buttons 36 rows above its last row.

namespace designer_points {

struct Point {
  int x, y;
};

inline constexpr int k_wx = 15, k_wy = 12, k_button_row = 12 + 299 - 36;

// A check box or type radio (17 x 17) at (cx, cy) of the window.
constexpr Point box(int cx, int cy) { return {k_wx + cx + 8, k_wy + cy + 8}; }
// An orientation image (65 x 22).
constexpr Point orientation(int cx, int cy) { return {k_wx + cx + 30, k_wy + cy + 10}; }
// A colour button (21 x 17).
constexpr Point colour_button(int cx, int cy) { return {k_wx + cx + 10, k_wy + cy + 8}; }
// A number entry.
constexpr Point entry(int cx, int cy) { return {k_wx + cx + 10, k_wy + cy + 10}; }
constexpr Point push(int cx) { return {k_wx + cx + 20, k_button_row + 10}; }

inline constexpr Point ok = push(40), cancel = push(155), load = push(265), save = push(375),
                       defaults = push(485);
inline constexpr Point top = orientation(339, 42), left = orientation(274, 62),
                       centre = orientation(339, 62), right = orientation(404, 62),
                       bottom = orientation(339, 85);
inline constexpr Point user_icon = box(105, 42), clipboard = box(105, 62), plain = box(105, 82);
inline constexpr Point mouse_area = box(105, 127), invert = box(105, 147), reset = box(105, 167),
                       underline = box(105, 187), highlight = box(105, 207),
                       explode = box(105, 227);
inline constexpr Point chisel = box(207, 167), recess = box(207, 187), sunken = box(207, 207),
                       bevel = box(207, 227);
inline constexpr Point adj_text = box(329, 132), left_justify = box(329, 152),
                       right_justify = box(329, 172), dropshadow = box(447, 132);
inline constexpr Point radio_group = box(567, 70), check_box = box(567, 90),
                       hot_icon = box(567, 132), autoclip = box(567, 152);
inline constexpr Point bright = colour_button(207, 42), dark = colour_button(207, 62),
                       surface = colour_button(207, 82), key = colour_button(207, 102),
                       corners = colour_button(207, 122), foreground = colour_button(447, 152),
                       background = colour_button(447, 172);
inline constexpr Point size = entry(278, 225), width = entry(400, 225), height = entry(520, 225),
                       group = entry(545, 45);

}  // namespace designer_points
