// Load Icon: an icon file picked in the icon selector, placed with an outline that follows the
// pointer, drawn with the chosen paste mode and appended as "1I".

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "images/clipboard.h"
#include "images/icon_file.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/clipboard_commands.h"
#include "tools/drawing_tools.h"
#include "tools/tool_framework.h"
#include "tools/zoom_editor.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "util/utility.h"

namespace {

constexpr int k_topic_place_icon = 87;
constexpr int k_topic_on_clipboard = 387;
constexpr int k_yes = 0;  // default button of ask_yes_no

// The icon file's bytes; 0 after the message when it cannot be read as an icon.
int read_icon(std::string& path, std::vector<uint8_t>& image) {
  int from_dirs = 0;
  FILE* f = icon_open(path, &from_dirs);
  if (!f) {
    platform::msg_box(307, "Unable to open file");
    return 0;
  }
  const long length = icon_file_length(f);
  if (length < k_icon_min_length || length > k_icon_max_length) {
    std::fclose(f);
    platform::msg_box_detail(icon_length_problem(path, length).c_str(), 305,
                             "Image is not a correct Icon format");
    return 0;
  }
  const int read_ok = icon_read(f, length, image);
  const int read_error = errno;
  std::fclose(f);
  if (read_ok) return 1;
  platform::msg_box_detail(icon_read_problem(path, image, read_error).c_str(), 306,
                           "Error reading file");
  return 0;
}

// Moves the outline of a w x h image (header words) with the pointer, kept so that the image
// stays within the mouse borders and the screen, until a button is pressed. 0 when the input
// ended first.
int place_outline(int w, int h, int& x, int& y) {
  const MouseBorders& b = drawing_state.mouse_borders;
  platform::mouse_set_limits(std::max<int>(0, b.left), std::max<int>(0, b.top),
                             std::max(0, std::min<int>(b.right, gfx::getmaxx()) - w),
                             std::max(0, std::min<int>(b.bottom, gfx::getmaxy()) - h));
  rubber_band_pen();
  platform::mouse_read(x, y);
  platform::mouse_off();
  gfx::rectangle(x, y, x + w, y + h);
  int buttons = 0;
  for (;;) {
    int nx = x, ny = y;
    buttons = platform::mouse_read(nx, ny);
    const bool moved = nx != x || ny != y;
    if (moved) {
      gfx::rectangle(x, y, x + w, y + h);
      x = nx;
      y = ny;
      gfx::rectangle(x, y, x + w, y + h);
    }
    if (buttons) break;
    if (platform::key_help_pending()) ui::show_help_topic(k_topic_place_icon);
    if (platform::input_over()) break;
    if (!moved) platform::wait_idle();
  }
  gfx::rectangle(x, y, x + w, y + h);
  platform::wait_left_release();
  platform::mouse_on();
  return buttons != 0;
}

// The name "1I" keeps: the path opened, upper-cased, cut at the first ".ICN".
std::string stored_name(const std::string& path) {
  std::string name = upper_case(path);
  const size_t ext = name.find(".ICN");
  if (ext != std::string::npos) name.resize(ext);
  return name;
}

// Puts the icon read into image onto the screen and into the scene; 1 when it was placed, at
// (x, y).
int place_icon(const std::string& path, const std::vector<uint8_t>& image, int on_clipboard, int& x,
               int& y) {
  const int w = image[0] | image[1] << 8, h = image[2] | image[3] << 8;
  const int aside = overlays_aside();
  int placed = place_outline(w, h, x, y);
  const int mode = placed ? AskPasteMode() : -1;
  placed = mode >= 0;
  if (placed) {
    platform::mouse_off();
    gfx::putimage(x, y, on_clipboard ? clipboard.buffer : image.data(), mode);
    const int16_t values[] = {int16_t(x), int16_t(y), int16_t(mode), int16_t(on_clipboard), 1, 0};
    if (emit_text_window()) scene_add_command(kind_icon, 6, values, stored_name(path).c_str());
  }
  if (aside) overlays_back();
  commit_done();
  apply_all_state();
  return placed;
}

}  // namespace

void load_icon_command(int edit) {
  reset_tool_state();
  std::string path = select_icon_file(0);
  if (path.empty()) return;
  if (is_device_name(path.c_str())) {
    platform::msg_box(634, "That is not a valid filename");
    return;
  }
  std::vector<uint8_t> image;
  if (!read_icon(path, image)) return;
  int on_clipboard = 1;
  if (clipboard_lock != 1) {
    const int answer =
        ui::ask_yes_no(75, 50, "Put Icon on Clipboard too?", k_yes, k_topic_on_clipboard);
    if (answer < 0) return;
    on_clipboard = answer == 1;
  }
  if (on_clipboard) {
    // The clipboard's block size is 16 bits: an image beyond that cannot be held.
    if (image.size() > 0xFFFF || !clipboard_reserve(uint32_t(image.size()))) {
      report_no_memory(long(image.size()), "Clipboard");
      return;
    }
    std::memcpy(clipboard.buffer, image.data(), image.size());
  }
  int x = 0, y = 0;
  if (place_icon(path, image, on_clipboard, x, y) && edit)
    ZoomEditor(x, y, x + (image[0] | image[1] << 8), y + (image[2] | image[3] << 8));
}
