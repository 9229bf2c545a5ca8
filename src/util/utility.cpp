/*
 * Collects helpers for C strings, DOS paths, text files, packed dates and times, and plane
 * geometry. The string routines work in place or walk the text and build on each other, while the
 * path routines split a name, fill in what is absent and put it together again. format_rotating,
 * temp_name, date_text and time_text return static buffers, so a caller that keeps a result must
 * copy it before later calls overwrite it.
 */
#include "util/utility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_files.h"

namespace {

// Start value of the minimum search in common_indent; remove_indent takes it to mean that no line
// had any text.
constexpr int k_no_indent = 32767;

}  // namespace

char* trim_right(char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';
  return text;
}

char* trim_left(char* text) {
  if (!text) return nullptr;
  size_t skip = std::strspn(text, " ");
  // The ranges overlap, hence memmove; the extra byte carries the terminator along.
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
  return text;
}

char* trim_both(char* text) { return trim_left(trim_right(text)); }

char* strip_line_end(char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  // Two passes at most: "ab\r\n" becomes "ab", but "ab\n\n\n" keeps one line feed.
  for (int pass = 0; pass < 2 && n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'); ++pass)
    text[--n] = '\0';
  return text;
}

int count_char(const char* text, char c) {
  if (!text) return 0;
  int n = 0;
  for (; *text; ++text)
    if (*text == c) ++n;
  return n;
}

char* replace_char(char* text, char c, char by) {
  if (!text) return nullptr;
  for (char* p = text; *p; ++p)
    if (*p == c) *p = by;
  return text;
}

const char* skip_blanks(const char* text) {
  if (!text) return nullptr;
  while (*text == ' ') ++text;
  return *text ? text : nullptr;
}

const char* skip_word(const char* text) {
  if (!text) return nullptr;
  while (*text && *text != ' ') ++text;
  return text;
}

int count_words(const char* text) {
  int n = 0;
  // skip_blanks returns null at the end of the text, which ends the loop; otherwise it stops on a
  // non-space, so skip_word moves on by at least one character. " go to " gives 2.
  while ((text = skip_blanks(text)) != nullptr) {
    ++n;
    text = skip_word(text);
  }
  return n;
}

int leading_spaces(const char* text) { return text ? int(std::strspn(text, " ")) : 0; }

int common_indent(int count, char* const* lines) {
  if (!lines) return 0;
  int indent = k_no_indent;
  for (int i = 0; i < count && lines[i]; ++i) {
    if (lines[i][0] == '\0') continue;
    // A line of spaces alone is not empty and counts with its whole length.
    int n = leading_spaces(lines[i]);
    if (n == 0) return 0;
    if (n < indent) indent = n;
  }
  return indent;
}

void remove_indent(int count, char* const* lines) {
  int indent = common_indent(count, lines);
  if (indent == 0 || indent == k_no_indent) return;
  for (int i = 0; i < count && lines[i]; ++i) {
    size_t n = std::strlen(lines[i]);
    // Only empty lines are shorter than the indent; their cut is 0.
    size_t cut = std::min(n, size_t(indent));
    std::memmove(lines[i], lines[i] + cut, n - cut + 1);
  }
}

int widest_label(int count, const char* const* labels) {
  if (!labels) return 0;
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    if (!labels[i]) continue;
    // "~F~ile" has six characters and two marks, so it counts as 4.
    int n = int(std::strlen(labels[i])) - count_char(labels[i], '~');
    if (n > widest) widest = n;
  }
  return widest;
}

const char* text_at(const char* const* table, int count, int i) {
  if (!table || i < 0 || i >= count) return "<UNKNOWN>";
  return table[i];
}

const char* format_rotating(const char* format, ...) {
  static char buffers[4][80];
  static int next = 0;
  char* out = buffers[next];
  // Four results can be in use together, for instance as arguments of one call; the fifth call
  // overwrites the first.
  next = (next + 1) % 4;
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, sizeof buffers[0], format, args);
  va_end(args);
  return out;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, which a plain char above 127 may be.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string add_default_ext(std::string_view path, std::string_view ext) {
  std::string out(path);
  if (platform::dos_split(path).ext.empty()) out += ext;
  return out;
}

