#include "script/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/optimizer.h"
#include "script/drawable.h"
#include "script/syntax.h"
#include "util/utility.h"

uint16_t wrap_width = 0;
SaveState save_state{};

namespace {

// Number fields of a template before its repeat group or text, e.g. 3 for "P2#2#2#+2#".
int fixed_field_count(const char* templ) {
  ParsedTemplate parsed;
  if (!parse_template(templ, &parsed)) return 0;
  int n = 0;
  while (n < parsed.field_count && parsed.fields[n].kind == FieldKind::number) ++n;
  return n;
}

// True when the line end after this command would change it: the reader removes trailing
// CR and LF characters and takes a final backslash as a continuation.
bool damaged_by_line_end(const std::string& command) {
  char last = command.back();
  return last == '\r' || last == '\n' || last == '\\';
}

int is_head_option_kind(const ListNode* node) {
  int kind = static_cast<const SceneObject*>(node->payload)->kind;
  return kind == kind_kill_fields || kind == kind_reset_windows;
}

// Collects commands into "!" lines and writes each line to out.
struct LineWriter {
  FILE* out;
  bool one_per_line;
  std::string line = "!";
  bool last_damaged = false;
  bool failed = false;

  void flush() {
    if (line.size() <= 1) return;
    if (last_damaged) line += '|';
    line += '\n';
    if (std::fputs(line.c_str(), out) == EOF) failed = true;
    line = "!";
    last_damaged = false;
  }
  void add(const std::string& command) {
    if (command.empty()) return;
    bool full = line.size() + command.size() > size_t(script_line_limit);
    if (line.size() > 1 && (one_per_line || full)) flush();
    line += command;
    last_damaged = damaged_by_line_end(command);
  }
};

// Message 633 for a failed write: the file being saved and the host's reason.
void report_write_error(int error) {
  platform::msg_box(633, "Error writing %s: %s", name_only(save_state.target).c_str(),
                    platform::dos_error_text(error));
}

void report_no_temp(const char* name, int error) {
  platform::msg_box(635, "Cannot open temp file %s: %s", name, platform::dos_error_text(error));
}

// True when path may be a save target by its name alone: it names a file, not a device.
bool valid_save_name(const std::string& path) {
  return !path.empty() && !name_only(path).empty() && !is_device_name(path.c_str());
}

// The file a save replaces, refused with one message when it cannot be saved to.
int find_target(const std::string& path, platform::DosSaveTarget& target) {
  if (!valid_save_name(path)) {
    platform::msg_box(634, "That is not a valid filename");
    return 0;
  }
  std::string why;
  if (platform::dos_save_target(path, target, why)) return 1;
  platform::msg_box(634, "Cannot save to %s: %s", name_only(path).c_str(), why.c_str());
  return 0;
}

// Steps 6 and 7 of finishing: copies every non-empty line, then the final line end.
int copy_lines(FILE* in, const char* intermediate_path) {
  std::vector<char> line(finish_line_size);
  long lines_read = 0;
  while (std::fgets(line.data(), int(line.size()), in)) {
    ++lines_read;
    char* text = line.data();
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = '\0';
    if (n == 0) continue;
    if (!word_wrap_on(setup) || wrap_width == 0) {
      if (!write_counted("%s%s", text, "\n")) return 0;
    } else if (!write_wrapped(text)) {
      return 0;
    }
  }
  if (std::ferror(in)) {
    platform::msg_box(306, "Error reading file %s on line %ld", intermediate_path, lines_read);
    return 0;
  }
  return write_counted("%s", "\n");
}

// Closes the temporary file; a failed close means data did not reach the disk. It is reported
// only when nothing failed before, so that a failure shows one message.
int close_temp(int ok) {
  int closed = std::fclose(save_state.temp) == 0;
  save_state.temp = nullptr;
  if (ok && !closed) report_write_error(errno);
  return ok && closed;
}

// Steps 4 to 8 of finishing, from the open intermediate file to the target in its place.
int copy_to_target(FILE* in, const char* intermediate_path, const platform::DosSaveTarget& target) {
  std::string temp_path;
  save_state.temp = platform::dos_create_temp(target, temp_script_name, "w", temp_path);
  if (!save_state.temp) {
    report_no_temp(temp_script_name, errno);
    return 0;
  }
  int ok = 1;
  if (setup.form_feed) ok = write_counted("%c", 12);
  if (ok && setup.leading_line_end) ok = write_counted("%s", "\n");
  if (ok) ok = copy_lines(in, intermediate_path);
  ok = close_temp(ok);
  // Renaming over the target replaces it in one step, so no failure can lose the old file.
  if (ok && !platform::dos_replace(temp_path, target)) {
    report_write_error(errno);
    ok = 0;
  }
  if (!ok) std::remove(temp_path.c_str());
  return ok;
}

}  // namespace

