/*
 * Draws scripted push buttons, keeps the style they share, and turns each clickable one into a
 * mouse region. A style reaches button_style from a scene object on replay, or goes from it into a
 * new scene object; either way drawing is then allowed. One draw splits the button's text, paints
 * a face, adds the edge effects from the inside out, captures the image if asked, then places the
 * label and registers the region. Each step works on the rectangle the step before it left, so
 * their order matters. A draw can itself change the shared style and clipboard, so a button's look
 * may depend on the buttons drawn before it.
 */
#include "elements/button_style.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elements/bevel.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "images/icon_file.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "util/utility.h"

// Not constant between style commands: an autoclip button rewrites the flags at the end of its
// draw.
ButtonStyle button_style;
// Stays 0 until a style is replayed or appended; DrawButton refuses to draw while it is 0.
int button_style_defined = 0;

namespace {

// Indexed by character code 0-255, so a plain char must be cast to unsigned char before the
// lookup, or codes from 0x80 up could give a negative index.
consteval std::array<bool, 256> make_descender_chars() {
  std::array<bool, 256> t{};
  for (unsigned char c : {'Q', 'g', 'j', 'p', 'q', 'y'}) t[c] = true;
  for (int c : {0x80, 0x87, 0x98, 0x9F, 0xAB, 0xAC, 0xE6, 0xF4}) t[size_t(c)] = true;
  for (int c = 0xB0; c <= 0xDF; ++c) t[size_t(c)] = true;
  return t;
}
constexpr std::array<bool, 256> k_descender_chars = make_descender_chars();

// Chisel insets by face height: the first row whose limit exceeds the height applies.
struct ChiselRow {
  int below;
  ChiselInset inset;
};
// The limits must stay in ascending order, because chisel_inset takes the first row that fits.
constexpr ChiselRow k_chisel_rows[] = {
    {12, {1, 1}},  {25, {3, 2}},  {40, {4, 3}},   {75, {6, 5}},
    {150, {7, 5}}, {200, {8, 6}}, {250, {10, 7}}, {300, {11, 8}},
};
constexpr ChiselInset k_chisel_largest = {13, 9};

// The rectangle and sizes a button is built in, as the drawing steps change them.
struct ButtonBox {
  // Edges are inclusive, so width is right - left + 1 once draw_face has run. The bevel step keeps
  // this true; the recess step moves only the edges and leaves width and height at the region's
  // size.
  int left, top, right, bottom;
  int width, height;
};

// A style colour, complemented for a pre-selected button.
int primed(int colour, int sel) { return sel ? 15 - colour : colour; }

// The text goes through "%s" so that a percent sign in it is not taken as a format.
void report(int topic, const char* text, const std::string& detail = {}) {
  platform::beep_short();
  platform::msg_box_detail(detail.c_str(), topic, "%s", text);
}

// Finds and reads the face image of an icon button. Returns 1 with the image and whether it is
// the hot image, or 0 when the button cannot be drawn (reported or boxed as not available).
int load_icon_face(SceneObject* object, const int16_t* values, const ButtonText& parts, int sel,
                   std::vector<uint8_t>& image, int* hot) {
  *hot = 0;
  if (parts.icon.empty()) {
    report(-1, "No Icon Filename to use for Button");
    return 0;
  }
  // Upper case here lets the search for ".ICN" below match however the script spelled the name.
  std::string name = add_default_ext(upper_case(parts.icon), ".ICN");
  // On DOS and Windows a name such as CON opens a device instead of a file, so it is refused
  // before any open.
  if (is_device_name(name.c_str())) {
    report(-1, "Invalid filename for Icon Button", name + ": a DOS device name");
    return 0;
  }
  FILE* f = nullptr;
  const size_t icn = name.find(".ICN");
  if (icn != std::string::npos && (button_style.flags & k_bs_hot_icon) && sel) {
    std::string hot_name = name;
    hot_name.replace(icn, 4, ".HIC");
    int from_dirs = 0;
    f = icon_open(hot_name, &from_dirs);
    if (f)
      *hot = 1;
    else
      name = "ICONS\\" + name;
  }
  if (!f) {
    int from_dirs = 0;
    f = icon_open(name, &from_dirs);
    if (!f) {
      DrawNotAvailable(values[0], values[1], "Button Icon", parts.icon.c_str());
      return 0;
    }
    // When the lookup sets from_dirs, the object's text is rebuilt with the name that was opened,
    // extension included. The label and command come from parts, which holds its own copies.
    if (from_dirs) replace_object_text(*object, name + "<>" + parts.label + "<>" + parts.command);
  }
  const long length = icon_file_length(f);
  // The length is checked before icon_read runs, and the file is closed on either outcome.
  // draw_face indexes the first four bytes of image unchecked, so a result of 1 has to mean a
  // filled buffer.
  const int ok = length >= k_icon_min_length && length <= 32000 && icon_read(f, length, image);
  std::fclose(f);
  return ok;
}

// Face step: draws the clipboard, icon or plain face. Returns 0 when nothing can be drawn.
int draw_face(SceneObject* object, const int16_t* values, const ButtonText& parts, int sel,
              ButtonBox& b) {
  b.left = values[0];
  b.top = values[1];
  const uint16_t flags = button_style.flags;
  // The face kinds are tested in order: clipboard wins over icon, and icon over plain.
  if (flags & k_bs_clipboard) {
    if (!clipboard.buffer) {
      report(-1, "No Clipboard to use for Button");
      return 0;
    }
    b.width = clipboard_width();
    b.height = clipboard_height();
    // Operation 4 draws the image inverted, which is how a selected button shows without a picture
    // of its own.
    gfx::putimage(b.left, b.top, clipboard.buffer, sel ? 4 : 0);
  } else if (flags & k_bs_user_icon) {
    std::vector<uint8_t> image;
    int hot = 0;
    if (!load_icon_face(object, values, parts, sel, image, &hot)) return 0;
    // The image starts with width - 1 and height - 1 as little-endian words: bytes 3F 00 give 63 +
    // 1 = 64 pixels.
    b.width = (image[0] | (image[1] << 8)) + 1;
    b.height = (image[2] | (image[3] << 8)) + 1;
    // A hot image already shows the selected look, so it is copied without inversion.
    gfx::putimage(b.left, b.top, image.data(), sel && !hot ? 4 : 0);
  } else if (flags & k_bs_plain) {
    gfx::setfillstyle(1, primed(button_style.surface, sel));
    if (button_style.width > 0 && button_style.height > 0) {
      b.width = button_style.width;
      b.height = button_style.height;
    } else {
      // The difference is used without adding 1: corners at x 10 and 50 give a width of 40,
      // covering columns 10 to 49.
      b.width = std::abs(values[2] - values[0]);
      b.height = std::abs(values[3] - values[1]);
    }
    gfx::bar(b.left, b.top, b.left + b.width - 1, b.top + b.height - 1);
  } else {
    return 0;
  }
  b.right = b.left + b.width - 1;
  b.bottom = b.top + b.height - 1;
  return 1;
}

// Two rectangles one pixel apart make the groove; the bright one is drawn second and wins where
// they cross. For a face 24 pixels high the inset is 3 by 2, so the dark one starts at left + 3,
// top + 2 and the bright one at left + 4, top + 3.
void draw_chisel(const ButtonBox& b, int sel) {
  const ChiselInset in = chisel_inset(std::abs(b.bottom - b.top) + 1);
  gfx::setcolor(primed(button_style.dark, sel));
  gfx::rectangle(b.left + in.dx, b.top + in.dy, b.right - in.dx - 1, b.bottom - in.dy - 1);
  gfx::setcolor(primed(button_style.bright, sel));
  gfx::rectangle(b.left + in.dx + 1, b.top + in.dy + 1, b.right - in.dx, b.bottom - in.dy);
}

// Painted on the outermost pixels of the face, so the button does not grow. The lines stop one
// pixel short of each corner, which leaves the corners to their own colour.
void draw_sunken_edge(const ButtonBox& b, int sel) {
  gfx::setcolor(primed(button_style.dark, sel));
  gfx::line(b.left + 1, b.top, b.right - 1, b.top);
  gfx::line(b.left, b.top + 1, b.left, b.bottom - 1);
  gfx::setcolor(primed(button_style.bright, sel));
  gfx::line(b.right, b.top + 1, b.right, b.bottom - 1);
  gfx::line(b.left + 1, b.bottom, b.right - 1, b.bottom);
  const int corner = primed(button_style.corners, sel);
  gfx::putpixel(b.left, b.top, corner);
  gfx::putpixel(b.right, b.top, corner);
  gfx::putpixel(b.left, b.bottom, corner);
  gfx::putpixel(b.right, b.bottom, corner);
}

// Must run before the label is drawn, or later buttons copied from the clipboard would carry this
// button's text.
void autoclip_capture(const ButtonBox& region) {
  const uint32_t size = gfx::imagesize(region.left, region.top, region.right, region.bottom);
  // imagesize returns 0xFFFF when the image is too big to be measured, so this value is not a real
  // size.
  if (size == 0xFFFF) {
    report(-1, "Button Image Area too large to put on Clip Board");
    return;
  }
  // A buffer that is already large enough is reused; only a missing or smaller one is reserved
  // again.
  if ((clipboard.capacity == 0 || clipboard.capacity < size) && !clipboard_reserve(size)) {
    report(-1, "Insufficient Memory to re-allocate Button Auto-Clipboard");
    return;
  }
  gfx::getimage(region.left, region.top, region.right, region.bottom, clipboard.buffer);
}

int text_width(const std::string& s) { return gfx::textwidth(s.c_str()); }

// Label step: placement by orientation and justification, shadow, hot key and underline.
void draw_label(const ButtonText& parts, const int16_t* values, int sel, const ButtonBox& b,
                int face_left, int face_width) {
  const std::string& label = parts.label;
  const uint16_t flags = button_style.flags;
  const int flags2 = button_style.flags2;
  const int font = drawing_state.font, size = drawing_state.char_size;
  gfx::settextstyle(font, 0, size);
  gfx::settextjustify(0, 2);
  const int tw = text_width(label);
  const gfx::FontMetric& fm = font_metric(font, size);
  // Height from the top row m0 down to m2; the rows from m2 to m3 are counted separately, as desc,
  // for letters that hang lower.
  const int th = fm.m2 - fm.m0 + 1;
  const int desc = fm.m3 - fm.m2;
  const int label_desc = has_descender(label);
  const int adjusted = (flags & k_bs_adj_text) && label_desc;
  const int th2 = adjusted ? th + desc : th;
  // Keeps a justified label clear of the chisel groove.
  const int margin = (flags & k_bs_chisel) ? 20 : 10;

  // Left justification wins if both bits are set. Orientations 1 and 3 replace this x below, since
  // their labels stand beside the button.
  int x = 0;
  if (flags2 & k_bs2_left_justify)
    x = b.left + margin;
  else if (flags2 & k_bs2_right_justify)
    x = b.left + b.width - tw - margin;
  else
    x = face_left + (face_width - tw) / 2;
  const int side_y = b.top + (b.height - th2) / 2 + 2 - ((flags & k_bs_underline) ? 1 : 0) +
                     (label_desc ? desc / 2 : 0);
  int y = 0;
  switch (button_style.orientation) {
    case 0:
      y = b.top - 5 - th - (adjusted ? desc : 0);
      break;
    case 1:
      x = b.left - tw - 8;
      y = side_y;
      break;
    case 2:
      y = b.top + (b.height - th2) / 2 + 1;
      break;
    case 3:
      x = b.right + 8;
      y = side_y;
      break;
    default:
      y = b.bottom + 3;
      break;
  }
  // The recess raised b.top by 2 without changing b.height, so this brings a vertically centred
  // label back to the middle.
  if (flags & k_bs_recess) y += 2;
  if (!((flags & k_bs_clipboard) && label_desc)) y -= 1;

  if (flags & k_bs_dropshadow) {
    gfx::setcolor(primed(button_style.shadow, sel));
    gfx::outtextxy(x + 1, y + 1 - fm.m0, label.c_str());
  }
  const int hotkey = values[4];
  size_t k = std::string::npos;
  // Finds the first match in either case: hot key 'x' in "Exit" gives k = 1. k stays npos without
  // a hot key or a match, and the label is then drawn in one piece with no underline.
  if (hotkey > 0) k = upper_case(label).find(char(std::toupper(hotkey & 0xFF)));
  const int foreground = primed(button_style.foreground, sel);
  const int highlight = primed(button_style.highlight, sel);
  if ((flags2 & k_bs2_highlight) && k != std::string::npos) {
    const std::string before = label.substr(0, k), at = label.substr(k, 1),
                      rest = label.substr(k + 1);
    // Each piece starts where the measured width of the one before it ends, so the three join up
    // as one label.
    const int x_at = x + text_width(before);
    gfx::setcolor(foreground);
    gfx::outtextxy(x, y - fm.m0, before.c_str());
    gfx::setcolor(highlight);
    gfx::outtextxy(x_at, y - fm.m0, at.c_str());
    if (!rest.empty()) {
      gfx::setcolor(foreground);
      gfx::outtextxy(x_at + text_width(at), y - fm.m0, rest.c_str());
    }
  } else {
    gfx::setcolor(foreground);
    gfx::outtextxy(x, y - fm.m0, label.c_str());
  }
  if (k == std::string::npos || !(flags & k_bs_mouse_area) || !(flags & k_bs_underline)) return;
  const int ux = x + text_width(label.substr(0, k));
  const int cw = text_width(label.substr(k, 1));
  // Shortens the underline by the blank columns at the character's right: in font 0 at size 2 a
  // character is 16 wide, r is 2, and the line runs from ux to ux + 13.
  const int r = font == 0 ? size : 1;
  // A hot key letter with a descender pushes the line below its tail.
  const int d = is_descender(static_cast<unsigned char>(label[k])) ? fm.m3 - fm.m0 : fm.m2 - fm.m0;
  if (flags & k_bs_dropshadow) {
    gfx::setcolor(primed(button_style.shadow, sel));
    gfx::line(ux + 1, y + d + 4, ux + cw - r, y + d + 4);
  }
  gfx::setcolor(highlight);
  gfx::line(ux, y + d + 3, ux + cw - 1 - r, y + d + 3);
}

// DrawButton calls this only while the table has a free slot. It reads the invert and reset bits
// from button_style after an autoclip draw has rewritten the flags, so there they count only if
// k_bs_autoclip_keep holds them.
void register_region(const ButtonText& parts, const int16_t* values, int sel,
                     const ButtonBox& region, int replaying) {
  if (show_fields) draw_region_outline(region.left, region.top, region.right, region.bottom);
  MouseRegion entry{};
  // parts ends with the draw while the region stays, so the entry needs its own copy of the
  // command.
  entry.command = copy_region_command(parts.command.c_str());
  if (!entry.command) {
    platform::beep_error();
    report_no_memory(long(parts.command.size() + 1), "Host Command");
  }
  // A region's corners are stored in ascending order whatever order the box has.
  entry.x0 = int16_t(std::min(region.left, region.right));
  entry.x1 = int16_t(std::max(region.left, region.right));
  entry.y0 = int16_t(std::min(region.top, region.bottom));
  entry.y1 = int16_t(std::max(region.top, region.bottom));
  entry.is_button = 1;
  entry.hotkey = uint8_t(values[4] & 0xFF);
  entry.group = button_style.group;
  entry.selected = uint8_t(sel);
  entry.invert = (button_style.flags & k_bs_invert) ? 1 : 0;
  entry.reset = (button_style.flags & k_bs_reset) ? 1 : 0;
  mouse_region_add(entry);
  if (!replaying && mouse_regions.count == k_max_mouse_regions)
    platform::msg_box(304, "All %d Mouse Regions now in use; switching to LINE mode",
                      k_max_mouse_regions);
}

}  // namespace

