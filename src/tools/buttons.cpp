// The Button tool's plain and sized handlers and their questions.

#include "tools/buttons.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "tools/tool_framework.h"
#include "ui/file_selector.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"

namespace {

// ButtonAnswers holds 61 bytes each for the label and the command, so this limit leaves room for
// the terminating zero; change them together.
constexpr int k_text_length = 60;
constexpr unsigned k_button_image_limit = 32000;

int has_mouse_area() { return (button_style.flags & k_bs_mouse_area) != 0; }

// With Mouse Area the button's image must fit the limit its region's inversion needs.
int image_too_large(int x0, int y0, int x1, int y1) {
  if (!has_mouse_area()) return 0;
  const unsigned size = gfx::imagesize(x0, y0, x1, y1);
  if (size != 0xFFFF && size <= k_button_image_limit) return 0;
  platform::msg_box(405, "Image area is too large to make a Button out of");
  return 1;
}

// The sized handler's outline: the clipboard's size under Clipboard, else the style's.
void sized_extent(int& w, int& h) {
  if (button_style.flags & k_bs_clipboard) {
    w = clipboard_width();
    h = clipboard_height();
  } else {
    w = button_style.width;
    h = button_style.height;
  }
}

int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Regions whose hotkey is 0 have none and are skipped. Both sides are folded because a stored hot
// key may be lower case: a region with 'y' refuses a typed 'Y'.
int hotkey_in_use(int ch) {
  for (int i = 0; i < mouse_regions.count; ++i)
    if (mouse_regions.entries[i].hotkey && upper(mouse_regions.entries[i].hotkey) == upper(ch))
      return 1;
  return 0;
}

// Shows the hot key window until a key arrives; the key's scan code and upper-cased character,
// or scan -1 when input ended.
void read_hotkey_key(int& scan, int& ch) {
  ui::Window* w = ui::info_window(7, 7, 1, 1, -1, 50,
                                  "Enter a Keystroke to select this Button.  <ENTER>=none",
                                  "You may use CTRL characters, but not ALT characters.");
  while (!platform::bios_key_waiting() && !platform::input_over()) platform::wait_idle();
  platform::key_read_upper();
  scan = platform::g_toolkit.last_key_scan;
  ch = platform::g_toolkit.last_key_char;
  if (w) ui::window_close(w);
}

// "Is this correct?" for the chosen character: 1 yes, 0 no, -1 Escape.
int confirm_hotkey(int ch) {
  char text[80];
  // Zero means no hot key. Codes 1 to 26 are control characters, and adding 64 gives their letter:
  // 3 shows as CTRL-C. Higher codes are shown with their number, as in "A" (65).
  if (ch == 0)
    std::snprintf(text, sizeof text, "You chose no hotkey.  Is this correct?");
  else if (ch <= 26)
    std::snprintf(text, sizeof text, "You chose CTRL-%c as the Hotkey.  Is this correct?", ch + 64);
  else
    std::snprintf(text, sizeof text, "You chose a Hotkey of \"%c\" (%d).  Is this correct?", ch,
                  ch);
  return ui::ask_yes_no(50, 50, text, 0, 568);
}

// Appends the "1U" after the font attributes and draws it.
void finish_button(int x0, int y0, int x1, int y1, const std::string& text,
                   const ButtonAnswers& a) {
  const int16_t values[7] = {int16_t(x0),       int16_t(y0),      int16_t(x1), int16_t(y1),
                             int16_t(a.hotkey), int16_t(a.flags), 0};
  // The attributes have to precede the button in the scene. A failure of either append returns
  // before anything is drawn, so the screen never shows a button the scene lacks.
  if (!emit_font_attributes()) return;
  if (!scene_add_command(kind_button, 7, values, text.c_str())) return;
  SceneObject* object = static_cast<SceneObject*>(Scene.tail->payload);
  // Copied before DrawButton, which can change button_style.flags; the comparison below detects
  // that.
  const uint16_t flags = button_style.flags;
  platform::mouse_off();
  DrawButton(object, object->values, object->text, 0);
  // Tested after drawing, so the button just made stays even when the table is full. A full table
  // takes precedence over a changed style, since the Button tool is then left altogether.
  if (mouse_regions.count == k_max_mouse_regions)
    select_tool_by_id(tool_line);
  else if (button_style.flags != flags && current_tool.id == tool_button)
    rechoose_button_handler();  // Autoclip made it a Clipboard style: the handler follows
}

std::string plain_text(const ButtonAnswers& a) {
  return std::string("<>") + a.label + "<>" + a.command;
}

constexpr long k_icon_size_limit = 30001;

// The chosen icon file opened, or after a search of the icon directories by its bare name;
// path becomes the file opened. Null when none opens.
FILE* open_icon(std::string& path) {
  FILE* f = platform::dos_fopen_regular(path, "rb");
  if (f) return f;
  // Keeps what follows the last backslash, slash or colon: C:\ICONS\OK.ICN becomes OK.ICN, and a
  // name without any of them is used whole.
  const size_t cut = path.find_last_of("\\/:");
  char name[ui::k_file_buffer_size];
  std::snprintf(name, sizeof name, "%s", path.substr(cut == std::string::npos ? 0 : cut + 1).c_str());
  f = open_regular_on_search_path(&search_lists[dir_icons], name, sizeof name, "rb");
  if (f) path = name;
  return f;
}

// The image header's two words (width - 1, height - 1) of an icon file; 0 after the message
// that says why the file cannot make a button.
int read_icon_header(const std::string& path, int& w, int& h) {
  // Opens through a copy, so the caller keeps the path as chosen even when the search finds the
  // file elsewhere.
  std::string opened = path;
  FILE* f = open_icon(opened);
  if (!f) {
    platform::msg_box(307, "Unable to open file");
    return 0;
  }
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  unsigned char header[4];
  const bool short_file = length <= 4 || std::fread(header, 1, 4, f) != 4;
  std::fclose(f);
  if (short_file) {
    platform::msg_box(305, "Image is not a correct Icon format");
    return 0;
  }
  if (length >= k_icon_size_limit) {
    platform::msg_box(404, "Icon is too large to make a button out of");
    return 0;
  }
  // Low byte first: bytes 3F 01 give 319, an image 320 pixels wide.
  w = header[0] | header[1] << 8;
  h = header[2] | header[3] << 8;
  return 1;
}

// The icon name of the ButtonText: upper case, cut at the first ".ICN".
std::string icon_name(const std::string& path) {
  std::string name = path;
  for (char& c : name) c = char(upper(static_cast<unsigned char>(c)));
  const size_t ext = name.find(".ICN");
  return ext == std::string::npos ? name : name.substr(0, ext);
}

// Asks for an icon file until one can make a button; empty when cancelled.
std::string choose_icon(int& w, int& h) {
  // Both buffers are static, so the selector reopens with the folder and pattern the last use left
  // in them. The first icon directory is filled in only while dir is empty.
  static char dir[ui::k_file_buffer_size] = "";
  static char pattern[ui::k_file_field_length + 1] = "*.ICN";
  if (!*dir && search_lists[dir_icons].head)
    std::snprintf(dir, sizeof dir, "%s", static_cast<const char*>(search_lists[dir_icons].head->payload));
  for (;;) {
    ui::FileDialog dialog;
    const int count = ui::file_dialog_init(dialog, ui::k_file_titles[1], false);
    char name[ui::k_file_buffer_size] = "";
    const char* chosen = ui::file_select(0, count, dialog.controls, 0, 108, dir, pattern, name);
    if (!chosen) return "";
    const std::string path = chosen;
    if (is_device_name(path.c_str())) {
      platform::msg_box(634, "That is not a valid filename");
      continue;
    }
    if (read_icon_header(path, w, h)) return path;
  }
}

// Moves the icon's outline with the pointer until a button is pressed; 0 when input ended.
int place_icon(int w, int h, int& x, int& y) {
  // image_outline_at toggles: a second call with the same arguments removes the outline. Each call
  // that draws therefore needs one that erases, and the one after the loop removes the last
  // outline on both exits.
  platform::mouse_read(x, y);
  image_outline_at(x, y, w + 1, h + 1);
  int placed = 0;
  for (;;) {
    int nx = x, ny = y;
    // A press is tested before the move is taken over, so the icon lands where its outline was
    // last drawn, not at nx, ny.
    if (platform::mouse_read(nx, ny) & (platform::k_button_left | platform::k_button_right)) {
      placed = 1;
      break;
    }
    if (platform::input_over()) break;
    if (platform::key_help_pending()) ui::show_help_topic(399);
    if (nx == x && ny == y) {
      platform::wait_idle();
      continue;
    }
    image_outline_at(x, y, w + 1, h + 1);
    x = nx;
    y = ny;
    image_outline_at(x, y, w + 1, h + 1);
  }
  image_outline_at(x, y, w + 1, h + 1);
  return placed;
}

}  // namespace

