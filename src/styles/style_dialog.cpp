/*
 * Holds what the style editors share: input polling, button layout, image drawing, and the
 * choosing, reading and writing of small fixed-size files. style_poll reduces mouse and keyboard
 * to one result, either the index of a control or a k_poll_ code, which the editors' loops act on.
 * Reading has two layers: read_style_file only returns a code, while read_named_style_file also
 * shows messages for most failures.
 */
#include "styles/style_dialog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "images/resource.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/help_hook.h"

namespace styles {

namespace {

// Each kind's selector keeps where the user left it.
ui::KindFolder g_folders[directory_kind_count];

}  // namespace

// Returns a pointer into path, not a copy, so it lives only as long as path does. "C:A.PAT" gives
// "A.PAT", and a path that ends in a separator gives an empty string.
const char* file_name_part(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

int style_poll(ui::Window* window, int count, ui::Control* controls, int help_topic, int& x,
               int& y) {
  int key = 0;
  return style_poll(window, count, controls, help_topic, x, y, key);
}

// Blocks until there is something to report. x and y are the last mouse position read, and
// key_read is written only for k_poll_key. A held button is reported on each call, so the caller
// must wait for its release where one press should count once.
int style_poll(ui::Window* window, int count, ui::Control* controls, int help_topic, int& x, int& y,
               int& key_read) {
  platform::mouse_on();
  for (;;) {
    if (platform::close_requested()) return k_poll_closed;
    const int buttons = platform::mouse_read(x, y);
    if (buttons & platform::k_button_left) {
      const int index = ui::dialog_poll(window, x, y, count, controls);
      if (index >= 0) return index;
      return k_poll_press;
    }
    // The key is only looked at, not removed, so that dialog_poll can still find it below.
    const uint16_t key = platform::bios_key_waiting();
    if (!key) {
      // Tested only when no key is waiting, so keys already queued are handled first.
      if (platform::input_over()) return k_poll_closed;
      platform::wait_idle();
      continue;
    }
    // A BIOS key holds the character in its low byte and the scan code in its high byte. F1 has no
    // character, so it is recognised by the scan code.
    if ((key & 0xFF) == platform::k_char_escape) {
      platform::bios_key_read();
      return k_poll_closed;
    }
    if ((key >> 8) == platform::k_scan_f1) {
      platform::bios_key_read();
      ui::show_help_topic(help_topic);
      continue;
    }
    // The position -1, -1 stands for no mouse press, so only the key can choose a control.
    const int index = ui::dialog_poll(window, -1, -1, count, controls);
    if (index >= 0) return index;
    // If the key is still queued it is removed here; otherwise the next call would report it
    // again.
    if (platform::bios_key_waiting() == key) platform::bios_key_read();
    key_read = key;
    return k_poll_key;
  }
}

ui::Control style_button(int x, int y, const char* label, int scan, int is_default) {
  return ui::plain_button(x, y, label, 1, scan, is_default);
}

// Shares the free width as equal gaps before, between and after the buttons. Three buttons 200
// wide in total between 7 and 315 get gaps of (308 - 200) / 4 = 27, so the first starts at 34.
// Fonts must be set beforehand.
void spread_buttons(ui::Control* buttons, int count, int left, int right) {
  int total = 0;
  for (int i = 0; i < count; ++i)
    total += ui::label_extent(buttons[i].label, buttons[i].font, buttons[i].size).width;
  const int gap = (right - left - total) / (count + 1);
  int x = left + gap;
  for (int i = 0; i < count; ++i) {
    buttons[i].x = int16_t(x);
    x += ui::label_extent(buttons[i].label, buttons[i].font, buttons[i].size).width + gap;
  }
}

void draw_resource(int res_id, int x, int y, int op) {
  const uint8_t* image = ui::resource_images.image[res_id];
  // A resource with no image is skipped and nothing is drawn.
  if (image) gfx::putimage(x, y, image, op);
}

const char* select_style_file(int save, const char* title, DirectoryKind kind, const char* mask,
                              int help_topic, char* name, int keep_name) {
  return ui::select_in_folder(g_folders[kind], kind, mask, save, title, keep_name, help_topic,
                              name);
}

int read_style_file(const char* name, DirectoryKind kind, uint8_t* bytes, size_t size, char* path) {
  std::snprintf(path, ui::k_file_buffer_size, "%s", name);
  FILE* file = platform::dos_fopen_regular(path, "rb");
  if (!file) {
    // If the name as given does not open, its last part alone is tried along the search list for
    // this kind. path must hold k_file_buffer_size characters.
    std::snprintf(path, ui::k_file_buffer_size, "%s", file_name_part(name));
    file = open_regular_on_search_path(&search_lists[kind], path, ui::k_file_buffer_size, "rb");
  }
  if (!file) return errno == ENOENT ? k_read_not_found : k_read_cannot_open;
  // Reading up to 64 bytes instead of size exposes a file that is too long: 20 bytes where 16 are
  // expected is a wrong size. size must therefore stay below 64; bytes is written only on success.
  uint8_t held[64];
  const size_t got = std::fread(held, 1, sizeof held, file);
  std::fclose(file);
  if (got != size) return k_read_wrong_size;
  std::memcpy(bytes, held, size);
  return k_read_ok;
}

// k_read_reported means the user has already seen a message. A wrong size comes back without one,
// so the caller must report it.
int read_named_style_file(const char* name, DirectoryKind kind, uint8_t* bytes, size_t size) {
  if (platform::dos_is_device(name)) {
    platform::msg_box(-1, "That is not a valid filename");
    return k_read_reported;
  }
  char path[ui::k_file_buffer_size];
  const int got = read_style_file(name, kind, bytes, size, path);
  if (got == k_read_not_found) platform::msg_box(-1, "File not found");
  if (got == k_read_cannot_open) platform::msg_box(-1, "Can't open file \"%s\"", name);
  return got == k_read_ok || got == k_read_wrong_size ? got : k_read_reported;
}

int write_style_file(const char* path, const uint8_t* bytes, size_t size) {
  platform::DosSaveTarget target;
  std::string why;
  if (!platform::dos_save_target(path, target, why)) {
    platform::report_error("Can't save \"%s\": %s", path, why.c_str());
    return 0;
  }
  const int saved = platform::dos_save_file(target, "STYLE", "wb", [&](FILE* file) {
    // A short write counts as a failure, not as a saved file.
    return std::fwrite(bytes, 1, size, file) == size ? 1 : 0;
  });
  if (!saved) platform::report_sys_error("Can't write file \"%s\"", path);
  return saved;
}

}  // namespace styles