std::string object_command(const SceneObject* object) {
  if (!object || object->kind < 0 || object->kind >= command_kind_count) return {};
  SceneObject shown = *object;
  if (shown.kind == kind_pencil && object_drawable(object)) shown.kind = kind_polygon;
  int count = object->values ? object->count : 0;
  int fixed = fixed_field_count(CommandDefTable[shown.kind].templ);
  if (shown.kind == kind_pencil) count = 0;
  int16_t padded[max_template_fields] = {};
  if (count < fixed) {
    std::copy(object->values, object->values + count, padded);
    shown.values = padded;
    count = fixed;
  }
  shown.count = int16_t(std::min(count, max_command_values));
  std::string out;
  write_command(&shown, &out);
  return out;
}

int write_objects(const LinkedList* list, FILE* out) {
  LineWriter writer{out, setup.one_per_line != 0};
  int head = 0;
  if (kill_fields_on(setup)) {
    writer.add("|1K");
    ++head;
  }
  if (setup.reset_windows) {
    writer.add("|*");
    ++head;
  }
  bool shielded = false;
  int position = head;
  for (const ListNode* n = list->head; n && position < 2; n = n->next, ++position)
    if (is_head_option_kind(n)) shielded = true;
  for (; shielded && head < 2; ++head) writer.add("|#");
  for (const ListNode* n = list->head; n; n = n->next)
    writer.add(object_command(static_cast<const SceneObject*>(n->payload)));
  writer.flush();
  return writer.failed || std::ferror(out) ? 0 : 1;
}

int write_counted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size_t(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  int32_t n = int32_t(text.size());
  if (setup.max_size > 0 && int64_t(save_state.written) + n >= int64_t(setup.max_size) - 1) {
    platform::msg_box(632, "File is larger than %ld bytes!", long(setup.max_size) - 1);
    return 0;
  }
  if (!save_state.temp) {
    report_write_error(EBADF);
    return 0;
  }
  if (std::fputs(text.c_str(), save_state.temp) == EOF) {
    report_write_error(errno);
    return 0;
  }
  save_state.written += n;
  return 1;
}

int write_wrapped(const char* line) {
  // Below 2 a piece would hold nothing but the backslash and wrapping would never end.
  size_t width = std::max<size_t>(wrap_width, 2);
  size_t rest = std::strlen(line);
  while (rest > width) {
    if (!write_counted("%.*s\\%s", int(width - 1), line, "\n")) return 0;
    line += width - 1;
    rest -= width - 1;
  }
  return write_counted("%s%s", line, "\n");
}

int finish_script(const char* intermediate_path) {
  save_state.written = 0;
  if (is_device_name(intermediate_path)) {
    platform::msg_box(634, "That is not a valid filename");
    return 0;
  }
  platform::DosSaveTarget target;
  int ok = 0;
  if (find_target(save_state.target, target)) {
    if (FILE* in = platform::dos_fopen(intermediate_path, "r")) {
      ok = copy_to_target(in, intermediate_path, target);
      std::fclose(in);
    } else {
      platform::msg_box_detail(platform::dos_error_text(errno), 309, "Cannot re-open File \"%s\"",
                               intermediate_path);
    }
  }
  platform::dos_remove(intermediate_path);
  return ok;
}

int save_scene_to(const char* path) {
  platform::DosSaveTarget target;
  if (!find_target(path, target)) return 0;
  save_state.target = path;
  if (auto_optimize_on(setup)) optimize_scene(&Scene, 1);
  std::string intermediate;
  FILE* out = platform::dos_create_temp(target, intermediate_script_name, "w", intermediate);
  if (!out) {
    report_no_temp(intermediate_script_name, errno);
    return 0;
  }
  int ok = write_objects(&Scene, out);
  int error = errno;
  if (std::fclose(out) != 0 && ok) {
    ok = 0;
    error = errno;
  }
  if (!ok) {
    std::remove(intermediate.c_str());
    report_write_error(error);
    return 0;
  }
  if (!finish_script(intermediate.c_str())) return 0;
  scene_modified = 0;  // the file now holds the scene
  return 1;
}

std::string overwrite_question(const char* path) {
  std::string name = name_only(path);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  char question[128];
  std::snprintf(question, sizeof question, "Overwrite file %-7s?", name.c_str());
  return question;
}

int confirm_overwrite(const char* path, int (*ask)(const char* question)) {
  if (!platform::dos_file_exists(path)) return 1;
  return ask && ask(overwrite_question(path).c_str()) == 1 ? 1 : 0;
}
