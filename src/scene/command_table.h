/*
 * Describes each script command as constant data, so that code handling scene objects can look up
 * a command's letters, values, limits and help instead of hard-coding them. A kind number goes
 * through command_def to a CommandDef row, whose template gives the letters and value pattern and
 * whose span leads to the FieldDesc list for the editable values. The enum, the table and the
 * field lists are kept in step by hand, so a change to one may need a matching change in the
 * others. The static_asserts stop the build when the row count, the descriptor counts or the
 * sampled letters disagree.
 */
#pragma once
// The 60 command kinds of the script language. A SceneObject's kind is a row index into
// CommandDefTable, so the row order is part of the data model: it is the number stored in every
// object and the order in which the reader tries the rows (the first match wins).

#include <cstdint>
#include <iterator>
#include <span>

// One editable value of a command, as the object editor shows and checks it.
struct FieldDesc {
  const char* label;  // name in the editor and in its range message; null for none
  // This is 0 in every list below except for the Size of font_style, which starts at 1 and so
  // refuses 0.
  uint16_t minimum;   // smallest accepted value, compared unsigned
  // Because the comparison is unsigned, a 16-bit -1 counts as 65535 and fails a limit such as 639.
  uint16_t maximum;   // largest accepted value, compared unsigned (65535: any 16-bit value)
  // Given by hand for each field and not derivable from its position: in arc the angles have 480
  // and 481, while the radius after them has 479.
  int16_t help;       // help topic of the field and of its range message; -1 none
  // Radii, widths and heights have 0 here even where their limit is 639 or 349, because they are
  // sizes and not positions.
  int16_t axis;       // 0 not a coordinate, 1 x coordinate, 2 y coordinate
};

// One row of the table.
struct CommandDef {
  // A view of one of the command_fields arrays, not a copy. The arrays have static storage, so the
  // view stays valid for the whole run. Rows can share an array, as "m" and "X" do.
  std::span<const FieldDesc> fields;  // editable fields in value order; empty when none
  // Case matters in the letters: "C" is the circle and "c" the colour. The pattern may hold more
  // numbers than the editor offers: "Y2#2#2#1#1#" has five, and font_style describes the first
  // three.
  const char* templ;                  // command letters, then the field pattern ("2#", "+2#", "++")
  // Can differ from fields.size(): "g" has 2 here but no descriptors, and the polygon kinds are
  // negative, as their pattern ends in a repeated part. Take the bound from fields when reading
  // descriptors, and test for a negative value before using this as a count.
  int16_t editable;                   // editable field count; 0 none; -3 for the two polygon kinds
  uint8_t has_text;                   // 1 when objects of the kind carry a text
  uint8_t box;                        // 1 when the first four values are two corners X0, Y0, X1, Y1
  uint8_t reserved;                   // 0 in every row
  // Zero for the commands that set an attribute, such as "c" or "S". Example: "L" has 0x13 = 0x10
  // + 0x02 + 0x01, so a line depends on the write mode, the line style and the draw colour.
  uint16_t attribute_mask;            // drawing attributes the kind depends on (attr_* bits)
  // Equals 125 + kind for rows 0 to 54 and 572 + kind for rows 55 to 59: row 54 has 179 and row 55
  // has 627. Because of that jump, read it from the row and do not compute it.
  uint16_t help;                      // help topic of the lister and editor
  // Null for "1N", "1S" and "1t", so test it before printing.
  const char* caption;                // fixed start of the lister's description; null when none
};

// Attribute mask bits.
enum AttributeBit : uint16_t {
  // The bits add up in a row's mask: the bar has 0x0c for fill colour and pattern, the filled oval
  // 0x0f with draw colour and line style as well, and the filled polygon 0x1f with the write mode
  // on top.
  attr_draw_color = 0x01,
  attr_line_style = 0x02,
  attr_fill_color = 0x04,
  attr_fill_pattern = 0x08,
  attr_write_mode = 0x10,
  attr_text_font = 0x20,  // font style and size
  // Only the "1U" row has this bit, in 0x60 together with the text font.
  attr_button_style = 0x40,
};

