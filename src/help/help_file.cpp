/*
 * Opens the indexed help file, keeps a single record of it for the program, and loads one message
 * at a time into a buffer the record owns. Loading needs a successful help_open first, and the
 * returned text lasts only until the next load or the close. A message can then be cut into title
 * and lines, and a line into spans; those two steps use no shared state, so they work equally on
 * text that was never in a file.
 */
#include "help/help_file.h"

#include <cctype>
#include <cstring>
#include <new>

#include "platform/data_dir.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "scene/search_lists.h"

namespace {

HelpFile* g_help = nullptr;

constexpr size_t k_path_size = 256;

// The configuration search list, as start-up reads it from CANVORA.DIR. A name with its own
// drive or directory is opened as it stands; programs that never read the configuration (vgx)
// look in the current directory and then beside the program.
std::FILE* open_help_file(const char* name, std::string& path) {
  platform::DosPathParts parts = platform::dos_split(name);
  if (!parts.drive.empty() || !parts.dir.empty()) {
    path = name;
    return platform::dos_fopen_regular(path, "rb");
  }
  LinkedList fallback{};
  const LinkedList* search = &search_lists[dir_config];
  // Both strings are declared outside the branch so that they outlive the search through the
  // fallback list.
  std::string here = ".\\";
  std::string beside = platform::program_dir();
  if (!search->head) {
    list_append(&fallback, here.data());
    list_append(&fallback, beside.data());
    search = &fallback;
  }
  char found[k_path_size];
  std::snprintf(found, sizeof found, "%s", name);
  std::FILE* f = open_regular_on_search_path(search, found, sizeof found, "rb");
  list_clear(&fallback, 0);
  if (f) path = found;
  return f;
}

int read_u16(std::FILE* f, uint32_t& out) {
  unsigned char b[2];
  if (!platform::dos_read_exact(f, b, 2)) return 0;
  out = uint32_t(b[0]) | uint32_t(b[1]) << 8;
  return 1;
}

int read_u32(std::FILE* f, uint32_t& out) {
  unsigned char b[4];
  if (!platform::dos_read_exact(f, b, 4)) return 0;
  out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return 1;
}

// Also serves half-built records: delete[] accepts null, but fclose does not, hence the test on
// the file.
void free_record(HelpFile* h) {
  if (h->file) std::fclose(h->file);
  delete[] h->index;
  delete[] h->name;
  delete[] h->buffer;
  delete h;
}

// Reads the index behind an open file into h; 0 after reporting.
int read_index(HelpFile* h, const char* name) {
  uint32_t n = 0;
  if (!read_u16(h->file, n)) {
    platform::report_sys_error("Can't read index header in \"%s\"", name);
    return 0;
  }
  h->index = new (std::nothrow) uint32_t[n + 1];
  if (!h->index) {
    report_no_memory(4 * long(n), "Help Index");
    return 0;
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (!read_u32(h->file, h->index[i])) {
      platform::report_sys_error("Can't read index in \"%s\"", name);
      return 0;
    }
  }
  h->message_count = int(n) - 1;
  return 1;
}

// Leaves the file positioned at its end, so a caller has to seek before reading.
long file_size(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

bool is_decoration(const int v[6]) {
  return (v[0] >= 0 || v[1] > 0) && v[2] > 0 && v[3] > 0 && v[4] != 0 && v[5] != 0;
}

// 1 when text is exactly six integers separated by spaces, stored in out; 0 otherwise.
int parse_six_integers(std::string_view text, int out[6]) {
  // Each number may have a minus sign and up to six digits, which keeps it within int. A seventh
  // digit is left unread and fails the test for a following space. On failure, out may be partly
  // filled.
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    size_t digits = pos;
    long v = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) &&
           pos - digits < 6)
      v = v * 10 + (text[pos++] - '0');
    if (pos == digits) return 0;
    if (pos < text.size() && text[pos] != ' ') return 0;
    out[i] = int(text[start] == '-' ? -v : v);
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos == text.size();
}

void append_text(std::vector<HelpSpan>& spans, char c) {
  // Extends the last plain span where there is one, so "a~~b" comes out as the single span "a~b".
  if (spans.empty() || spans.back().kind != HelpSpan::plain)
    spans.push_back({HelpSpan::plain, {}, 0, {}, true});
  spans.back().text += c;
}

// The part between two tildes: a decoration when it is one, otherwise a link.
HelpSpan inner_span(std::string_view inner, int target) {
  HelpSpan s{HelpSpan::topic_link, std::string(inner), target, {}, true};
  // The parser may write some values even when the text turns out to be a link, so values mean
  // something only in a decoration.
  if (parse_six_integers(inner, s.values) && is_decoration(s.values)) {
    s.kind = HelpSpan::decoration;
    s.text.clear();
    s.target = 0;
  }
  return s;
}

}  // namespace

HelpFile* help_file() { return g_help; }

