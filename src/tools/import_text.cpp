// Import Text: a text file read into a rectangle, common indentation removed, word-wrapped to
// the rectangle's width and stored as a block of justified lines.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "render/drawing_state.h"
#include "render/text_window.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/text_tools.h"
#include "tools/tool_framework.h"
#include "ui/file_selector.h"

namespace {

constexpr int k_topic_import = 0;  // the file selector's own help serves the dialog
constexpr int k_tab_stop = 8;

int width_of(const std::string& s) { return gfx::textwidth(s.c_str()); }

int indentation(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? int(s.size()) : int(first);
}

bool holds_word(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

void trim_right(std::string& s) {
  const size_t last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
}

// The longest beginning of line no wider than width: the cut moved back to a space before it
// when it falls inside a word. The line keeps the beginning, tail gets the rest after the cut
// space. 0 when not even one character fits.
int SplitLine(int width, std::string& line, std::string& tail) {
  size_t lo = 0, hi = line.size();  // the longest fitting length lies in [lo, hi]
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (width_of(line.substr(0, mid)) <= width) lo = mid;
    else hi = mid - 1;
  }
  if (lo == 0) return 0;
  size_t cut = lo;
  if (cut < line.size() && line[cut] != ' ' && line[cut - 1] != ' ') {
    const size_t space = line.rfind(' ', cut - 1);
    if (space != std::string::npos) cut = space;
  }
  tail = cut < line.size() ? line.substr(line[cut] == ' ' ? cut + 1 : cut) : "";
  line.erase(cut);
  trim_right(line);
  trim_right(tail);
  tail.erase(0, std::min(tail.size(), tail.find_first_not_of(' ')));
  return 1;
}

// Moves the first word of line i + 1 to the end of line i when it fits in width.
int JoinNextWord(int width, size_t i, std::vector<ImportLine>& t) {
  if (i + 1 >= t.size() || t[i + 1].text.empty()) return 0;
  std::string& line = t[i].text;
  std::string& next = t[i + 1].text;
  if (indentation(line) > 0 && !t[i].wrapped) return 0;
  if (!holds_word(next)) return 0;
  const size_t start = next.find_first_not_of(' ');
  const size_t end = std::min(next.size(), next.find(' ', start));
  const std::string word = next.substr(start, end - start);
  const char last = line.empty() ? 0 : line.back();
  const bool hyphen = last == '-';
  const bool sentence = last == '.' || last == ':' || last == '?' || last == '!';
  const char* separator = hyphen ? "" : sentence ? "  " : " ";
  const int joined =
      width_of(line) - (hyphen ? gfx::textwidth("-") : 0) + gfx::textwidth(separator) +
      width_of(word);
  if (joined > width) return 0;
  if (hyphen) line.pop_back();
  else line += (last == '.' || last == ':') ? "  " : " ";
  line += word;
  t[i].wrapped = true;
  const size_t rest = next.find_first_not_of(' ', end);
  if (rest == std::string::npos) {
    t.erase(t.begin() + long(i) + 1);
  } else {
    next = std::string(size_t(indentation(next)), ' ') + next.substr(rest);
    t[i + 1].wrapped = true;
  }
  return 1;
}

// The indentation of a tail inserted after line i.
int tail_indentation(size_t i, const std::vector<ImportLine>& t) {
  const int own = indentation(t[i].text);
  if (i + 1 >= t.size()) return own;
  const int next = indentation(t[i + 1].text);
  if (next > own) return next;
  if (next < own && holds_word(t[i + 1].text)) return next;
  return own;
}

// Cuts the smallest indentation off every line when every non-empty line is indented.
void remove_common_indentation(std::vector<ImportLine>& t) {
  int common = -1;
  for (const ImportLine& l : t) {
    if (l.text.empty()) continue;
    const int n = indentation(l.text);
    common = common < 0 ? n : std::min(common, n);
  }
  if (common <= 0) return;
  for (ImportLine& l : t) l.text.erase(0, std::min(l.text.size(), size_t(common)));
}

void expand_tabs(std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\t') out += c;
    else out.append(size_t(k_tab_stop - int(out.size()) % k_tab_stop), ' ');
  }
  s = out;
}