std::string complete_path(std::string_view path, std::string_view dir, std::string_view ext) {
  platform::DosPathParts parts = platform::dos_split(path);
  if (parts.ext.empty()) parts.ext = ext;
  // dir is joined as it stands, so it must bring its own closing separator. A path with just a
  // drive keeps that drive and ignores dir.
  if (parts.drive.empty() && parts.dir.empty())
    return std::string(dir) + platform::dos_merge(parts);
  return platform::dos_merge(parts);
}

std::string name_only(std::string_view path) {
  platform::DosPathParts parts = platform::dos_split(path);
  return parts.name + parts.ext;
}

std::string dir_only(std::string_view path) {
  platform::DosPathParts parts = platform::dos_split(path);
  return parts.drive + parts.dir;
}

int has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos ? 1 : 0;
}

int file_exists(std::string_view name) {
  FILE* f = platform::dos_fopen_regular(name, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

const char* temp_name() {
  static unsigned counter = 0;
  static char name[16];
  // The modulo keeps the number at five digits, so the name is 12 characters and fits
  // Window::temp_name with its terminator. After 99999 it starts again at 00000.
  std::snprintf(name, sizeof name, "TMP%05u.$$$", counter++ % 100000u);
  return name;
}

int read_lines(std::string_view path, int max_count, char** lines, char* buffer, int buffer_size) {
  // fgets needs room for one character and the terminator to make progress.
  if (!lines || !buffer || buffer_size < 2) return 0;
  FILE* f = platform::dos_fopen_regular(path, "r");
  if (!f) return 0;
  int n = 0;
  bool failed = false;
  // A line longer than the buffer is split: with buffer_size 10, twelve characters become entries
  // of nine and three, both counted towards max_count.
  while (n < max_count && std::fgets(buffer, buffer_size, f)) {
    // The line end goes first, since trim_right stops at any character other than a space.
    trim_right(strip_line_end(buffer));
    lines[n] = strdup(buffer);
    if (!lines[n]) {
      failed = true;
      break;
    }
    ++n;
  }
  // fgets returns null at the end of the file and on an error alike, so the stream is asked before
  // it is closed.
  if (std::ferror(f)) failed = true;
  std::fclose(f);
  if (!failed) return n;
  free_pointers(n, lines);
  return 0;
}

void clear_pointers(int count, char** array) {
  if (!array) return;
  for (int i = 0; i < count; ++i) array[i] = nullptr;
}

void free_pointers(int count, char** array) {
  if (!array) return;
  for (int i = 0; i < count; ++i) {
    std::free(array[i]);
    // Nulling makes a second call on the same array harmless.
    array[i] = nullptr;
  }
}

const char* date_text(uint16_t packed_date) {
  static char text[16];
  // The year is an offset from 1980 cut to two digits, so an offset of 20 prints as 00.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", (packed_date >> 5) & 0x0F, packed_date & 0x1F,
                (1980 + (packed_date >> 9)) % 100);
  return text;
}

const char* time_text(uint16_t packed_time) {
  static char text[16];
  // Seconds are stored halved: 0x6B5D holds 13, 26 and 29 and prints "13:26:58".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", packed_time >> 11, (packed_time >> 5) & 0x3F,
                (packed_time & 0x1F) * 2);
  return text;
}

int distance(int x1, int y1, int x2, int y2) {
  // Widening before the subtraction keeps points far apart from overflowing int.
  int64_t dx = std::abs(int64_t(x2) - x1);
  int64_t dy = std::abs(int64_t(y2) - y1);
  return int(std::sqrt(double(dx * dx + dy * dy)));
}

int angle_of(int x1, int y1, int x2, int y2) {
  int dx = x2 - x1;
  int dy = y1 - y2;
  // A vertical line would divide by zero below; two equal points give 0.
  if (dx == 0) return dy > 0 ? 90 : (dy < 0 ? 270 : 0);
  double degrees = std::atan(double(dy) / double(dx)) * 180.0 / M_PI;
  // atan covers only the right half-plane. For dx -10 and dy 10 it gives -45, which becomes -225
  // here and 135 after the next step.
  if (dx < 0) degrees -= 180.0;
  if (degrees < 0) degrees += 360.0;
  return int(degrees);
}

double aspect_ratio(int x_aspect, int y_aspect) {
  return y_aspect != 0 ? double(x_aspect) / double(y_aspect) : 1.0;
}