HelpFile* help_open(const char* name) {
  HelpFile* h = new (std::nothrow) HelpFile{nullptr, 0, nullptr, nullptr, nullptr, -1};
  if (!h) {
    report_no_memory(long(sizeof(HelpFile)), "Help Header");
    return nullptr;
  }
  if (is_device_name(name)) {
    platform::report_error("That is not a valid help filename");
    free_record(h);
    return nullptr;
  }
  std::string path;
  h->file = open_help_file(name, path);
  if (!h->file) {
    platform::report_sys_error("Can't find help file \"%s\"", name);
    free_record(h);
    return nullptr;
  }
  if (!read_index(h, name)) {
    free_record(h);
    return nullptr;
  }
  h->name = new (std::nothrow) char[path.size() + 1];
  if (!h->name) {
    report_no_memory(long(path.size() + 1), "Help Filename");
    free_record(h);
    return nullptr;
  }
  std::memcpy(h->name, path.c_str(), path.size() + 1);
  h->buffer = new (std::nothrow) char[help_buffer_size];
  if (!h->buffer) {
    report_no_memory(help_buffer_size, "Help Buffer");
    free_record(h);
    return nullptr;
  }
  // The old file is closed only once the new record is complete, so a failed open leaves the
  // previous help file in use.
  if (g_help) help_close();
  g_help = h;
  return h;
}

const char* help_load_message(int topic) {
  HelpFile* h = g_help;
  if (!h) return nullptr;
  // Entry topic + 1 is read below; it exists because message_count is one less than the number of
  // index entries.
  if (topic < 0 || topic >= h->message_count) {
    platform::msg_box(help_topic_out_of_range, "Help Message #%d out of range", topic);
    return nullptr;
  }
  // A start beyond the end of the file cannot be reached: the index is damaged.
  long size = file_size(h->file);
  if (size < 0 || h->index[topic] > uint32_t(size) ||
      std::fseek(h->file, h->index[topic], SEEK_SET) != 0) {
    platform::msg_box(help_topic_no_seek, "Can't locate Help Message #%d", topic);
    return nullptr;
  }
  // The length is a 16-bit difference; one that does not fit the buffer would overrun it.
  size_t length = uint16_t(h->index[topic + 1] - h->index[topic]);
  if (length > size_t(help_buffer_size) || std::fread(h->buffer, 1, length, h->file) != length) {
    // The read may have overwritten part of the buffer, so no message counts as loaded. The two
    // failures above leave the buffer and current as they were.
    h->current = -1;
    platform::msg_box(help_topic_no_read, "Can't read Help Message #%d", topic);
    return nullptr;
  }
  // Ends the text even if the file's own zero byte is absent. A length of 2001 fills the buffer,
  // so the zero then replaces the last byte, at index 2000.
  h->buffer[length < size_t(help_buffer_size) ? length : help_buffer_size - 1] = '\0';
  h->current = topic;
  return h->buffer;
}

void help_close() {
  if (!g_help) return;
  free_record(g_help);
  g_help = nullptr;
}

std::vector<HelpSpan> help_parse_line(std::string_view line) {
  std::vector<HelpSpan> spans;
  size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] != '~') {
      append_text(spans, line[pos++]);
      continue;
    }
    // Tested before a link is looked for, so an empty link cannot occur. Inside a link the pair
    // has no such meaning: in "~ab~~cd~5" the first of the two closes "ab" and the second opens
    // "cd".
    if (pos + 1 < line.size() && line[pos + 1] == '~') {
      append_text(spans, '~');
      pos += 2;
      continue;
    }
    size_t close = line.find('~', pos + 1);
    if (close == std::string_view::npos) {
      spans.push_back(inner_span(line.substr(pos + 1), 0));
      spans.back().closed = false;
      break;
    }
    std::string_view inner = line.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    HelpSpan span = inner_span(inner, 0);
    // Digits after a decoration are not consumed; they become plain text.
    if (span.kind == HelpSpan::decoration) {
      spans.push_back(span);
      continue;
    }
    long target = 0;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
      // Growth stops once the target reaches six digits, so it cannot overflow, yet the remaining
      // digits are still skipped: 1234567 gives 123456 and none of it is drawn.
      if (target < 100000) target = target * 10 + (line[pos] - '0');
      ++pos;
    }
    span.target = int(target);
    spans.push_back(span);
  }
  return spans;
}

int help_split_message(std::string_view message, std::string& title,
                       std::vector<std::string_view>& lines) {
  lines.clear();
  size_t end = message.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    title.clear();
    return 0;
  }
  title = std::string(message.substr(0, end));
  size_t pos = end + 1;
  while (pos < message.size()) {
    end = message.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = message.size();
    // The lines are views into message, so they become invalid when its bytes are freed or
    // overwritten. "T\r\nA" gives title "T", then an empty line and "A"; a line end at the very
    // end adds no further line.
    lines.push_back(message.substr(pos, end - pos));
    pos = end + 1;
  }
  return 1;
}