// Up to max lines of at most 4095 characters, line ends and trailing spaces cut, tabs expanded.
// 0 when the file cannot be opened or read, holds no line, or holds a NUL byte (not text).
int read_lines(const char* path, int max, std::vector<ImportLine>& t) {
  FILE* file = platform::dos_fopen_regular(path, "rb");
  if (!file) return 0;
  bool text = true;
  int c = 0;
  while (text && int(t.size()) < max && (c = std::getc(file)) != EOF) {
    std::string line;
    for (; c != EOF; c = std::getc(file)) {
      if (c == 0) text = false;
      line += char(c);
      if (c == '\n' || int(line.size()) == k_import_line_length) break;
    }
    for (int k = 0; k < 2 && !line.empty() && (line.back() == '\n' || line.back() == '\r'); ++k)
      line.pop_back();
    expand_tabs(line);
    trim_right(line);
    t.push_back({line, false});
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return text && !failed && !t.empty();
}

// A line is justified unless it is the last or the next is empty, indented or wordless.
int justified(size_t i, const std::vector<ImportLine>& t) {
  if (i + 1 >= t.size()) return 0;
  const std::string& next = t[i + 1].text;
  return !next.empty() && next[0] != ' ' && holds_word(next);
}

int add_block(int x0, int y0, int x1, int y1, int ty, int width, int ch,
              const std::vector<ImportLine>& t) {
  const int16_t corners[6] = {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), 0, 0};
  if (!emit_text_window() || !scene_add_values(kind_text_block, 6, corners)) return 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const int16_t justify = int16_t(justified(i, t));
    const std::string& text = t[i].text;
    DrawJustifiedLine(x0 + 4, ty, width, justify, text.empty() ? " " : text);
    if (!scene_add_command(kind_text_block_line, 1, &justify,
                           text.empty() ? nullptr : text.c_str()))
      return 0;
    ty += ch + 3;
  }
  return scene_add_bare(kind_text_block_end);
}

}  // namespace

int WordWrap(int width, int count, int capacity, std::vector<ImportLine>& t) {
  t.resize(size_t(std::clamp(count, 0, capacity)));
  for (ImportLine& l : t) {
    l.wrapped = false;
    std::replace(l.text.begin(), l.text.end(), '"', '\'');
  }
  for (size_t i = 0; i < t.size();) {
    if (t[i].text.empty()) {
      ++i;
      continue;
    }
    if (width_of(t[i].text) < width &&
        (i + 1 >= t.size() || indentation(t[i].text) >= indentation(t[i + 1].text))) {
      while (JoinNextWord(width, i, t) && width_of(t[i].text) < width) {
      }
    }
    if (width_of(t[i].text) > width) {
      std::string tail;
      if (!SplitLine(width, t[i].text, tail)) return 0;
      if (!holds_word(t[i].text)) {
        t[i].text = tail;
        t[i].wrapped = true;
        continue;  // the tail may still be too wide
      }
      if (i + 1 < size_t(capacity) && !tail.empty()) {
        const int indent = tail_indentation(i, t);
        t.insert(t.begin() + long(i) + 1, {std::string(size_t(indent), ' ') + tail, true});
        if (t.size() > size_t(capacity)) t.pop_back();
      }
    }
    ++i;
  }
  return int(t.size());
}

int ImportText(const char* path, int x0, int y0, int x1, int y1) {
  order_corners(x0, y0, x1, y1);
  const int ty = y0 + 2, width = x1 - x0 - 4, height = y1 - y0 - 1;
  apply_line_state();
  const int cw = gfx::textwidth("W"), ch = gfx::textheight("W");
  const int lines = height / (ch + 3);
  if (width < cw || height < ch || lines == 0) return 0;
  if (lines > k_import_capacity) {
    platform::msg_box(k_topic_import, "Region too tall for given font!");
    return 0;
  }
  const int extra = drawing_state.font == gfx::SMALL_FONT ? 15 : 0;
  std::vector<ImportLine> table;
  if (!read_lines(path, std::min(lines + extra, k_import_capacity), table)) {
    platform::msg_box(k_topic_import, "Unable to read data from file \"%s\"", path);
    return 0;
  }
  remove_common_indentation(table);
  const int wrapped = WordWrap(width, int(table.size()), k_import_capacity, table);
  if (wrapped == 0) {
    platform::msg_box(k_topic_import, "Unable to Word Wrap file \"%s\"", path);
    return 0;
  }
  table.resize(size_t(std::min(wrapped, lines)));
  platform::mouse_off();
  const int added = emit_font_attributes() && add_block(x0, y0, x1, y1, ty, width, ch, table);
  platform::mouse_on();
  if (!added) platform::msg_box(k_topic_import, "Insufficient Memory for Object");
  return added;
}

void import_text_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  static char dir[ui::k_file_buffer_size] = "";
  static char pattern[ui::k_file_buffer_size] = "*.*";
  char name[ui::k_file_buffer_size] = "";
  platform::mouse_off();
  rubber_band_pen();
  gfx::rectangle(x0, y0, x1, y1);
  ui::FileDialog dialog;
  const int count = ui::file_dialog_init(dialog, ui::k_file_titles[5], false);
  const char* chosen = ui::file_select(0, count, dialog.controls, 0, k_topic_import, dir,
                                       pattern, name);
  const std::string path = chosen ? chosen : "";
  platform::mouse_off();
  rubber_band_pen();
  gfx::rectangle(x0, y0, x1, y1);
  reset_tool_state();
  if (!path.empty()) ImportText(path.c_str(), x0, y0, x1, y1);
  commit_done();
}
