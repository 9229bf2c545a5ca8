/*
 * Runs the menu commands that destroy or save the clipboard image and the two choosers that set
 * paste_lock and clipboard_lock. Saving goes from the command through select_icon_file, which
 * keeps its folder in icon_folder, to save_clipboard_to and save_icon_image, which hands the bytes
 * to ui::save_user_file. Each chooser writes its lock first and then updates the check mark and
 * label of its Options menu item, so the three stay in step.
 */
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

// The row is the lock's value plus 1: DISABLE LOCK, row 0, is -1 and COPY, row 1, is 0, up to NOT,
// row 5, which is 4. Reordering the rows changes the stored modes.
constexpr const char* k_paste_lock_items[] = {
    "~D~ISABLE LOCK",         "Normal mode     (~C~OPY)", "Compliment mode (~X~OR)",
    "Merge mode      (~O~R)", "Mask mode       (~A~ND)",  "Inverse mode    (~N~OT)",
};
constexpr const char* k_clipboard_lock_items[] = {
    "~N~o -- Ask for each Icon",
    "~Y~es - Auto-Paste each Icon",
};

// The icon selector keeps where the user left it between uses.
ui::KindFolder icon_folder;

}  // namespace

std::string select_icon_file(int save) {
  char name[ui::k_file_buffer_size] = "";
  const char* chosen = ui::select_in_folder(icon_folder, dir_icons, "*.ICN", save,
                                            ui::k_file_titles[1], 0, k_topic_icon_selector, name);
  // Copied into a string because chosen may point into name, which ends with this call.
  return chosen ? chosen : "";
}

void clipboard_commands_reset() {
  paste_lock = -1;
  clipboard_lock = 0;
  icon_folder = ui::KindFolder{};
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
  // The length is worked out from the image itself, so image must start with a valid header.
  return ui::save_user_file(path, "ICON", image, size_t(icon_image_size(image)));
}

void save_clipboard_command() {
  // Tested before the selector opens, so no file name is asked for when there is nothing to save.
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
  // Row 3 (OR) stores 2, checks the item and takes label 3; row 0 unchecks it.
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
