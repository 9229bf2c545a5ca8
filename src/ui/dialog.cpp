/*
 * Draws the controls of a dialog and turns presses and keys into the index of a control. Drawing
 * comes first: draw_control stores a control's width and height, and hit tests presses against
 * them. dialog_loop then reads pointer and keyboard and leads to dialog_poll, which flips the
 * control's state, redraws it, waits for the release, edits text fields through an installed
 * editor and calls the control's action. Keys are looked at before they are taken, so the loop can
 * tell afterwards whether one was used.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <string>

#include "elements/bevel.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/draw.h"
#include "ui/help_hook.h"

namespace ui {

namespace {

// Null until set_text_field_editor is called; edit_fields then behaves as if the editor had
// returned -3.
TextFieldEditor g_text_field_editor = nullptr;

constexpr int k_topic_bad_field = 302;
constexpr int k_topic_no_label = 303;

// The window's part of the screen as a clipping viewport: control drawing happens in it, in
// coordinates relative to its corner, so that nothing beyond the window is touched.
struct WindowClip {
  int left, top;  // screen position of the viewport's corner
  bool visible;
};

// The viewport stays set on return, and its corner is that of the visible part: for a window at x
// = -10 left is 0, so a control at screen column 5 is drawn at 5, not at its distance from the
// window's edge. A window wholly off the screen sets no viewport.
WindowClip clip_to_window(const Window& w) {
  const int left = std::max(0, int(w.x)), top = std::max(0, int(w.y));
  const int right = std::min(window_right(w), gfx::getmaxx());
  const int bottom = std::min(window_bottom(w), gfx::getmaxy());
  if (left > right || top > bottom) return {0, 0, false};
  gfx::setviewport(left, top, right, bottom, 1);
  return {left, top, true};
}

std::string shown_label(const char* label) {
  std::string text = label ? label : "";
  if (text.size() > size_t(k_label_max)) text.resize(size_t(k_label_max));
  return text;
}

void draw_label(int x, int y, const std::string& label, uint16_t style) {
  if (style & control_plain_label) {
    gfx::setcolor(g_toolkit_drawing.label_colour);
    gfx::outtextxy(x, y, label.c_str());
    gfx::moveto(x + gfx::textwidth(label.c_str()), y);
  } else {
    draw_hot_label(x, y, label.c_str());
  }
}

int measure_label(const std::string& label, uint16_t style) {
  return (style & control_plain_label) ? gfx::textwidth(label.c_str())
                                       : label_text_width(label.c_str());
}

// Image header words: width - 1 and height - 1.
int image_word(const uint8_t* image, int i) { return image[2 * i] | image[2 * i + 1] << 8; }

struct Extent {
  int right, bottom;  // last column and row, in the coordinates the control was drawn in
};

void draw_static_label(int x, int y, const Control& c) {
  if (!c.label) {
    platform::msg_box(k_topic_no_label, "There is nothing to show!");
    return;
  }
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  const int saved_label = g_toolkit_drawing.label_colour;
  // A static label has no frame; its frame_colour is the text colour, lent to the shared label
  // colour and put back after drawing.
  g_toolkit_drawing.label_colour = c.frame_colour;
  draw_label(x, y, shown_label(c.label), c.style);
  g_toolkit_drawing.label_colour = saved_label;
}

Extent draw_image_toggle(int x, int y, const Control& c) {
  const uint8_t* image = c.state && c.toggled_image ? c.toggled_image : c.image;
  const int op = c.state && !c.toggled_image ? gfx::NOT_PUT : gfx::COPY_PUT;
  gfx::putimage(x, y, image, op);
  // Taken from the normal image in both states, so the area that can be pressed does not change
  // when the toggled image is shown.
  const int w0 = image_word(c.image, 0), h0 = image_word(c.image, 1);
  if (c.label) {
    const std::string label = shown_label(c.label);
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    set_label_colours(c.state ? 1 : 0, c.state ? 9 : 1);
    // The label stands left of the image and ends 8 pixels before it; it is not part of the
    // extent, so a press on it does not count.
    const int lx = x - measure_label(label, c.style) - 8;
    const int ly = y + (h0 + 1 - g_toolkit_drawing.char_height) / 2 + 1;
    draw_label(lx, ly, label, c.style);
    set_label_colours(0, 1);
  }
  return {x + w0 - 1, y + h0 - 1};
}

Extent draw_text_button(int x, int y, const Control& c, int offset_x) {
  const std::string label = shown_label(c.label);
  const int font = c.font < 0 ? 1 : c.font;
  gfx::settextstyle(font, gfx::HORIZ_DIR, c.size);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  const int w = measure_label(label, c.style), h = gfx::textheight("W");
  const bool compact = font == 0 && (c.style & control_compact);
  const int mx = compact ? 2 : 4, my = compact ? 2 : 3;
  // In font 0 with a label 40 wide and 8 high, the button is 62 wide and 21 high, or 15 high when
  // compact.
  const int right = x + w + 21, bottom = y + h + 12 - (compact ? 6 : 0);
  const int ix1 = x + mx, iy1 = y + my, ix2 = right - mx, iy2 = bottom - my;
  if (c.state) {
    draw_framed_bar(x, y, right, bottom, 8, 7, gfx::SOLID_FILL);
    draw_bevel(ix1, iy1, ix2, iy2, mx, my, 0, 15, 7, 0);  // pressed in
  } else {
    draw_framed_bar(x, y, right, bottom, 7, 7, gfx::SOLID_FILL);
    draw_raised(ix1, iy1, ix2, iy2, mx, my);
  }
  // Drawn just with the whole dialog: this edge lies outside the button, and a press changes
  // nothing there.
  if (g_toolkit_drawing.drawing_dialog) draw_edge_sunken(x - 1, y - 1, right + 1, bottom + 1);
  const int lx = x + mx + 8;
  const int baseline = y + h + my + (font == 0 ? (compact ? 2 : 4) : 0);
  draw_label(lx, baseline, label, c.style);
  g_toolkit_drawing.label_start_x = lx + offset_x;
  g_toolkit_drawing.label_end_x = lx + w + offset_x;
  if (c.is_default && !label.empty()) {
    const int grow = font == 0 ? 1 : 0;
    // 0xAAAA sets every other pixel, which gives a dotted box; the solid style is put back because
    // later lines would otherwise be dotted too.
    gfx::setlinestyle(gfx::USERBIT_LINE, 0xAAAA, gfx::NORM_WIDTH);
    gfx::setcolor(8);
    gfx::rectangle(lx - 4, y + 6 - grow, lx + w + 1, bottom - 6 + grow);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  }
  return {right, bottom};
}

// The box of a text field whose text starts at (tx, ty), ty the baseline.
struct FieldBox {
  int x1, y1, x2, y2;
};

FieldBox field_box(int tx, int ty, int length) {
  const ToolkitDrawing& t = g_toolkit_drawing;
  // ty is the baseline, so the box lies mostly above it. With 8 x 8 characters and length 10 it
  // runs from tx - 5 to tx + 92 and from ty - 11 to ty + 4, with room for one character more than
  // the length.
  return {tx - 5, ty - t.char_height - 3, tx + (length + 1) * t.char_width + 4, ty + 4};
}

void draw_field_frame(FieldBox b, bool sunken, int dx, int dy) {
  b = {b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy};
  if (sunken) {
    draw_sunken(b.x1, b.y1, b.x2, b.y2, 4, 3);
    draw_edge_raised(b.x1 - 5, b.y1 - 4, b.x2 + 5, b.y2 + 4);
  } else {
    draw_raised(b.x1, b.y1, b.x2, b.y2, 4, 3);
    draw_edge_sunken(b.x1 - 5, b.y1 - 4, b.x2 + 5, b.y2 + 4);
  }
}

Extent draw_text_field(int x, int y, int index, const Control& c) {
  if (!c.field_buffer || c.field_length <= 0) {
    platform::msg_box(k_topic_bad_field, "Nothing to show in Button #%d", index);
    // An empty extent gives width and height 0, so no frame is drawn and hit refuses the control.
    return {x - 1, y - 1};
  }
  const int tx = x + 9, ty = y + 13;
  const FieldBox b = field_box(tx, ty, c.field_length);
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(b.x1, b.y1, b.x2, b.y2);
  draw_field_frame(b, false, 0, 0);
  std::string text = c.field_buffer;
  if (text.size() > size_t(c.field_length)) text.resize(size_t(c.field_length));
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
  gfx::setcolor(0);
  gfx::outtextxy(tx + 5, b.y2 - 2, text.c_str());
  return {x + (c.field_length + 1) * g_toolkit_drawing.char_width + 16, y + 19};
}

// Draws the control with the pointer already hidden; returns its height.
int draw_control(Window& window, int index, Control& c) {
  const WindowClip clip = clip_to_window(window);
  if (!clip.visible) return 0;
  const ScreenPoint at = control_position(window, c);
  const int x = at.x - clip.left, y = at.y - clip.top;
  Extent e{x - 1, y - 1};
  switch (control_kind(c)) {
    case ControlKind::static_label:
      draw_static_label(x, y, c);
      return 0;  // no extent: a static label is never hit
    case ControlKind::image_toggle:
      e = draw_image_toggle(x, y, c);
      break;
    case ControlKind::text_button:
      e = draw_text_button(x, y, c, clip.left);
      break;
    case ControlKind::text_field:
      e = draw_text_field(x, y, index, c);
      break;
  }
  // The frame lies outside the stored size, 2 columns beyond each side and 1 row above and below,
  // so a press on it misses. Its sides are doubled to 2 pixels.
  if (c.frame_colour != k_no_frame && e.right >= x) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(c.frame_colour);
    gfx::rectangle(x - 2, y - 1, e.right + 2, e.bottom + 1);
    gfx::line(x - 1, y - 1, x - 1, e.bottom + 1);
    gfx::line(e.right + 1, y - 1, e.right + 1, e.bottom + 1);
  }
  c.width = int16_t(e.right - x + 1);
  c.height = int16_t(e.bottom - y + 1);
  return c.height;
}

void redraw_control(Window& window, int index, Control* controls) {
  // The pointer is left hidden; dialog_poll shows it again once the press is over.
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  draw_control(window, index, controls[index]);
  surface_attributes_leave(saved);
}

bool hit(const Window& window, const Control& c, int x, int y) {
  // dialog_loop passes -1 when the left button is not down, and a control drawn empty has no size;
  // neither may match.
  if (x < 0 || c.width <= 0 || c.height <= 0) return false;
  const ScreenPoint at = control_position(window, c);
  return x >= at.x && x < at.x + c.width && y >= at.y && y < at.y + c.height;
}

// The frame of a field box given in screen pixels, clipped to the window.
void draw_field_frame_in(const Window& window, const FieldBox& b, bool sunken) {
  const WindowClip clip = clip_to_window(window);
  if (clip.visible) draw_field_frame(b, sunken, -clip.left, -clip.top);
}

bool editable_field(const Control& c) {
  return c.active && control_kind(c) == ControlKind::text_field && c.field_buffer &&
         c.field_length > 0;
}

// The next (step 1) or previous (step -1) editable field after index, cyclically, or -1.
int neighbour_field(int index, int step, int count, const Control* controls) {
  for (int n = 1; n < count; ++n) {
    // Adding count before the second % keeps the index from being negative: from field 0 backwards
    // in 4 controls, -1 % 4 is -1, then (-1 + 4) % 4 = 3. n stops before count, so the starting
    // field is not offered again.
    const int i = ((index + step * n) % count + count) % count;
    if (editable_field(controls[i])) return i;
  }
  return -1;
}

// Edits text field index and those Tab leads to; returns the index the dialog reports, or -1.
int edit_fields(Window& window, int index, int count, Control* controls) {
  for (;;) {
    Control& c = controls[index];
    if (!editable_field(c)) return -1;
    platform::mouse_off();
    platform::g_toolkit.mouse_allowed = 0;
    const std::string before = c.field_buffer;
    const ScreenPoint at = control_position(window, c);
    const int tx = at.x + 9, ty = at.y + 13;
    const FieldBox b = field_box(tx, ty, c.field_length);
    const SurfaceAttributes saved = surface_attributes_enter();
    draw_field_frame_in(window, b, true);
    gfx::setviewport(0, 0, gfx::getmaxx(), gfx::getmaxy(), 1);  // the editor works on the screen
    const int result = g_text_field_editor
                           ? g_text_field_editor(tx, ty, 3, 0, 0, 1, c.field_buffer, c.field_length,
                                                 1, 7, 0, 7, c.key_filter, c.help_topic)
                           : -3;
    draw_field_frame_in(window, b, false);
    surface_attributes_leave(saved);
    platform::g_toolkit.mouse_allowed = 1;
    // Editor results: 2 restores the text and the dialog goes on, -3 also restores it but reports
    // the field, -1 moves to the next field, -2 to the previous one, and the rest keep the text
    // and report the field.
    if (result == 2 || result == -3) {
      std::copy(before.begin(), before.end(), c.field_buffer);
      c.field_buffer[before.size()] = 0;
      return result == 2 ? -1 : index;
    }
    if (result != -1 && result != -2) return index;
    const int next = neighbour_field(index, result == -1 ? 1 : -1, count, controls);
    if (next < 0) return index;
    c.state = 0;
    index = next;
  }
}

bool wants_keys(int count, const Control* controls, bool& any_default) {
  bool any_hot = false;
  any_default = false;
  for (int i = 0; i < count; ++i) {
    const Control& c = controls[i];
    if (!c.active) continue;
    any_hot = any_hot || c.hot_key || c.takes_every_key;
    any_default = any_default || c.is_default;
  }
  return any_hot;
}

bool key_activates(const Control& c, int scan) {
  // Scan 0 means no key; without this test it would match a control whose hot_key is 0.
  if (!scan) return false;
  return c.takes_every_key || (scan == platform::k_scan_enter && c.is_default) || scan == c.hot_key;
}

}  // namespace

ControlKind control_kind(const Control& c) {
  // The order decides: an inactive control is a label even when it has an image, and an image
  // comes before the label, which is then its caption.
  if (!c.active) return ControlKind::static_label;
  if (c.image) return ControlKind::image_toggle;
  if (c.label) return ControlKind::text_button;
  return ControlKind::text_field;
}

ScreenPoint control_position(const Window& window, const Control& c) {
  // Negative offsets count from the far edge: with the right edge at 299, x = -50 gives 249.
  return {(c.x < 0 ? window_right(window) : window.x) + c.x,
          (c.y < 0 ? window_bottom(window) : window.y) + c.y};
}

Control plain_button(int x, int y, const char* label, int font, int scan, int is_default) {
  Control c{};
  c.x = int16_t(x);
  c.y = int16_t(y);
  c.font = int16_t(font);
  c.size = 1;
  c.label = label;
  c.frame_colour = k_no_frame;
  c.active = 1;
  c.hot_key = uint8_t(scan);
  c.is_default = int16_t(is_default);
  c.help_topic = -1;
  return c;
}

void dialog_draw(Window* window, int count, Control* controls) {
  if (!window || !controls) return;
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  // Lets draw_text_button add its outer edge; cleared afterwards so that single redraws leave it
  // out.
  g_toolkit_drawing.drawing_dialog = 1;
  for (int i = 0; i < count; ++i) draw_control(*window, i, controls[i]);
  g_toolkit_drawing.drawing_dialog = 0;
  surface_attributes_leave(saved);
  platform::mouse_on();
}

int control_draw(Window* window, int index, Control* controls) {
  if (!window || !controls || index < 0) return 0;
  platform::mouse_off();
  const SurfaceAttributes saved = surface_attributes_enter();
  const int height = draw_control(*window, index, controls[index]);
  surface_attributes_leave(saved);
  platform::mouse_on();
  return height;
}

int dialog_poll(Window* window, int x, int y, int count, Control* controls) {
  if (!window || !controls) return -1;
  bool any_default = false;
  const bool any_hot = wants_keys(count, controls, any_default);
  int scan = 0;
  if (any_hot || any_default) {
    const uint16_t key = platform::bios_key_waiting();
    const int waiting_scan = key >> 8;
    if (any_hot && waiting_scan == platform::k_scan_f1) return -1;
    // With a default control but no hot key, Enter is the one key that counts.
    if (any_hot || waiting_scan == platform::k_scan_enter) scan = waiting_scan;
  }
  for (int i = 0; i < count; ++i) {
    Control& c = controls[i];
    if (!c.active) continue;
    const bool by_key = key_activates(c, scan);
    if (!by_key && !hit(*window, c, x, y)) continue;
    // A control that takes every key leaves it waiting, so that its action or the caller can read
    // which one it was.
    if (by_key && !c.takes_every_key) platform::bios_key_read();
    c.state ^= 1;
    const bool field = control_kind(c) == ControlKind::text_field;
    if (!field) redraw_control(*window, i, controls);
    platform::wait_left_release();
    int result = i;
    if (field) {
      // Tab can end in another field, so the action called below is that of the field reported. A
      // cancelled edit gives -1 and calls none.
      result = edit_fields(*window, i, count, controls);
    } else if (!c.latching) {
      // Flipping a second time makes the button spring back after the release; a latching one
      // keeps the new state.
      c.state ^= 1;
      redraw_control(*window, i, controls);
    }
    platform::mouse_on();
    if (result >= 0 && controls[result].action)
      controls[result].action(result, controls[result].state);
    return result;
  }
  return -1;
}

int dialog_loop(Window* window, int count, Control* controls, int help_topic, StrayKey stray,
                DialogKeyRule rule) {
  if (!window || !controls) return -1;
  platform::mouse_on();
  for (;;) {
    if (platform::close_requested()) return -1;
    // The pointer first: looking for a key takes the input queue up to the next key.
    int x = -1, y = -1;
    const int buttons = platform::mouse_read(x, y);
    uint16_t remembered = 0;
    if (!(buttons & platform::k_button_left)) {
      const uint16_t key = platform::bios_key_waiting();
      if ((key & 0xFF) == platform::k_char_escape) {
        platform::bios_key_read();
        return -1;
      }
      if ((key >> 8) == platform::k_scan_f1) {
        platform::bios_key_read();
        show_help_topic(help_topic);
        continue;
      }
      // The rule sees the key before the controls do and before the loop takes it; a result of 0
      // or more ends the dialog at once.
      if (key && rule) {
        const int index = rule(window, controls, key);
        if (index >= 0) return index;
      }
      // Looked up again, since the rule may have taken the key.
      remembered = platform::bios_key_waiting();
      // Without a press the pointer must not hit anything, or mere hovering would activate a
      // control.
      x = y = -1;
    }
    const int index = dialog_poll(window, x, y, count, controls);
    if (index >= 0) return index;
    const uint16_t waiting = platform::bios_key_waiting();
    // The same key still waiting means that nothing used it. It has to be taken out, or it would
    // block the keys behind it.
    if (remembered && waiting == remembered) {
      platform::bios_key_read();
      if (stray == StrayKey::beep) platform::beep_short();
    }
    if (!waiting && platform::input_over()) return -1;
    platform::time_wait_ms(1);
  }
}

int dialog_run(Window* window, int count, Control* controls, int help_topic) {
  return dialog_loop(window, count, controls, help_topic, StrayKey::drop, nullptr);
}

void set_text_field_editor(TextFieldEditor editor) { g_text_field_editor = editor; }

}  // namespace ui
