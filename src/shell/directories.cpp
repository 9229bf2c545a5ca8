#include "shell/directories.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/data_dir.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "util/utility.h"

namespace {

constexpr int k_line_size = 256;  // a configuration line holds at most 255 characters

// Adds a copy of dir to the list, with a "\" appended unless it ends in a separator.
int add_directory(LinkedList* list, const std::string& dir) {
  std::string stored = dir;
  if (stored.back() != '\\' && stored.back() != '/') stored += '\\';
  char* copy = strdup(stored.c_str());
  if (!copy) return 0;
  if (list_append(list, copy)) return 1;
  std::free(copy);
  return 0;
}

// Cuts the comment, the line end and the outer spaces, and upper-cases what is left.
void clean_line(char* line) {
  if (char* comment = std::strchr(line, ';')) *comment = '\0';
  trim_both(strip_line_end(line));
  for (char* p = line; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
}

// The kind whose specifier starts line, or -1. A specifier alone on its line has lost its
// blank to the trimming and still counts.
int match_specifier(const char* line, const char** rest) {
  for (int kind = 0; kind < directory_kind_count; ++kind) {
    const char* specifier = DirectoryKinds[kind].specifier;
    size_t n = std::strlen(specifier);
    if (std::strncmp(line, specifier, n) == 0) {
      *rest = line + n;
      return kind;
    }
    if (std::strlen(line) == n - 1 && std::strncmp(line, specifier, n - 1) == 0) {
      *rest = line + n - 1;
      return kind;
    }
  }
  return -1;
}

int unknown_specifier(const char* line) {
  platform::console_printf(stdout, "Unknown Directory specifier:\n\n");
  platform::console_printf(stdout, "%s\n\nHit any key to continue: ", line);
  std::fflush(stdout);
  platform::console_wait_key();
  return exit_unknown_specifier;
}

// Reads the lines of an open CANVORA.DIR into the lists. 0 or an exit code; for an unknown
// specifier the line is left in unknown, to be shown once the file is closed (a scripted run
// may stop in the wait for a key that follows).
int read_config_lines(FILE* file, std::string& unknown) {
  char line[k_line_size];
  long number = 0;
  while (true) {
    ++number;
    if (!std::fgets(line, sizeof line, file)) {
      if (!std::ferror(file)) return 0;
      platform::report_sys_error("Error reading CANVORA.DIR on line #%ld\n", number);
      return exit_directory_config;
    }
    clean_line(line);
    if (line[0] == '\0') continue;
    const char* rest = nullptr;
    int kind = match_specifier(line, &rest);
    if (kind < 0) {
      unknown = line;
      return exit_unknown_specifier;
    }
    rest += std::strspn(rest, " \t");
    if (*rest == '\0') continue;
    if (!add_directory(&search_lists[kind], rest)) {
      platform::report_error("Insufficient Memory for Directory Config");
      return exit_directory_config;
    }
  }
}

// The directory of the program's data files as a DOS directory string.
std::string data_directory() {
  std::string dir = platform::program_dir();
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir;
}

// --- Checking the layout -------------------------------------------------------------------

constexpr int k_max_components = 64;

DirectoryCheckMode g_check_mode = check_ask;

void say(const char* format, const char* text) { platform::console_printf(stdout, format, text); }

// The prefixes of dir from its first component to its last ("A\B\" gives "A", "A\B"), the
// drive or root kept at the front.
std::vector<std::string> path_prefixes(const std::string& dir) {
  std::vector<std::string> out;
  size_t start = 0;
  if (dir.size() >= 2 && dir[1] == ':') start = 2;
  while (start < dir.size() && (dir[start] == '\\' || dir[start] == '/')) ++start;
  for (size_t i = start; i < dir.size() && out.size() < k_max_components; ++i) {
    bool separator = dir[i] == '\\' || dir[i] == '/';
    if (separator && i > start) out.push_back(dir.substr(0, i));
    if (separator) start = i + 1;
  }
  if (start < dir.size() && out.size() < k_max_components) out.push_back(dir);
  return out;
}

void ask_about(const std::string& prefix) {
  platform::console_clear(stdout);
  say("%s", "Your directory configuration is incomplete.  In order for Canvora to\n");
  say("%s", "operate properly, the following directory must exist:\n\n\n");
  say("         %s\n\n\n\n\n\n", prefix.c_str());
  say("%s", "Do you wish to:  (C)reate it, \n");
  say("%s", "                 (M)ake all necessary directories, or\n");
  say("%s", "                 (S)kip configuration? ");
}

// The user's answer: 'C', 'M' or 'S'. Other keys beep; a console without keys answers 'S'.
int answer_key() {
  while (true) {
    int key = platform::console_wait_key();
    if (key < 0) return 'S';
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    if (key == 'C' || key == 'M' || key == 'S') return key;
    platform::beep_short();
  }
}

// 1 when prefix was made; otherwise the failure was shown and the mode is ask again.
int create_asked(const std::string& prefix) {
  if (platform::dos_mkdir(prefix)) {
    platform::console_clear(stdout);
    return 1;
  }
  say("\n\nCould not create directory %s\n\n", prefix.c_str());
  say("%s", "Hit any key to continue: ");
  platform::console_wait_key();
  g_check_mode = check_ask;
  return 0;
}

// One missing prefix: 1 when it exists afterwards. On 0 the mode tells why: skipped by the
// user, or ask again after a failed creation.
int make_prefix(const std::string& prefix) {
  if (g_check_mode == check_make_all) {
    if (platform::dos_mkdir(prefix)) {
      say("Directory was made: %s\n", prefix.c_str());
      return 1;
    }
    say("Directory NOT made: %s\n", prefix.c_str());
    g_check_mode = check_ask;
    return 0;
  }
  ask_about(prefix);
  switch (answer_key()) {
    case 'C':
      return create_asked(prefix);
    case 'M':
      platform::console_clear(stdout);
      g_check_mode = check_make_all;
      return create_asked(prefix);
    default:
      g_check_mode = check_skipped;
      platform::console_clear(stdout);
      return 0;
  }
}

int check_one_directory(const char* entry) {
  std::string dir = dir_only(entry);
  if (dir.empty() || platform::dos_dir_exists(dir)) return 1;
  if (g_check_mode != check_make_all) platform::console_clear(stdout);
  for (const std::string& prefix : path_prefixes(dir))
    if (!platform::dos_dir_exists(prefix) && !make_prefix(prefix)) return 0;
  return 1;
}

// 1 when every directory of the list passed.
int check_list(const LinkedList& list) {
  for (ListNode* node = list.head; node; node = node->next)
    if (!check_one_directory(static_cast<const char*>(node->payload))) return 0;
  return 1;
}

}  // namespace

int check_directories() {
  g_check_mode = check_ask;
  bool made_all = false;
  for (int kind = 0; kind < directory_kind_count; ++kind) {
    if (!check_list(search_lists[kind])) return g_check_mode == check_skipped ? 1 : 0;
    made_all = made_all || g_check_mode == check_make_all;
  }
  if (made_all) {
    say("%s", "\nHit any key to continue: ");
    platform::console_wait_key();
    platform::console_clear(stdout);
  }
  return 1;
}

int read_directory_config() {
  if (FILE* file = platform::dos_fopen_regular("CANVORA.DIR", "r")) {
    std::string unknown;
    int code = read_config_lines(file, unknown);
    std::fclose(file);
    if (code == exit_unknown_specifier) return unknown_specifier(unknown.c_str());
    if (code != 0) return code;
  } else if (errno != ENOENT) {
    // There, but a directory, a FIFO or a device: its first line cannot be read.
    platform::report_sys_error("Error reading CANVORA.DIR on line #%ld\n", 1L);
    return exit_directory_config;
  }
  for (int kind = 0; kind < directory_kind_count; ++kind) {
    if (search_lists[kind].count != 0) continue;
    int ok = add_directory(&search_lists[kind], DirectoryKinds[kind].default_dir);
    if (ok && kind == dir_config) ok = add_directory(&search_lists[kind], data_directory());
    if (!ok) {
      platform::report_error("Insufficient Memory for Directory Configuration");
      return exit_directory_config;
    }
  }
  return 0;
}

void clear_directory_config() {
  for (LinkedList& list : search_lists) list_clear(&list, 1);
}

FILE* open_scene_file(char* name, size_t size) {
  if (FILE* file = platform::dos_fopen_regular(name, "r")) return file;
  std::string bare = name_only(name);
  if (bare.size() >= size) return nullptr;
  std::vector<char> trial(size);
  std::memcpy(trial.data(), bare.c_str(), bare.size() + 1);
  FILE* file = open_regular_on_search_path(&search_lists[dir_scripts], trial.data(), size, "r");
  if (file) std::memcpy(name, trial.data(), size);
  return file;
}