// Clamps both arguments, so any font or size gives a valid entry: size 0 reads the entry for 1,
// and size 12 the one for 10.
const gfx::FontMetric& font_metric(int font, int size) {
  return gfx::FontMetrics[std::clamp(font, 0, 4)][std::clamp(size, 1, 10) - 1];
}

int is_descender(unsigned char c) { return k_descender_chars[c] ? 1 : 0; }

int has_descender(std::string_view text) {
  for (char c : text)
    if (is_descender(static_cast<unsigned char>(c))) return 1;
  return 0;
}

// Splits at the first two "<>" marks: "open<>Open<>GO" gives icon "open", label "Open" and command
// "GO". Without a mark the whole text is the icon, and a third mark stays in the command. Null
// gives three empty parts.
ButtonText split_button_text(const char* text) {
  ButtonText parts;
  if (!text) return parts;
  const std::string_view all = text;
  const size_t first = all.find("<>");
  if (first == std::string_view::npos) {
    parts.icon = all;
    return parts;
  }
  parts.icon = all.substr(0, first);
  const std::string_view after = all.substr(first + 2);
  const size_t second = after.find("<>");
  parts.label = after.substr(0, second);
  if (second != std::string_view::npos) parts.command = after.substr(second + 2);
  return parts;
}

// Limits are exclusive: a height of 24 gives 3 by 2, 25 gives 4 by 3, and 300 or more gives the
// largest inset.
ChiselInset chisel_inset(int h) {
  for (const ChiselRow& row : k_chisel_rows)
    if (h < row.below) return row.inset;
  return k_chisel_largest;
}

