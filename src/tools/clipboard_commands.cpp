#include "tools/clipboard_commands.h"

#include <cstdio>

#include "images/clipboard.h"
#include "images/icon_file.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "tools/drawing_tools.h"
#include "ui/choosers.h"
#include "ui/file_selector.h"
#include "ui/menubar.h"
#include "ui/message_box.h"
#include "ui/save_file.h"
#include "util/utility.h"

int clipboard_lock = 0;

namespace {

constexpr int k_topic_destroyed = 317;
constexpr int k_topic_no_clipboard = 318;
constexpr int k_topic_icon_selector = 108;
constexpr int k_topic_paste_lock = 92;
constexpr int k_topic_clipboard_lock = 93;

constexpr const char* k_paste_lock_items[] = {
    "~D~ISABLE LOCK",         "Normal mode     (~C~OPY)", "Compliment mode (~X~OR)",
    "Merge mode      (~O~R)", "Mask mode       (~A~ND)",  "Inverse mode    (~N~OT)",
};
constexpr const char* k_clipboard_lock_items[] = {
    "~N~o -- Ask for each Icon",
    "~Y~es - Auto-Paste each Icon",
};

// The icon selector's directory and pattern, kept between uses; it starts in the first icon
// directory.
struct IconSelector {
  char dir[ui::k_file_buffer_size] = "";
  char pattern[ui::k_file_buffer_size] = "*.ICN";
  bool dir_set = false;
};
IconSelector icon_selector;

}  // namespace

std::string select_icon_file(int save) {
  if (!icon_selector.dir_set) {
    const ListNode* first = search_lists[dir_icons].head;
    std::snprintf(icon_selector.dir, sizeof icon_selector.dir, "%s",
                  first ? static_cast<const char*>(first->payload) : "");
    icon_selector.dir_set = true;
  }
  ui::FileDialog dialog;
  const int count = ui::file_dialog_init(dialog, ui::k_file_titles[1], false);
  char name[ui::k_file_buffer_size] = "";
  const char* chosen = ui::file_select(save, count, dialog.controls, 0, k_topic_icon_selector,
                                       icon_selector.dir, icon_selector.pattern, name);
  return chosen ? chosen : "";
}

namespace {}  // namespace

void clipboard_commands_reset() {
  paste_lock = -1;
  clipboard_lock = 0;
  icon_selector = IconSelector{};
}

void destroy_clipboard_command() {
  if (DestroyClipboard())
    platform::msg_box(k_topic_destroyed, "Clipboard destroyed");
  else
    platform::msg_box(k_topic_no_clipboard, "The Clipboard has not been created yet");
}

int save_clipboard_to(const std::string& path) {
  if (!clipboard.buffer) {
    platform::msg_box(k_topic_no_clipboard, "The Clipboard has not been created yet");
    return 0;
  }
  return save_icon_image(path, clipboard.buffer);
}

int save_icon_image(const std::string& path, const uint8_t* image) {
  return ui::save_user_file(path, "ICON", image, size_t(icon_image_size(image)));
}

void save_clipboard_command() {
  if (!clipboard.buffer) {
    platform::msg_box(k_topic_no_clipboard, "The Clipboard has not been created yet");
    return;
  }
  const std::string chosen = select_icon_file(1);
  if (chosen.empty()) return;
  save_clipboard_to(add_default_ext(chosen, ".ICN"));
}

void choose_paste_lock() {
  const int choice = ui::choose_from_list(-1, -1, k_paste_lock_items, "Paste Lock Modes",
                                          paste_lock + 1, k_topic_paste_lock);
  if (choice < 0) return;
  paste_lock = choice - 1;
  ui::menu_check(ui::menu_options, ui::options_menu::paste_lock, choice > 0);
  ui::menu_set_label(ui::menu_options, ui::options_menu::paste_lock, ui::paste_lock_labels[choice]);
}

void choose_clipboard_lock() {
  const int choice =
      ui::choose_from_list(-1, -1, k_clipboard_lock_items, "Lock Icon onto Clipboard?",
                           clipboard_lock, k_topic_clipboard_lock);
  if (choice < 0) return;
  clipboard_lock = choice;
  ui::menu_check(ui::menu_options, ui::options_menu::clipboard_lock, choice);
  ui::menu_set_label(ui::menu_options, ui::options_menu::clipboard_lock,
                     ui::clipboard_lock_labels[choice]);
}