// Row indexes, in table order.
enum CommandKind : int16_t {
  // The values count up from 0 without gaps. Add a new kind just before command_kind_count and its
  // row at the end of the table: an insertion higher up would renumber the kinds after it, and
  // stored objects would then mean other commands.
  kind_line_home,        // 0 "H"
  kind_erase_eol,        // 1 ">"
  kind_erase_view,       // 2 "E"
  kind_erase_text,       // 3 "e"
  kind_color,            // 4 "c"
  kind_background,       // 5 "b"
  kind_move,             // 6 "m"
  kind_goto,             // 7 "g"
  kind_text,             // 8 "T"
  kind_font_style,       // 9 "Y"
  kind_font_size,        // 10 "y"
  kind_text_window,      // 11 "w"
  kind_viewport,         // 12 "v"
  kind_line,             // 13 "L"
  kind_rectangle,        // 14 "R"
  kind_circle,           // 15 "C"
  kind_arc,              // 16 "A"
  kind_oval,             // 17 "O"
  kind_polygon,          // 18 "P"
  kind_bar,              // 19 "B"
  kind_flood_fill,       // 20 "F"
  kind_write_mode,       // 21 "W"
  kind_filled_oval,      // 22 "o"
  kind_fill_style,       // 23 "S"
  kind_custom_fill,      // 24 "s"
  kind_filled_polygon,   // 25 "p"
  kind_line_style,       // 26 "="
  kind_bar_3d,           // 27 "D"
  kind_pixel,            // 28 "X"
  kind_palette,          // 29 "Q"
  kind_text_at,          // 30 "@"
  kind_animation,        // 31 "1A"
  kind_show_icon_plain,  // 32 "1O"
  kind_icon,             // 33 "1I"
  kind_mouse_area,       // 34 "1M"
  kind_unknown_1n,       // 35 "1N"
  kind_unknown_1s,       // 36 "1S"
  kind_clip_capture,     // 37 "1C"
  kind_clip_paste,       // 38 "1P"
  kind_save_icon,        // 39 "1W"
  kind_kill_fields,      // 40 "1K"
  kind_text_block,       // 41 "1T"
  kind_text_block_end,   // 42 "1E"
  kind_text_block_line,  // 43 "1t"
  kind_reset_windows,    // 44 "*"
  kind_marker,           // 45 "#"
  kind_pencil,           // 46 "x"
  kind_button_style,     // 47 "1B"
  kind_bezier,           // 48 "Z"
  kind_elliptic_arc,     // 49 "V"
  kind_pie_slice,        // 50 "I"
  kind_oval_pie_slice,   // 51 "i"
  kind_button,           // 52 "1U"
  kind_define_variable,  // 53 "1D"
  kind_query_variable,   // 54 "1" ESC
  kind_copy_region,      // 55 "1G"
  kind_local_scene,      // 56 "1R"
  kind_file_query,       // 57 "1F"
  kind_set_one_color,    // 58 "a"
  kind_block_transfer,   // 59 "0" ESC
  // Not a command. Its value, 60, is the number of rows: command_def uses it as the upper bound,
  // and a static_assert compares it with the table's size.
  command_kind_count,
};

