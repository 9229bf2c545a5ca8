/*
 * Turns a directory search into a sorted linked list of display rows and builds the paths that go
 * with it. file_listing_read finds the entries, makes one memory block per file, sorts the block
 * pointers by their text and hands them to the list, which owns them until file_listing_free. Each
 * block also carries the host's own file name behind the visible text, so a row whose shown name
 * was altered or cut still leads to its file.
 */
#include "ui/file_listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/cursors.h"
#include "platform/dos_files.h"
#include "util/utility.h"

namespace ui {

namespace {

// Must match the %-12.12s in file_row_text; eight characters, a dot and three more just fill it.
constexpr int k_name_column = 12;
constexpr char k_cut_mark = char(0xAF);  // "»" in code page 437

bool dos_name_char(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool dos_name_part(std::string_view part, size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  return std::all_of(part.begin(), part.end(), [](char c) { return dos_name_char(c); });
}

// A row block: the text, its NUL, the host name, its NUL, and a flag byte for host-only names.
char* new_row_block(const std::string& text, const std::string& host_name, bool host_only) {
  // The 3 covers two NULs and the flag: a 43-character row for "readme.txt" takes 43 + 10 + 3 = 56
  // bytes, with the flag at index 55.
  const size_t size = text.size() + host_name.size() + 3;
  char* block = static_cast<char*>(store_alloc(size));
  if (!block) {
    report_no_memory(long(size), "Filename");
    return nullptr;
  }
  std::memcpy(block, text.c_str(), text.size() + 1);
  std::memcpy(block + text.size() + 1, host_name.c_str(), host_name.size() + 1);
  block[size - 1] = host_only ? 1 : 0;
  return block;
}

void free_rows(std::vector<char*>& rows) {
  for (char* row : rows) store_free(row);
  rows.clear();
}

// Rows for the entries in the order found; a name whose capitals another entry already has is
// host-only, since the capitals lead to that one (entries come in byte order, and capitals sort
// before small letters).
int make_rows(const std::vector<platform::DosDirEntry>& entries, std::vector<char*>& rows) {
  std::unordered_set<std::string> claimed;
  // With the room reserved, push_back cannot throw while a new row is not yet in the vector, where
  // it would leak.
  rows.reserve(entries.size());
  long count = 0;
  for (const platform::DosDirEntry& e : entries) {
    platform::watch_entry(++count);
    const std::string upper = upper_case(e.name);
    // The name is claimed only if it is plain. "README" comes first and claims its capitals, so a
    // later "readme" becomes host-only.
    const bool plain = dos_plain_name(e.name) && claimed.insert(upper).second;
    const std::string shown = plain ? upper : host_only_shown_name(e.name);
    char* row = new_row_block(file_row_text(shown, e.size, e.date, e.time), e.name, !plain);
    if (!row) {
      free_rows(rows);
      return 0;
    }
    rows.push_back(row);
  }
  return 1;
}

}  // namespace

// Unpacks DOS bit fields; seconds are stored halved. Time 28079 holds 13, 45 and 15 and prints as
// 13:45:30.
std::string file_row_text(std::string_view shown_name, uint32_t size, uint16_t date,
                          uint16_t time) {
  char date_text[16], time_text[16], row[80];
  std::snprintf(date_text, sizeof date_text, "%02d/%02d/%02d", (date >> 5) & 15, date & 31,
                (1980 + (date >> 9)) % 100);
  std::snprintf(time_text, sizeof time_text, "%02d:%02d:%02d", time >> 11, (time >> 5) & 63,
                (time & 31) * 2);
  const std::string name(shown_name);
  std::snprintf(row, sizeof row, " %-12.12s %8ld   %8.8s  %8.8s", name.c_str(), long(size),
                date_text, time_text);
  return row;
}

// Splits at the first dot, so "a.b.c" fails on the dot in its extension, ".profile" on its empty
// base and "name." on its empty extension.
int dos_plain_name(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (!dos_name_part(base, 8)) return 0;
  if (dot != std::string_view::npos && !dos_name_part(name.substr(dot + 1), 3)) return 0;
  return platform::dos_is_device(name) ? 0 : 1;
}

std::string host_only_shown_name(std::string_view host_name) {
  std::string shown;
  for (unsigned char c : host_name) shown += (c >= 32 && c < 127) ? char(c) : '?';
  // A longer name keeps 11 characters and the mark, 12 in all.
  if (shown.size() > size_t(k_name_column)) shown = shown.substr(0, k_name_column - 1) + k_cut_mark;
  return shown;
}

std::string trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// An empty dir stays empty, since a lone backslash would mean the root directory.
std::string dir_prefix(std::string_view dir) {
  std::string prefix(dir);
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  return prefix;
}

std::string file_search_spec(std::string_view dir, std::string_view pattern) {
  const platform::DosPathParts parts = platform::dos_split(pattern);
  std::string wanted = parts.name + parts.ext;
  if (wanted.empty()) wanted = "*.*";
  return dir_prefix(dir) + wanted;
}

namespace {

// The rows of the matching files in ascending text order: 1, 0 after a report, -1 when the
// directory cannot be read.
int sorted_rows(std::string_view spec, std::vector<char*>& rows) {
  try {
    std::vector<platform::DosDirEntry> entries;
    if (platform::dos_find(spec, false, entries) < 0) return -1;
    if (!make_rows(entries, rows)) return 0;
    // strcmp stops at the first NUL, so the host name and flag take no part in the order.
    std::sort(rows.begin(), rows.end(),
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return 1;
  } catch (const std::bad_alloc&) {
    free_rows(rows);
    report_no_memory(0, "Directory");
    return 0;
  }
}

}  // namespace

int file_listing_read(std::string_view spec, LinkedList& out) {
  std::vector<char*> rows;
  platform::watch_begin();
  const int read = sorted_rows(spec, rows);
  platform::watch_end();
  if (read != 1) return read;
  for (size_t i = 0; i < rows.size(); i++) {
    if (list_append(&out, rows[i])) continue;
    report_no_memory(long(sizeof(ListNode)), "Filename Node");
    // The list owns the rows before i and frees them here; row i and those after it are still
    // ours, so the loop starts at i and nothing is freed twice.
    file_listing_free(out);
    for (size_t j = i; j < rows.size(); j++) store_free(rows[j]);
    return 0;
  }
  return 1;
}

void file_listing_free(LinkedList& listing) {
  // Payloads are freed while the nodes that point to them still exist.
  for (ListNode* node = listing.head; node; node = node->next) store_free(node->payload);
  list_clear(&listing, 0);
}

// Works on a row block from the listing, not on a plain string from file_row_text, which has
// nothing behind its NUL.
const char* file_row_host_name(const char* row_text) {
  return row_text + std::strlen(row_text) + 1;
}

int file_row_is_host_only(const char* row_text) {
  const char* host = file_row_host_name(row_text);
  return host[std::strlen(host) + 1] ? 1 : 0;
}

int has_wildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos ? 1 : 0;
}

// "notes" with path "C:\work" and pattern "*.txt" gives "C:\work\notes.txt". A drive or directory
// in name rules out path altogether, and a pattern such as "*.*" adds no extension.
std::string complete_file_name(std::string_view name, std::string_view path,
                               std::string_view pattern) {
  platform::DosPathParts parts = platform::dos_split(name);
  if (parts.drive.empty() && parts.dir.empty()) {
    // Without the closing backslash, dos_split would take the last directory for a file name.
    const platform::DosPathParts at = platform::dos_split(dir_prefix(path));
    parts.drive = at.drive;
    parts.dir = at.dir;
  }
  const std::string pattern_ext = platform::dos_split(pattern).ext;
  if (parts.ext.empty() && !has_wildcards(pattern_ext)) parts.ext = pattern_ext;
  return platform::dos_merge(parts);
}

}  // namespace ui