// Runs one whole placement in a single call. Every path ends in the switch to the Line tool and
// the return of the toolbox, even after a cancelled selector or question.
void button_icon_tool() {
  reset_tool_state();
  int w = 0, h = 0;
  const std::string path = choose_icon(w, h);
  if (!path.empty()) {
    confine_for_image(w + 1, h + 1);
    HideToolbox();
    HideStatusBar();
    int x = 0, y = 0;
    const int placed = place_icon(w, h, x, y);
    platform::wait_left_release();
    confine_to_borders();
    ButtonAnswers answers;
    // The icon name takes the first field, which plain_text leaves empty: OK.ICN with label Yes
    // and command Y gives "OK<>Yes<>Y". The second corner is passed as 0, 0.
    if (placed && ask_button_texts(answers))
      finish_button(x, y, 0, 0, icon_name(path) + "<>" + answers.label + "<>" + answers.command,
                    answers);
  }
  select_tool_by_id(tool_line);
  RefreshStatusBar();
  ShowToolbox();
  commit_done();
}

// Loops until a key is confirmed; a "no" asks for another. F1 and Escape are sorted out first,
// because the checks after them would treat either as a candidate hot key.
int ask_hotkey() {
  for (;;) {
    int scan = 0, ch = 0;
    read_hotkey_key(scan, ch);
    if (scan < 0) return -1;
    if (scan == platform::k_scan_f1) {
      ui::show_help_topic(567);
      continue;
    }
    if (ch == platform::k_char_escape) return -1;
    if (ch <= 0 || ch > 255) {
      platform::msg_box(649, "Sorry, that keystroke cannot be used as a Hotkey");
      continue;
    }
    if (hotkey_in_use(ch)) {
      platform::msg_box(650, "That keystroke is in use by another Button.");
      continue;
    }
    // Enter becomes 0, no hot key. Ctrl-M produces the same character 13 and so cannot be chosen.
    if (ch == '\r') ch = 0;
    const int answer = confirm_hotkey(ch);
    if (answer == 1) return ch;
    if (answer < 0) return -1;
  }
}