// Editable fields of the rows that have them.
namespace command_fields {
// Topic 450 is shared with colour fields in flood_fill, fill_style, custom_fill and button_style,
// so a change to that topic shows up in all of them.
inline constexpr FieldDesc color[] = {{"Color", 0, 15, 450, 0}};
// Serves both "m" and "X", so a change here alters the limits and help topics of both commands.
inline constexpr FieldDesc move[] = {{"X", 0, 639, 451, 1}, {"Y", 0, 349, 452, 2}};
// Font, direction, size is also the parameter order of gfx::settextstyle.
inline constexpr FieldDesc font_style[] = {
    {"Font #", 0, 4, 457, 0}, {"Direction", 0, 1, 458, 0}, {"Size", 1, 10, 459, 0}};
// The corners are character cells, not pixels, hence axis 0 throughout. text_window_pixels
// multiplies them by the cell size: with a cell 8 wide, column 79 ends at pixel 79 x 8 + 8 - 1 =
// 639. The last field is the font index, and 0 to 4 are the values text_window_font takes without
// falling back to font 0.
inline constexpr FieldDesc text_window[] = {{"X0", 0, 91, 460, 0},  {"Y0", 0, 43, 461, 0},
                                            {"X1", 0, 91, 462, 0},  {"Y1", 0, 43, 463, 0},
                                            {"Wrap", 0, 1, 464, 0}, {"Size", 0, 4, 465, 0}};
// The limits equal those of rectangle and bar, but each of the three needs its own list because
// the help topics differ.
inline constexpr FieldDesc line[] = {
    {"X0", 0, 639, 466, 1}, {"Y0", 0, 349, 467, 2}, {"X1", 0, 639, 468, 1}, {"Y1", 0, 349, 469, 2}};
inline constexpr FieldDesc rectangle[] = {
    {"X0", 0, 639, 470, 1}, {"Y0", 0, 349, 471, 2}, {"X1", 0, 639, 472, 1}, {"Y1", 0, 349, 473, 2}};
inline constexpr FieldDesc circle[] = {
    {"Center-X", 0, 639, 474, 1}, {"Center-Y", 0, 349, 475, 2}, {"Radius", 0, 639, 476, 0}};
// The radius comes last, after both angles, so it is value 4 here but value 2 in circle.
inline constexpr FieldDesc arc[] = {{"Center-X", 0, 639, 477, 1},
                                    {"Center-Y", 0, 349, 478, 2},
                                    {"Angle-1", 0, 360, 480, 0},
                                    {"Angle-2", 0, 360, 481, 0},
                                    {"Radius", 0, 639, 479, 0}};
inline constexpr FieldDesc oval[] = {{"Center-X", 0, 639, 482, 1}, {"Center-Y", 0, 349, 483, 2},
                                     {"Angle-1", 0, 360, 484, 0},  {"Angle-2", 0, 360, 485, 0},
                                     {"Radius-X", 0, 639, 486, 0}, {"Radius-Y", 0, 349, 487, 0}};
inline constexpr FieldDesc bar[] = {
    {"X0", 0, 639, 488, 1}, {"Y0", 0, 349, 489, 2}, {"X1", 0, 639, 490, 1}, {"Y1", 0, 349, 491, 2}};
inline constexpr FieldDesc flood_fill[] = {
    {"X", 0, 639, 453, 1}, {"Y", 0, 349, 454, 2}, {"Color", 0, 15, 450, 0}};
inline constexpr FieldDesc write_mode[] = {{"Mode", 0, 1, 492, 0}};
inline constexpr FieldDesc filled_oval[] = {{"Center-X", 0, 639, 493, 1},
                                            {"Center-Y", 0, 349, 494, 2},
                                            {"Radius-X", 0, 639, 495, 0},
                                            {"Radius-Y", 0, 349, 496, 0}};
inline constexpr FieldDesc fill_style[] = {{"Style #", 0, 12, 497, 0}, {"Color", 0, 15, 450, 0}};
// Eight pattern bytes and then the colour, which is therefore value 8. In a BGI fill pattern each
// byte is one row of eight pixels, so 0 to 255 covers every row.
inline constexpr FieldDesc custom_fill[] = {
    {"Pattern 1", 0, 255, 498, 0}, {"Pattern 2", 0, 255, 498, 0}, {"Pattern 3", 0, 255, 498, 0},
    {"Pattern 4", 0, 255, 498, 0}, {"Pattern 5", 0, 255, 498, 0}, {"Pattern 6", 0, 255, 498, 0},
    {"Pattern 7", 0, 255, 498, 0}, {"Pattern 8", 0, 255, 498, 0}, {"Color", 0, 15, 450, 0}};
// Pattern is a 16-bit mask, so the whole range is allowed. In the BGI line styles it counts only
// with style 4, the user-defined one, as in DrawTextWindowFrame's setlinestyle(4, 0xCCCC, 1).
inline constexpr FieldDesc line_style[] = {
    {"Style #", 0, 4, 499, 0}, {"Pattern", 0, 65535, 500, 0}, {"Thickness", 0, 3, 501, 0}};
// The labels count from 1 and the values from 0, so "Color #16" is value 15.
inline constexpr FieldDesc palette[] = {
    {"Color #1", 0, 63, 502, 0},  {"Color #2", 0, 63, 502, 0},  {"Color #3", 0, 63, 502, 0},
    {"Color #4", 0, 63, 502, 0},  {"Color #5", 0, 63, 502, 0},  {"Color #6", 0, 63, 502, 0},
    {"Color #7", 0, 63, 502, 0},  {"Color #8", 0, 63, 502, 0},  {"Color #9", 0, 63, 502, 0},
    {"Color #10", 0, 63, 502, 0}, {"Color #11", 0, 63, 502, 0}, {"Color #12", 0, 63, 502, 0},
    {"Color #13", 0, 63, 502, 0}, {"Color #14", 0, 63, 502, 0}, {"Color #15", 0, 63, 502, 0},
    {"Color #16", 0, 63, 502, 0}};
inline constexpr FieldDesc text_at[] = {{"X", 0, 639, 455, 1}, {"Y", 0, 349, 456, 2}};
// These are the first four of the six numbers in the pattern. The remaining two have no
// descriptor, and the text after them is marked by has_text.
inline constexpr FieldDesc icon[] = {{"X", 0, 639, 503, 1},
                                     {"Y", 0, 349, 504, 2},
                                     {"Mode", 0, 4, 505, 0},
                                     {"Clipboard?", 0, 1, 506, 0}};
inline constexpr FieldDesc mouse_area[] = {
    {"Region #", 0, 127, 507, 0}, {"X0", 0, 639, 508, 1}, {"Y0", 0, 349, 509, 2},
    {"X1", 0, 639, 510, 1},       {"Y1", 0, 349, 511, 2}, {"Clickable?", 0, 1, 512, 0},
    {"Reset Win?", 0, 1, 513, 0}};
// The fifth entry has no label and allows only 0. It stands for the last number of the pattern and
// brings the list to the row's count of 5, so code that shows labels has to test for null.
inline constexpr FieldDesc clip_capture[] = {{"X0", 0, 639, 514, 1},
                                             {"Y0", 0, 349, 515, 2},
                                             {"X1", 0, 639, 516, 1},
                                             {"Y1", 0, 349, 517, 2},
                                             {nullptr, 0, 0, 0, 0}};
inline constexpr FieldDesc clip_paste[] = {
    {"X", 0, 639, 518, 1}, {"Y", 0, 349, 519, 2}, {"Mode", 0, 4, 520, 0}};
// Covers the four corner values. The pattern's last two numbers have no descriptor and are not
// offered for editing.
inline constexpr FieldDesc text_block[] = {
    {"X0", 0, 639, 521, 1}, {"Y0", 0, 349, 522, 2}, {"X1", 0, 639, 523, 1}, {"Y1", 0, 349, 524, 2}};
// DrawTextBlockLine takes anything but 0 as justified, so 0 and 1 cover both cases.
inline constexpr FieldDesc text_block_line[] = {{"Justify?", 0, 1, 525, 0}};
// Flags accepts any 16-bit value, while Flags #2 stops at 31, the largest five-bit number.
// Highlight and Corners have help -1, so test for that before opening a topic.
inline constexpr FieldDesc button_style[] = {
    {"Width", 0, 639, 526, 0},   {"Height", 0, 349, 527, 0},     {"Orientation", 0, 4, 528, 0},
    {"Flags", 0, 65535, 529, 0}, {"Bevel Size", 0, 100, 530, 0}, {"Foreground", 0, 15, 450, 0},
    {"Shadow", 0, 15, 450, 0},   {"Bright", 0, 15, 450, 0},      {"Dark", 0, 15, 450, 0},
    {"Surface", 0, 15, 450, 0},  {"Group #", 0, 35, 531, 0},     {"Flags #2", 0, 31, 532, 0},
    {"Highlight", 0, 15, -1, 0}, {"Corners", 0, 15, -1, 0}};
// The curve's end points are the first and last pairs, with the two adjusters between them: the
// far end is values 6 and 7, not 2 and 3.
inline constexpr FieldDesc bezier[] = {
    {"Base Point X1", 0, 639, 533, 1}, {"Base Point Y1", 0, 349, 534, 2},
    {"Adjuster X1", 0, 639, 535, 1},   {"Adjuster Y1", 0, 349, 536, 2},
    {"Adjuster X2", 0, 639, 537, 1},   {"Adjuster Y2", 0, 349, 538, 2},
    {"Base Point X2", 0, 639, 539, 1}, {"Base Point Y2", 0, 349, 540, 2},
    {"Segments", 0, 999, 541, 0}};
// Has the value order of oval and oval_pie_slice: centre, two angles, two radii. The lists differ
// only in label spelling and help topics, so a new limit usually belongs in all three.
inline constexpr FieldDesc elliptic_arc[] = {
    {"Center-X", 0, 639, 542, 1}, {"Center-Y", 0, 349, 543, 2}, {"Angle 1", 0, 360, 544, 0},
    {"Angle 2", 0, 360, 545, 0},  {"Radius-X", 0, 639, 546, 0}, {"Radius-Y", 0, 349, 547, 0}};
inline constexpr FieldDesc pie_slice[] = {{"Center-X", 0, 639, 548, 1},
                                          {"Center-Y", 0, 349, 549, 2},
                                          {"Angle 1", 0, 360, 550, 0},
                                          {"Angle 2", 0, 360, 551, 0},
                                          {"Radius", 0, 639, 552, 0}};
inline constexpr FieldDesc oval_pie_slice[] = {
    {"Center-X", 0, 639, 553, 1}, {"Center-Y", 0, 349, 554, 2}, {"Angle 1", 0, 360, 555, 0},
    {"Angle 2", 0, 360, 556, 0},  {"Radius-X", 0, 639, 557, 0}, {"Radius-Y", 0, 349, 558, 0}};
// Describes six of the pattern's seven numbers. The seventh is not editable, and the button's text
// is not a field.
inline constexpr FieldDesc button[] = {{"X0", 0, 639, 559, 1},     {"Y0", 0, 349, 560, 2},
                                       {"X1", 0, 639, 561, 1},     {"Y1", 0, 349, 562, 2},
                                       {"Hotkey", 0, 255, 563, 0}, {"Flags", 0, 3, 564, 0}};
inline constexpr FieldDesc define_variable[] = {{"Flags", 0, 7, 565, 0}};
inline constexpr FieldDesc query_variable[] = {{"Modes", 0, 2, 853, 0}};
// Reserved runs from 0 to 0, so zero is the only value that passes. None of the six fields has a
// help topic.
inline constexpr FieldDesc copy_region[] = {{"X0", 0, 639, -1, 1},     {"Y0", 0, 349, -1, 2},
                                            {"X1", 0, 639, -1, 1},     {"Y1", 0, 349, -1, 2},
                                            {"Reserved", 0, 0, -1, 0}, {"Dest Y", 0, 349, -1, 0}};
inline constexpr FieldDesc file_query[] = {{"Mode", 0, 5, -1, 0}};
// The colour number counts from 0 here, unlike the labels of palette, which count from 1.
inline constexpr FieldDesc set_one_color[] = {{"Color #", 0, 15, -1, 0},
                                              {"Palette #", 0, 63, -1, 0}};
// The pattern goes on with a third number and a text, neither of which has a descriptor.
inline constexpr FieldDesc block_transfer[] = {{"Protocol #", 0, 7, -1, 0},
                                               {"Process Mode", 0, 5, -1, 0}};
}  // namespace command_fields

