#include "ui/file_selector.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>

#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "ui/file_listing.h"
#include "ui/pick_list.h"
#include "ui/text_field.h"
#include "util/utility.h"

namespace ui {

FileSelectorHooks g_file_selector_hooks = {nullptr, nullptr};

namespace {

// The standard file dialog, placed in the margins of the selector's list (window 458 x 295).
// clang-format off
constexpr Control k_file_dialog[file_dialog_size] = {
  // x    y   style image    toggled  font size label       len buffer   st la frame        ac action   key def every help h  w  filter
  {  35, -45, 0, nullptr, nullptr, 1, 1, "  OK  ",    0,  nullptr, 0, 0, k_no_frame, 1, nullptr, 0, 1, 0, -1,  0, 0, nullptr},  // file_ok
  { 130, -45, 0, nullptr, nullptr, 1, 1, "CANCEL",    0,  nullptr, 0, 0, k_no_frame, 1, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_cancel
  { 107, 164, 0, nullptr, nullptr, 0, 1, nullptr,     38, nullptr, 0, 1, k_no_frame, 1, nullptr, 0, 0, 0, 354, 0, 0, nullptr},  // file_path
  { 107, 186, 0, nullptr, nullptr, 0, 1, nullptr,     38, nullptr, 0, 1, k_no_frame, 1, nullptr, 0, 0, 0, 355, 0, 0, nullptr},  // file_pattern
  { 107, 208, 0, nullptr, nullptr, 0, 1, nullptr,     38, nullptr, 0, 1, k_no_frame, 1, nullptr, 0, 0, 1, 356, 0, 0, nullptr},  // file_name
  {  35,   9, 0, nullptr, nullptr, 0, 1, nullptr,     0,  nullptr, 0, 0, 0,          0, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_title
  {  35, 170, 0, nullptr, nullptr, 0, 1, "Path",      0,  nullptr, 0, 0, 0,          0, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_path_label
  {  35, 192, 0, nullptr, nullptr, 0, 1, "Pattern",   0,  nullptr, 0, 0, 0,          0, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_pattern_label
  {  35, 214, 0, nullptr, nullptr, 0, 1, "Filename",  0,  nullptr, 0, 0, 0,          0, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_name_label
  { 250, -45, 0, nullptr, nullptr, 1, 1, "CONFIG",    0,  nullptr, 0, 0, k_no_frame, 1, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_config
  { 345, -45, 0, nullptr, nullptr, 1, 1, "OPTION",    0,  nullptr, 0, 0, k_no_frame, 1, nullptr, 0, 0, 0, -1,  0, 0, nullptr},  // file_option
};
// clang-format on

constexpr size_t k_pattern_size = k_file_field_length + 1;

// The selector while it runs: the fields' buffers, the caller's buffers and the listing.
struct FileSelector {
  char path[k_file_buffer_size];
  char pattern[k_file_buffer_size];
  char* name;         // the caller's name buffer, the name field's
  char* caller_dir;   // receive the path and pattern after a change of directory
  char* caller_pattern;
  LinkedList rows;
  Control* controls;
  int control_count;
  char title[k_label_max + 1];  // the title label with "Load" or "Save" in front
  std::string listed_path;      // the fields the rows were last read with
  std::string listed_pattern;
  bool list_shown;  // the fields are on the screen (the list runs)
  PickList* open_list;  // the list while the selector runs, null otherwise
};

FileSelector g_selector;
std::string g_result;

void copy_field(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from ? from : "");
}

void trim_field(char* field) {
  const std::string trimmed = trim_blanks(field);
  std::memcpy(field, trimmed.c_str(), trimmed.size() + 1);
}

void upper_field(char* field) {
  const std::string upper = upper_case(field);
  std::memcpy(field, upper.c_str(), upper.size() + 1);
}

void redraw_fields(PickList& list) {
  if (!g_selector.list_shown) return;
  for (int index : {file_path, file_pattern, file_name}) {
    if (index < g_selector.control_count) control_draw(list.window, index, g_selector.controls);
  }
}

void row_painter(int chars, const char* text, int x, int y) {
  char line[256];
  std::snprintf(line, sizeof line, "%.*s", chars, text);
  gfx::setcolor(0);
  gfx::outtextxy(x, y, line);
}

void report_unreadable(const std::string& spec) {
  platform::msg_box(-1, "Cannot read the directory of %s", spec.c_str());
}

// Reads the directory of the path and pattern fields into the list. 2 (rebuild) when read; 0
// with the fields as they were at the last reading when it could not be.
int reread_directory(PickList& list) {
  const std::string spec = file_search_spec(g_selector.path, g_selector.pattern);
  LinkedList fresh{};
  const int read = file_listing_read(spec, fresh);
  if (read != 1) {
    if (read < 0) report_unreadable(spec);
    copy_field(g_selector.path, sizeof g_selector.path, g_selector.listed_path.c_str());
    copy_field(g_selector.pattern, sizeof g_selector.pattern, g_selector.listed_pattern.c_str());
    redraw_fields(list);
    return 0;
  }
  file_listing_free(g_selector.rows);
  g_selector.rows = fresh;
  upper_field(g_selector.path);
  upper_field(g_selector.pattern);
  g_selector.listed_path = g_selector.path;
  g_selector.listed_pattern = g_selector.pattern;
  redraw_fields(list);
  copy_field(g_selector.caller_dir, k_file_buffer_size, g_selector.path);
  copy_field(g_selector.caller_pattern, k_pattern_size, g_selector.pattern);
  list.top_index = 0;
  return 2;
}

// A name with wildcards in the name field: its drive and directory (when it has them) become
// the path, its name and extension the pattern, and the directory is read again.
int apply_wildcard_name(PickList& list) {
  const platform::DosPathParts parts = platform::dos_split(g_selector.name);
  if (!parts.drive.empty() || !parts.dir.empty())
    copy_field(g_selector.path, sizeof g_selector.path, (parts.drive + parts.dir).c_str());
  copy_field(g_selector.pattern, k_pattern_size, (parts.name + parts.ext).c_str());
  g_selector.name[0] = 0;
  return reread_directory(list);
}

int button_hook(PickList* list, int control) {
  if (control >= file_path && control <= file_name) {
    trim_field(g_selector.path);
    trim_field(g_selector.pattern);
    trim_field(g_selector.name);
    if (!g_selector.name[0]) return reread_directory(*list);
    if (has_wildcards(g_selector.name))
      return apply_wildcard_name(*list);
    return 1;  // a plain name ends the selector; file_select completes it
  }
  if (control == file_config) {
    if (!g_file_selector_hooks.choose_directory) {
      platform::beep_error();
      return 0;
    }
    const char* dir = g_file_selector_hooks.choose_directory();
    if (!dir || std::strcmp(dir, g_selector.path) == 0) return 0;
    copy_field(g_selector.path, sizeof g_selector.path, dir);
    return reread_directory(*list);
  }
  if (control == file_option) {
    if (g_file_selector_hooks.output_options) {
      g_file_selector_hooks.output_options();
    } else {
      platform::beep_error();
    }
  }
  return 0;
}

// What the ended list gives: the picked row's file, else the typed name, else nothing (empty).
// host_only tells that the name is a host file's own spelling, to be kept as it is.
std::string ended_with(const PickList& list, void* chosen, bool& host_only) {
  host_only = false;
  if (chosen) {
    const char* row = static_cast<const char*>(chosen);
    host_only = file_row_is_host_only(row);
    const std::string name = host_only ? file_row_host_name(row)
                                       : trim_blanks(std::string(row).substr(1, 12));
    return upper_case(dir_prefix(trim_blanks(g_selector.path))) + name;
  }
  if (list.cancelled) return "";
  const std::string typed = trim_blanks(g_selector.name);
  if (typed.empty()) return "";
  return complete_file_name(typed, trim_blanks(g_selector.path), trim_blanks(g_selector.pattern));
}

// True, after showing why, for a name no file can have: blanks in it, or a device's name.
bool refused_name(const std::string& name) {
  if (name.find_first_of(" \t") != std::string::npos) {
    platform::msg_box(-1, "Filenames cannot contain TABS or SPACES!  Please try again");
    return true;
  }
  if (platform::dos_is_device(name)) {
    platform::msg_box(-1, "%s is a device, not a file.  Please try again",
                      upper_case(platform::dos_split(name).name).c_str());
    return true;
  }
  return false;
}

void set_field(Control& field, char* buffer) {
  field.field_buffer = buffer;
  field.field_length = k_file_field_length;
}

}  // namespace

int file_dialog_init(FileDialog& dialog, const char* title, bool with_option) {
  std::copy(std::begin(k_file_dialog), std::end(k_file_dialog), dialog.controls);
  copy_field(dialog.title, sizeof dialog.title, title);
  dialog.controls[file_title].label = dialog.title;
  return with_option ? file_dialog_size : file_option;
}

const char* file_select(int save, int control_count, Control* controls, int keep_name,
                        int help_topic, char* dir, char* pattern, char* name) {
  FileSelector& s = g_selector;
  s = FileSelector{};
  s.name = name;
  s.caller_dir = dir;
  s.caller_pattern = pattern;
  s.controls = controls;
  s.control_count = control_count;
  const char* caller_title = control_count > file_title ? controls[file_title].label : nullptr;
  if (caller_title) {
    copy_field(s.title, sizeof s.title, caller_title);
    if (std::strlen(s.title) >= 4) std::memcpy(s.title, save ? "Save" : "Load", 4);
    controls[file_title].label = s.title;
  }
  copy_field(s.path, sizeof s.path, dir);
  copy_field(s.pattern, k_pattern_size, pattern);
  s.listed_path = s.path;
  s.listed_pattern = s.pattern;
  if (!keep_name) name[0] = 0;
  set_field(controls[file_path], s.path);
  set_field(controls[file_pattern], s.pattern);
  set_field(controls[file_name], name);

  const std::string spec = file_search_spec(trim_blanks(s.path), trim_blanks(s.pattern));
  const int read = file_listing_read(spec, s.rows);
  if (read == 0) {
    platform::key_flush();
    if (caller_title) controls[file_title].label = caller_title;
    return nullptr;
  }
  if (read < 0) report_unreadable(spec);
  const AltTextHook alt_hook = g_text_field.alt_text_hook;
  g_text_field.alt_text_hook = nullptr;
  PickList* list = pick_list_create(89, 15, 458, 295, 35, 24, 49, 7, 10, &s.rows, 0, row_painter,
                                    nullptr, controls, control_count, button_hook, help_topic);
  s.open_list = list;
  const char* result = nullptr;
  while (list) {
    bool host_only = false;
    s.list_shown = true;
    void* chosen = pick_list_run(list);
    s.list_shown = false;
    if (!chosen && !list->cancelled && has_wildcards(name)) {
      trim_field(name);
      apply_wildcard_name(*list);
      continue;
    }
    const std::string ended = ended_with(*list, chosen, host_only);
    if (ended.empty()) break;
    if (!host_only && refused_name(ended)) {
      name[0] = 0;
      continue;
    }
    g_result = host_only ? ended : upper_case(ended);
    result = g_result.c_str();
    break;
  }
  s.open_list = nullptr;
  pick_list_free(list);
  file_listing_free(s.rows);
  g_text_field.alt_text_hook = alt_hook;
  if (caller_title) controls[file_title].label = caller_title;
  return result;
}

const char* select_in_folder(KindFolder& folder, DirectoryKind kind, const char* pattern,
                             int save, const char* title, int keep_name, int help_topic,
                             char* name) {
  if (!folder.set) {
    const ListNode* first = search_lists[kind].head;
    std::snprintf(folder.dir, sizeof folder.dir, "%s",
                  first ? static_cast<const char*>(first->payload) : "");
    std::snprintf(folder.pattern, sizeof folder.pattern, "%s", pattern);
    folder.set = true;
  }
  FileDialog dialog;
  const int count = file_dialog_init(dialog, title, false);
  return file_select(save, count, dialog.controls, keep_name, help_topic, folder.dir,
                     folder.pattern, name);
}

void file_selector_abandon() {
  if (!g_selector.open_list) return;
  pick_list_free(g_selector.open_list);
  g_selector.open_list = nullptr;
  file_listing_free(g_selector.rows);
}

}  // namespace ui