// Copies the values over the style's fields as a run of 16-bit words starting at width, so those
// fields must stay adjacent and in the order of the object's values. The reset first puts
// everything outside that run back to its default.
void ReplayButtonStyle(const SceneObject& object) {
  button_style = ButtonStyle{};
  int16_t* record = &button_style.width;
  for (int i = 0; i < k_button_style_values; ++i) record[i] = object.values[i];
  button_style_defined = 1;
}

// The reverse of ReplayButtonStyle, with the same dependence on field order. Values past the
// style's own are stored as 0. Returns 0, with button_style_defined unchanged, when the scene does
// not take the object.
int AppendButtonStyle() {
  int16_t values[k_button_style_count] = {};
  const int16_t* record = &button_style.width;
  for (int i = 0; i < k_button_style_values; ++i) values[i] = record[i];
  if (!scene_add(kind_button_style, k_button_style_count, values)) return 0;
  button_style_defined = 1;
  return 1;
}

// values holds the top left corner in 0 and 1, the opposite corner in 2 and 3 (used only by a
// plain face without a style size), the hot key in 4 and the selected bit in 5. If no style is
// defined or no face can be drawn, it returns before any region is registered.
void DrawButton(SceneObject* object, const int16_t* values, const char* text, int replaying) {
  // 1. The parts of the text, a plain pen, the pre-selected bit.
  const ButtonText parts = split_button_text(text);
  gfx::setwritemode(0);
  gfx::setlinestyle(0, 0, 1);
  const int sel = values[5] & 1;
  // 2. A button needs a style.
  if (!button_style_defined) {
    report(657, "No Button Style defined");
    return;
  }
  // 3. The face decides the button's first rectangle.
  ButtonBox b{};
  if (!draw_face(object, values, parts, sel, b)) return;
  const uint16_t flags = button_style.flags;
  // 4-6. Effects inside the face; centred labels stay centred on the face.
  if (flags & k_bs_chisel) draw_chisel(b, sel);
  if (flags & k_bs_sunken) draw_sunken_edge(b, sel);
  // Saved before the bevel and recess move the edges of b.
  const int face_left = b.left, face_width = b.width;
  // 7. The bevel grows the button outward.
  if (flags & k_bs_bevel) {
    const int bevel = button_style.bevel_size;
    // With inset 1 the bands start just outside the face: for left 100 and size 3 they fill
    // columns 99 to 97, so moving b.left by 3 lands on the outermost one.
    draw_bevel(b.left, b.top, b.right, b.bottom, bevel, bevel, primed(button_style.bright, sel),
               primed(button_style.dark, sel), primed(button_style.corners, sel), 1);
    b.left -= bevel;
    b.top -= bevel;
    b.right += bevel;
    b.bottom += bevel;
    b.width += 2 * bevel;
    b.height += 2 * bevel;
  }
  // 8. The clickable area ends here; the recess lies outside it.
  const ButtonBox region = b;
  // 9. Recess, in the plain colours whatever the selection.
  if (flags & k_bs_recess) {
    gfx::setcolor(0);
    gfx::rectangle(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1);
    // Light and dark are swapped against the bevel above, so this ring looks sunken. It lies one
    // pixel outside the black rectangle, hence the growth of 2 on each side.
    draw_bevel(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, 1, 1, button_style.dark,
               button_style.bright, button_style.corners, 1);
    b.left -= 2;
    b.top -= 2;
    b.right += 2;
    b.bottom += 2;
  }
  // 10-12. Autoclip captures the button before its label and turns the style into a
  // clipboard style, so later buttons are copies of this one.
  if (flags & k_bs_autoclip) autoclip_capture(region);
  if (!parts.label.empty() && button_style.orientation >= 0 && button_style.orientation <= 4)
    draw_label(parts, values, sel, b, face_left, face_width);
  // Must follow draw_label, which reads button_style.flags itself; the tests in this function use
  // the copy taken earlier.
  if (flags & k_bs_autoclip) button_style.flags = (flags & k_bs_autoclip_keep) | k_bs_clipboard;
  // 13. The region.
  if ((flags & k_bs_mouse_area) && mouse_regions.count < k_max_mouse_regions)
    register_region(parts, values, sel, region, replaying);
}