// The table, indexed by CommandKind. Columns: fields, template, editable, text, box, reserved,
// attribute mask, help topic, caption. "\x1b" is the ESC second letter of rows 54 and 59.
// clang-format off
inline constexpr CommandDef CommandDefTable[] = {
  {{},                              "H",                   0, 0, 0, 0, 0x00, 125, "Line home"},    // 0
  {{},                              ">",                   0, 0, 0, 0, 0x00, 126, "Erase EOL"},    // 1
  {{},                              "E",                   0, 0, 0, 0, 0x00, 127, "Erase view"},   // 2
  {{},                              "e",                   0, 0, 0, 0, 0x00, 128, "Erase text"},   // 3
  {command_fields::color,           "c2#",                 1, 0, 0, 0, 0x00, 129, "Set COLOR"},    // 4
  {{},                              "b2#",                 0, 0, 0, 0, 0x00, 130, "Set BACKGND"},  // 5
  {command_fields::move,            "m2#2#",               2, 0, 0, 0, 0x00, 131, "Move Posit."},  // 6
  {{},                              "g2#2#",               2, 0, 0, 0, 0x00, 132, "Goto (X,Y)"},   // 7
  {{},                              "T++",                 0, 1, 0, 0, 0x31, 133, "Text"},         // 8
  {command_fields::font_style,      "Y2#2#2#1#1#",         3, 0, 0, 0, 0x00, 134, "Font Style"},   // 9
  {{},                              "y2#2#2#2#",           0, 0, 0, 0, 0x00, 135, "Font Size"},    // 10
  {command_fields::text_window,     "w2#2#2#2#1#1#",       6, 0, 0, 0, 0x00, 136, "Text Window"},  // 11
  {{},                              "v2#2#2#2#",           0, 0, 0, 0, 0x00, 137, "Viewport"},     // 12
  {command_fields::line,            "L2#2#2#2#",           4, 0, 0, 0, 0x13, 138, "Draw Line"},    // 13
  {command_fields::rectangle,       "R2#2#2#2#",           4, 0, 1, 0, 0x13, 139, "Draw Rect."},   // 14
  {command_fields::circle,          "C2#2#2#",             3, 0, 0, 0, 0x03, 140, "Draw Circle"},  // 15
  {command_fields::arc,             "A2#2#2#2#2#",         5, 0, 0, 0, 0x03, 141, "Draw Arc"},     // 16
  {command_fields::oval,            "O2#2#2#2#2#2#",       6, 0, 0, 0, 0x03, 142, "Draw Oval"},    // 17
  {{},                              "P2#2#2#+2#",         -3, 0, 0, 0, 0x13, 143, "Draw poly"},    // 18
  {command_fields::bar,             "B2#2#2#2#",           4, 0, 1, 0, 0x0c, 144, "Draw bar"},     // 19
  {command_fields::flood_fill,      "F2#2#2#",             3, 0, 0, 0, 0x0c, 145, "Fill region"},  // 20
  {command_fields::write_mode,      "W1#",                 1, 0, 0, 0, 0x00, 146, "Draw mode"},    // 21
  {command_fields::filled_oval,     "o2#2#2#2#",           4, 0, 0, 0, 0x0f, 147, "Draw f-oval"},  // 22
  {command_fields::fill_style,      "S2#2#",               2, 0, 0, 0, 0x00, 148, "Fill style"},   // 23
  {command_fields::custom_fill,     "s2#2#2#2#2#2#2#2#2#", 9, 0, 0, 0, 0x00, 149, "Custom fill"},  // 24
  {{},                              "p2#2#2#+2#",         -3, 0, 0, 0, 0x1f, 150, "Draw f-poly"},  // 25
  {command_fields::line_style,      "=2#4#2#",             3, 0, 0, 0, 0x00, 151, "Line Style"},   // 26
  {{},                              "D2#2#2#2#2#2#",       0, 0, 0, 0, 0x00, 152, "Draw 3D Bar"},  // 27
  {command_fields::move,            "X2#2#",               2, 0, 0, 0, 0x01, 153, "Draw Pixel"},   // 28
  {command_fields::palette,         "Q2#2#2#2#2#2#2#2#2#2#2#2#2#2#2#2#",
                                                          16, 0, 0, 0, 0x00, 154, "Set Palette"},  // 29
  {command_fields::text_at,         "@2#2#++",             2, 1, 0, 0, 0x31, 155, "Text (X,Y)"},   // 30
  {{},                              "1A2#2#2#2#2#2#2#",    0, 0, 0, 0, 0x00, 156, "Animation"},    // 31
  {{},                              "1O2#2#2#2#",          0, 0, 0, 0, 0x00, 157, "Show icon"},    // 32
  {command_fields::icon,            "1I2#2#2#1#1#1#++",    4, 1, 0, 0, 0x00, 158, "Show Icon"},    // 33
  {command_fields::mouse_area,      "1M2#2#2#2#2#1#1#4#1#++",
                                                           7, 1, 1, 0, 0x00, 159, "Mouse area"},   // 34
  {{},                              "1N2#2#5#5#+5#",       0, 0, 0, 0, 0x00, 160, nullptr},        // 35
  {{},                              "1S4#4#",              0, 0, 0, 0, 0x00, 161, nullptr},        // 36
  {command_fields::clip_capture,    "1C2#2#2#2#1#",        5, 0, 1, 0, 0x00, 162, "Img->CLIP"},    // 37
  {command_fields::clip_paste,      "1P2#2#2#1#",          3, 0, 0, 0, 0x00, 163, "Img<-CLIP"},    // 38
  {{},                              "1W1#++",              0, 1, 0, 0, 0x00, 164, "Save Icon"},    // 39
  {{},                              "1K",                  0, 0, 0, 0, 0x00, 165, "Mouse Field: KILL ALL FIELDS"},         // 40
  {command_fields::text_block,      "1T2#2#2#2#1#1#",      4, 0, 1, 0, 0x00, 166, "Text Region"},  // 41
  {{},                              "1E",                  0, 0, 0, 0, 0x00, 167, "End Text Region"},                      // 42
  {command_fields::text_block_line, "1t1#++",              1, 1, 0, 0, 0x31, 168, nullptr},        // 43
  {{},                              "*",                   0, 0, 0, 0, 0x00, 169, "Windows    : RESET WINDOW BOUNDARIES"}, // 44
  {{},                              "#",                   0, 0, 0, 0, 0x00, 170, "Begin VGX  : PLACE MARKER"},            // 45
  {{},                              "x",                   0, 0, 0, 0, 0x00, 171, "Pencil Draw"},  // 46
  {command_fields::button_style,    "1B2#2#2#4#2#2#2#2#2#2#2#2#2#2#2#2#2#",
                                                          14, 0, 0, 0, 0x00, 172, "Button Mode: Custom Button Style"},     // 47
  {command_fields::bezier,          "Z2#2#2#2#2#2#2#2#2#", 9, 0, 0, 0, 0x13, 173, "Bez. Curve"},   // 48
  {command_fields::elliptic_arc,    "V2#2#2#2#2#2#",       6, 0, 0, 0, 0x03, 174, "Ellipt. Arc"},  // 49
  {command_fields::pie_slice,       "I2#2#2#2#2#",         5, 0, 0, 0, 0x0f, 175, "Pie Slice"},    // 50
  {command_fields::oval_pie_slice,  "i2#2#2#2#2#2#",       6, 0, 0, 0, 0x0f, 176, "Oval Pie Sl"},  // 51
  {command_fields::button,          "1U2#2#2#2#2#1#1#++",  6, 1, 0, 0, 0x60, 177, "Draw Button"},  // 52
  {command_fields::define_variable, "1D3#2#++",            1, 1, 0, 0, 0x00, 178, "Define Var."},  // 53
  {command_fields::query_variable,  "1\x1b" "1#3#++",      1, 1, 0, 0, 0x00, 179, "Query Var."},   // 54
  {command_fields::copy_region,     "1G2#2#2#2#2#2#",      6, 0, 0, 0, 0x00, 627, "Copy region"},  // 55
  {{},                              "1R2#2#2#2#++",        0, 1, 0, 0, 0x00, 628, "Local Scene"},  // 56
  {command_fields::file_query,      "1F2#4#++",            1, 0, 0, 0, 0x00, 629, "File Query"},   // 57
  {command_fields::set_one_color,   "a2#2#",               2, 0, 0, 0, 0x00, 630, "Set 1 Color"},  // 58
  {command_fields::block_transfer,  "0\x1b" "2#2#4#++",    2, 1, 0, 0, 0x00, 631, "Block Xfer"},   // 59
};
// clang-format on

