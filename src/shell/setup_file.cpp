/*
 * Moves the user's preferences between the live flags with their menu marks, the setup record and
 * the setup file. Saving gathers the flags into the record and writes it in one piece; loading
 * fills the record first and sets the flags from it only when the file was long enough. A missing
 * file is created from the current state, while one that cannot be read is reported and left
 * alone. The Bezier count is brought into range after a full read and after a short one.
 */
#include "shell/setup_file.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "elements/mouse_regions.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "render/toolbox.h"
#include "scene/search_lists.h"
#include "script/writer.h"
#include "ui/menubar.h"

namespace {

constexpr size_t k_name_size = 256;

uint16_t flag(int on) { return on ? 1 : 0; }

void copy_switches_into_record() {
  setup.file_width = wrap_width;
  setup.zooming_windows = flag(zooming_windows);
  setup.status_bar = flag(status_bar.visible);
  setup.show_fields = flag(show_fields);
  setup.toolbox = flag(toolbox.visible);
  setup.show_borders = flag(show_borders);
  ui::menu_check(ui::menu_windows, ui::windows_menu::show_borders, show_borders);
}

// A count outside the range is not one the Bezier prompt would accept.
void guard_bezier_segments() {
  if (setup.bezier_segments < bezier_segments_min || setup.bezier_segments > bezier_segments_max)
    setup.bezier_segments = bezier_segments_fallback;
}

// The bytes of the fields a read of got bytes holds completely: a short file leaves the fields
// it has in place and a field it cuts as it was.
size_t whole_fields(size_t got) {
  // An int32_t field starts at max_size, so a read ending one to three bytes into it falls back to
  // that field's start. Elsewhere the count is rounded down to even: 7 bytes give 6.
  if (got >= sizeof(SetupRecord)) return sizeof(SetupRecord);
  size_t max_size_at = offsetof(SetupRecord, max_size);
  if (got > max_size_at && got < max_size_at + sizeof(int32_t)) return max_size_at;
  return got & ~size_t(1);
}

}  // namespace

int save_setup() {
  FILE* file = platform::dos_fopen(setup_file_name, "wb");
  if (!file) {
    platform::msg_box(topic_setup_no_open, "Unable to open file \"%s\" for output",
                      setup_file_name);
    return 0;
  }
  copy_switches_into_record();
  bool written = std::fwrite(&setup, sizeof setup, 1, file) == 1;
  // Buffered bytes may reach the disk only at the close, so a failing fclose counts as a failed
  // write even after fwrite succeeded.
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    platform::msg_box(topic_setup_no_write, "Error writing to file \"%s\"", setup_file_name);
    return 0;
  }
  return 1;
}

void apply_setup() {
  wrap_width = setup.file_width;
  zooming_windows = setup.zooming_windows != 0;
  status_bar.visible = setup.status_bar != 0;
  show_fields = setup.show_fields != 0;
  toolbox.visible = setup.toolbox != 0;
  show_borders = setup.show_borders != 0;
  renderer.show_invisible_points = setup.show_invisible_points != 0;
  ui::menu_check(ui::menu_options, ui::options_menu::zooming_windows, zooming_windows);
  ui::menu_check(ui::menu_options, ui::options_menu::status_bar, status_bar.visible);
  ui::menu_check(ui::menu_mouse, ui::mouse_menu::show_fields, show_fields);
  ui::menu_check(ui::menu_options, ui::options_menu::toolbox, toolbox.visible);
  ui::menu_check(ui::menu_misc, ui::misc_menu::show_invisible_points,
                 renderer.show_invisible_points);
  ui::menu_check(ui::menu_windows, ui::windows_menu::show_borders, show_borders);
  guard_bezier_segments();
}

int load_setup() {
  char name[k_name_size];
  std::snprintf(name, sizeof name, "%s", setup_file_name);
  // Cleared so that an older error code cannot decide between a missing file, which is created,
  // and an unreadable one, which is reported.
  errno = 0;
  FILE* file = open_regular_on_search_path(&search_lists[dir_config], name, sizeof name, "rb");
  if (!file && errno != ENOENT) {
    // There, but not a file that can be read: the user's file is not replaced.
    platform::msg_box(topic_setup_no_read, "Error reading from file \"%s\"", setup_file_name);
    return 0;
  }
  if (!file) {
    if (setup.bezier_segments < bezier_segments_min) setup.bezier_segments = bezier_segments_new;
    setup.reserved_16 = 0;
    return save_setup();
  }
  // The bytes go to a local record first, so a field cut by a short file never reaches setup half
  // changed.
  SetupRecord read{};
  size_t got = std::fread(&read, 1, sizeof read, file);
  std::fclose(file);
  std::memcpy(&setup, &read, whole_fields(got));
  // After a short file the record holds the fields that were complete, but apply_setup is skipped
  // and the live flags stay as they were.
  if (got != sizeof setup) {
    guard_bezier_segments();
    platform::msg_box(topic_setup_no_read, "Error reading from file \"%s\"", name);
    return 0;
  }
  apply_setup();
  return 1;
}

void save_setup_command() {
  if (save_setup()) platform::msg_box(topic_setup_saved, "Setup Information Saved");
}
