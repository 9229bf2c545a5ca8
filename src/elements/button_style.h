#pragma once
// Button styles ("1B") and the drawing of one button ("1U"): face, effects, label, Autoclip
// and the button's mouse region.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font_metrics.h"

struct SceneObject;

// The current button style: the first fourteen values of the last "1B". 50 bytes; everything
// after the fourteenth value is zero.
struct ButtonStyle {
  int16_t width;        // fixed width of plain buttons; 0 sizes by dragging
  int16_t height;       // fixed height of plain buttons; 0 sizes by dragging
  int16_t orientation;  // label position: 0 top, 1 left, 2 centre, 3 right, 4 bottom
  uint16_t flags;       // ButtonFlags bits (k_bs_*)
  int16_t bevel_size;   // bevel thickness in pixels
  int16_t foreground;   // label colour
  int16_t shadow;       // drop shadow of label and underline
  int16_t bright;       // light colour of bevel and chisel
  int16_t dark;         // dark colour of bevel and chisel
  int16_t surface;      // fill colour of plain buttons
  int16_t group;        // group number stored with the region
  int16_t flags2;       // ButtonFlags2 bits (k_bs2_*)
  int16_t highlight;    // hot key letter and underline
  int16_t corners;      // bevel mitres and sunken-edge corners
  int16_t reserved[11];
};
static_assert(sizeof(ButtonStyle) == 50);

inline constexpr int k_button_style_values = 14;  // values of a "1B" copied into the record
inline constexpr int k_button_style_count = 17;   // values of a "1B" object

// ButtonFlags.
inline constexpr uint16_t k_bs_clipboard = 0x0001;
inline constexpr uint16_t k_bs_invert = 0x0002;
inline constexpr uint16_t k_bs_reset = 0x0004;
inline constexpr uint16_t k_bs_chisel = 0x0008;
inline constexpr uint16_t k_bs_recess = 0x0010;
inline constexpr uint16_t k_bs_dropshadow = 0x0020;
inline constexpr uint16_t k_bs_autoclip = 0x0040;
inline constexpr uint16_t k_bs_user_icon = 0x0080;
inline constexpr uint16_t k_bs_plain = 0x0100;
inline constexpr uint16_t k_bs_bevel = 0x0200;
inline constexpr uint16_t k_bs_mouse_area = 0x0400;
inline constexpr uint16_t k_bs_underline = 0x0800;
inline constexpr uint16_t k_bs_hot_icon = 0x1000;
inline constexpr uint16_t k_bs_adj_text = 0x2000;
inline constexpr uint16_t k_bs_radio_group = 0x4000;
inline constexpr uint16_t k_bs_sunken = 0x8000;
// What an Autoclip style keeps once its first button has been captured.
inline constexpr uint16_t k_bs_autoclip_keep = 0x7C37;

// ButtonFlags2.
inline constexpr int16_t k_bs2_check_box = 0x01;
inline constexpr int16_t k_bs2_highlight = 0x02;
inline constexpr int16_t k_bs2_explode = 0x04;
inline constexpr int16_t k_bs2_left_justify = 0x08;
inline constexpr int16_t k_bs2_right_justify = 0x10;

// The built-in style (start-up, the designer's DEFAULT, the Button tool with no style yet):
// Plain and Bevel, bevel 3, white label on grey.
inline constexpr ButtonStyle k_default_button_style = {
    0, 0, 2, k_bs_plain | k_bs_bevel, 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, {}};

extern ButtonStyle button_style;
// Whether a button style is in force: cleared at start and by every replay, set by "1B".
extern int button_style_defined;

// FontMetrics of a font 0-4 at a size 1-10; values outside use the nearest one.
const gfx::FontMetric& font_metric(int font, int size);

// 1 when the character reaches below the baseline (DescenderChars).
int is_descender(unsigned char c);
int has_descender(std::string_view text);

// The three parts of a ButtonText "icon<>label<>command".
struct ButtonText {
  std::string icon;
  std::string label;
  std::string command;
};
ButtonText split_button_text(const char* text);

// Chisel insets (dx, dy) for a face h pixels high.
struct ChiselInset {
  int dx, dy;
};
ChiselInset chisel_inset(int h);

// Replay of a "1B" with 17 values: clears the record, copies the first fourteen values, marks
// the style defined.
void ReplayButtonStyle(const SceneObject& object);

// Appends a "1B" carrying the record and three zeros; marks the style defined. 1, or 0 when
// the scene could not take it.
int AppendButtonStyle();

// Draws the "1U" button of object (values and text of it) under the current style, registers
// its region and applies Autoclip. replaying is 1 when the renderer calls it. A found icon
// rewrites the object's text to the path found.
void DrawButton(SceneObject* object, const int16_t* values, const char* text, int replaying);