// The fields are zeroed first, so without Mouse Area the command stays empty and the flags 0. A
// cancelled hot key's -1 is turned into 0 before returning, so the answers never carry it.
int ask_button_texts(ButtonAnswers& a) {
  a = ButtonAnswers{};
  if (has_mouse_area()) {
    a.hotkey = ask_hotkey();
    if (a.hotkey < 0) {
      a.hotkey = 0;
      return 0;
    }
  }
  if (!ui::prompt_text(50, 40, a.label, k_text_length,
                       "How should this Button be labeled (ENTER=none)?", 401))
    return 0;
  if (!has_mouse_area()) {
    a.hotkey = 0;
    return 1;
  }
  if (!ui::prompt_text(50, 40, a.command, k_text_length,
                       "Send what text command to the Host if this field clicked?", 342))
    return 0;
  int pre = 0;
  if (button_style.flags & k_bs_radio_group) {
    pre = ui::ask_yes_no(50, 50, "Pre-select this menu item (show clicked)?", 0, 403);
    if (pre < 0) return 0;
  }
  const int def = ui::ask_yes_no(50, 50, "Is this the \"default\" button on the screen?", 1, 575);
  if (def < 0) return 0;
  // Both answers are 0 or 1 here, since cancels have already returned: pre-selected and default
  // give 1 + 2 = 3, default alone 2.
  a.flags = pre + 2 * def;
  return 1;
}

void button_plain_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  if (image_too_large(x0, y0, x1, y1)) {
    commit_done();
    return;
  }
  reset_tool_state();
  order_corners(x0, y0, x1, y1);
  ButtonAnswers answers;
  if (ask_button_texts(answers)) finish_button(x0, y0, x1, y1, plain_text(answers), answers);
  commit_done();
}

// The drag arguments are ignored; the handler reads the pointer itself and places a button only
// when it finds the left button down.
void button_sized_tool(int, int, int, int, int) {
  int px = 0, py = 0;
  if (!(driver_buttons(px, py) & platform::k_button_left)) {
    if (platform::key_help_pending()) ui::show_help_topic(400);
    return;
  }
  int w = 0, h = 0;
  sized_extent(w, h);
  // Corners 1, 1 and w, h span exactly w by h pixels, both ends included.
  if (w <= 0 || h <= 0 || image_too_large(1, 1, w, h)) {
    // Without this wait the button still held could bring the handler straight back here and
    // repeat the message.
    platform::wait_left_release();
    return;
  }
  int x = 0, y = 0;
  if (!place_confined_image(w, h, x, y)) return;
  ButtonAnswers answers;
  if (ask_button_texts(answers)) finish_button(x, y, 0, 0, plain_text(answers), answers);
  commit_done();
}

// User Icon wins over Clipboard and size. Each branch clears the pointer it does not use, so no
// handler of the previous style remains.
void install_button_handler() {
  if (button_style.flags & k_bs_user_icon) {
    current_tool.drag_mode = k_drag_mode_polling;
    current_tool.drag = nullptr;
    current_tool.poll = button_icon_tool;
    return;
  }
  current_tool.drag_mode = k_drag_mode_drag;
  current_tool.poll = nullptr;
  int w = 0, h = 0;
  sized_extent(w, h);
  // The Clipboard flag alone selects the sized handler, even at size 0; clipboard_style_usable has
  // to be asked beforehand, as rechoose_button_handler does.
  const int sized = (button_style.flags & k_bs_clipboard) || (w > 0 && h > 0);
  current_tool.drag = sized ? button_sized_tool : button_plain_tool;
}

int clipboard_style_usable() {
  if (!(button_style.flags & k_bs_clipboard) || clipboard_width() != 0) return 1;
  platform::msg_box(644, "Cannot use Clipboard Buttons since no Clipboard exists");
  return 0;
}

void rechoose_button_handler() {
  if (!clipboard_style_usable()) {
    select_tool_by_id(tool_line);
    return;
  }
  install_button_handler();
}