static_assert(std::size(CommandDefTable) == command_kind_count);

// The row of kind, or null when kind is outside 0-59.
constexpr const CommandDef* command_def(int kind) {
  // The parameter is an int so that a number from outside the enum, such as -1 or 60, can be
  // refused before it is used as an index. Callers have to test for null.
  if (kind < 0 || kind >= command_kind_count) return nullptr;
  // Points into the table itself, which has static storage: the pointer stays valid for the whole
  // run and is not to be freed.
  return &CommandDefTable[kind];
}

// Number of command letters of a template: 2 when it starts with a digit (the command level).
constexpr int template_letter_count(const char* templ) {
  // The field pattern starts this many characters into the template: "c2#" gives 1 and "1K" gives
  // 2. Only the first character is examined, so digits in the pattern do not count. templ must not
  // be null.
  return (templ[0] >= '0' && templ[0] <= '9') ? 2 : 1;
}

namespace command_table_checks {
// Each row with a descriptor list has exactly `editable` descriptors; rows without one have a
// count of 0, -3 (polygons) or, for "g", 2 with nothing to edit.
consteval bool descriptors_match_counts() {
  for (const CommandDef& row : CommandDefTable) {
    // Compares with editable and not with the numbers in the template, which can be more: "Y" has
    // five there but 3 in both places compared here. The cast keeps the comparison signed, as
    // editable can be negative.
    if (!row.fields.empty() && static_cast<int>(row.fields.size()) != row.editable) return false;
    // Lets counts of 0 and below through and makes the one exception for "g". Another row with a
    // positive count and no descriptors would stop the build.
    if (row.fields.empty() && row.editable > 0 && row.templ[0] != 'g') return false;
    if (row.reserved != 0) return false;
  }
  return true;
}
// Evaluated by the compiler, so it costs nothing at run time.
static_assert(descriptors_match_counts());

// The enum names the rows it was written for.
consteval bool letters_are(CommandKind kind, char c1, char c2) {
  // For a one-letter command c2 is not looked at, because t[1] is then the start of the pattern or
  // the end of the string; the calls below pass 0 for it.
  const char* t = CommandDefTable[kind].templ;
  return t[0] == c1 && (template_letter_count(t) == 1 || t[1] == c2);
}
// The checks sample rows from 4 to 59, so a block of shifted rows is likely to hit one. Two
// swapped rows that are not named here still pass; add a check for any row you move.
static_assert(letters_are(kind_color, 'c', 0) && letters_are(kind_text, 'T', 0));
static_assert(letters_are(kind_line_style, '=', 0) && letters_are(kind_text_at, '@', 0));
static_assert(letters_are(kind_mouse_area, '1', 'M') &&
              letters_are(kind_text_block_line, '1', 't'));
static_assert(letters_are(kind_button_style, '1', 'B') && letters_are(kind_button, '1', 'U'));
// 27 is the ESC character. The table writes these two templates in two pieces because a hex escape
// takes in every hex digit that follows: in one piece, "\x1b1#" would be read as the single code
// 1b1 and then "#".
static_assert(letters_are(kind_query_variable, '1', 27) &&
              letters_are(kind_block_transfer, '0', 27));
static_assert(letters_are(kind_set_one_color, 'a', 0) && letters_are(kind_marker, '#', 0));
}  // namespace command_table_checks
