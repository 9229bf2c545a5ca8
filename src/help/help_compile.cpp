/*
 * Turns help source text into the bytes of a help file in three steps, run in order: reading the
 * text into screens, building and checking messages by topic number, and laying the messages out
 * behind an index. The checks split lines with help_parse_line, so widths and links are judged by
 * spans rather than by raw characters. Reading stops at the first malformed header or stray text,
 * while the checking step carries on and gathers faults across all screens.
 */
#include "help/help_compile.h"

#include <charconv>

#include "help/help_file.h"

namespace {

constexpr int k_first_baseline = 49;  // y of the first text line; each further line is 8 lower
constexpr int k_line_step = 8;
constexpr int k_rule_x1 = 17;
constexpr int k_rule_x2 = 620;

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "211, 212: Title" into topics and title; 0 when malformed.
int parse_header(std::string_view rest, HelpSource& screen) {
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return 0;
  std::string_view numbers = rest.substr(0, colon);
  screen.title = std::string(trim(rest.substr(colon + 1)));
  size_t pos = 0;
  // Spaces and commas separate numbers in any mix, so "211, 212" and "211 212" both give two
  // topics. In "12x" the 12 is stored first, then from_chars fails on the x and the whole header
  // is refused.
  while (pos < numbers.size()) {
    while (pos < numbers.size() && (numbers[pos] == ' ' || numbers[pos] == ',')) ++pos;
    if (pos == numbers.size()) break;
    int topic = 0;
    auto [end, ec] = std::from_chars(numbers.data() + pos, numbers.data() + numbers.size(), topic);
    if (ec != std::errc() || topic < 0 || topic > help_max_topic) return 0;
    pos = size_t(end - numbers.data());
    screen.topics.push_back(topic);
  }
  return !screen.topics.empty() && !screen.title.empty();
}

std::string rule_line(size_t line_index) {
  // The rule lies 4 above the baseline its line would have: index 2, the third line, gives 49 + 16
  // - 4 = 61 and the text "~5 0 17 61 620 61~". The position is fixed at this moment, so the lines
  // above it must already be in the screen.
  int y = k_first_baseline + k_line_step * int(line_index) - 4;
  return "~5 0 " + std::to_string(k_rule_x1) + " " + std::to_string(y) + " " +
         std::to_string(k_rule_x2) + " " + std::to_string(y) + "~";
}

void drop_trailing_empty_lines(HelpSource& screen) {
  while (!screen.lines.empty() && screen.lines.back().empty()) screen.lines.pop_back();
}

// Adds to targets without clearing it, so one vector can gather a whole screen. A link left
// unclosed counts too, with target 0.
int count_links(std::string_view line, std::vector<int>& targets) {
  int links = 0;
  for (const HelpSpan& span : help_parse_line(line)) {
    if (span.kind != HelpSpan::topic_link) continue;
    ++links;
    targets.push_back(span.target);
  }
  return links;
}

// Faults of one line that the viewer would show wrongly; "" when it is sound.
std::string line_fault(std::string_view line) {
  for (char c : line) {
    // The cast matters where char is signed: byte 0xE9 would otherwise be negative, miss this test
    // and be reported as a control character.
    if (static_cast<unsigned char>(c) >= 0x80) return "a character outside plain ASCII";
    if (static_cast<unsigned char>(c) < 0x20) return "a control character";
  }
  for (const HelpSpan& span : help_parse_line(line))
    if (!span.closed) return "a tilde that opens a link and is never closed";
  int width = help_line_width(line);
  if (width > help_max_line_chars)
    return std::to_string(width) + " characters wide (at most " +
           std::to_string(help_max_line_chars) + " fit)";
  return "";
}

void check_screen(const HelpSource& s, std::vector<int>& targets,
                  std::vector<std::string>& faults) {
  if (int(s.title.size()) > help_max_title_chars)
    faults.push_back("title longer than " + std::to_string(help_max_title_chars) + " characters");
  if (std::string f = line_fault(s.title); !f.empty()) faults.push_back("title has " + f);
  if (int(s.lines.size()) > help_max_lines)
    faults.push_back(std::to_string(s.lines.size()) + " lines (at most " +
                     std::to_string(help_max_lines) + " fit above the buttons)");
  int links = 0;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    if (std::string f = line_fault(s.lines[i]); !f.empty())
      faults.push_back("line " + std::to_string(i + 1) + ": " + f);
    links += count_links(s.lines[i], targets);
  }
  if (links > help_max_links)
    faults.push_back(std::to_string(links) + " links (at most " + std::to_string(help_max_links) +
                     ")");
}

std::string message_text(const HelpSource& s) {
  std::string text = s.title;
  for (const std::string& line : s.lines) text += "\n" + line;
  return text;
}

// Overwrites four existing bytes, lowest first; out must already reach at + 4.
void put_u32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

int help_line_width(std::string_view line) {
  int width = 0;
  for (const HelpSpan& span : help_parse_line(line))
    if (span.kind != HelpSpan::decoration) width += int(span.text.size());
  return width;
}

int help_read_source(std::string_view text, const std::string& file_name,
                     std::vector<HelpSource>& out, std::string& error) {
  // Points into out, where push_back may move the entries, so it is taken again after each append,
  // and the previous screen is trimmed before the append.
  HelpSource* screen = nullptr;
  size_t line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // For a last line without a line feed, end is the text size, so this steps past it and ends
    // the loop.
    pos = end + 1;
    ++line_no;
    std::string where = file_name + ":" + std::to_string(line_no);
    // Remarks count for line numbers in messages but add no line to the screen, so they don't
    // shift the rules below them.
    if (line.starts_with("//")) continue;
    if (line.starts_with("==")) {
      if (screen) drop_trailing_empty_lines(*screen);
      out.push_back({});
      screen = &out.back();
      screen->where = where;
      // The entry is in out before its header is parsed. After a 0 it may have no topics, and
      // help_build_messages takes the first topic of each screen, so the result must not be passed
      // on.
      if (!parse_header(line.substr(2), *screen)) {
        error = where + ": a screen starts with \"== topic[, topic...]: title\"";
        return 0;
      }
      continue;
    }
    if (!screen) {
      if (trim(line).empty()) continue;
      error = where + ": text before the first \"== topic: title\" line";
      return 0;
    }
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line == "---")
      screen->lines.push_back(rule_line(screen->lines.size()));
    else
      screen->lines.emplace_back(line);
  }
  if (screen) drop_trailing_empty_lines(*screen);
  return 1;
}

int help_build_messages(const std::vector<HelpSource>& screens, std::vector<std::string>& messages,
                        std::vector<std::string>& errors) {
  // Slots 0 and 1 exist from the start, so the contents check at the end has an entry to look at
  // even without screens.
  messages.assign(2, std::string());
  std::vector<const HelpSource*> owner;
  for (const HelpSource& s : screens) {
    for (int topic : s.topics) {
      if (size_t(topic) >= messages.size()) messages.resize(size_t(topic) + 1);
      if (owner.size() < messages.size()) owner.resize(messages.size(), nullptr);
      // The first screen keeps the topic. A number written twice in one header also ends here,
      // with the same place named twice.
      if (owner[size_t(topic)]) {
        errors.push_back("topic " + std::to_string(topic) + ": two screens (" +
                         owner[size_t(topic)]->where + " and " + s.where + ")");
        continue;
      }
      owner[size_t(topic)] = &s;
      messages[size_t(topic)] = message_text(s);
    }
  }
  owner.resize(messages.size(), nullptr);
  // A second pass, because a link may lead to a screen that comes later; owner has to be complete
  // before targets are looked up.
  for (const HelpSource& s : screens) {
    std::vector<int> targets;
    std::vector<std::string> faults;
    check_screen(s, targets, faults);
    std::string text = message_text(s);
    if (text.size() + 1 > size_t(help_buffer_size))
      faults.push_back(std::to_string(text.size()) + " bytes (at most " +
                       std::to_string(help_buffer_size - 1) + ")");
    // Target 0 closes the viewer, so it needs no screen.
    for (int t : targets)
      if (t != 0 && (size_t(t) >= owner.size() || !owner[size_t(t)]))
        faults.push_back("links to topic " + std::to_string(t) + ", which has no screen");
    for (const std::string& f : faults)
      errors.push_back("topic " + std::to_string(s.topics.front()) + " (" + s.where + "): " + f);
  }
  if (!owner[1]) errors.push_back("topic 1: the contents screen is missing");
  return errors.empty();
}

// The index is reserved first and filled in as messages are appended. Two messages need three
// entries, so the text starts at 2 + 12 = 14; if message 0 is empty, it takes one zero byte and
// message 1 starts at 15.
std::vector<uint8_t> help_file_image(const std::vector<std::string>& messages) {
  size_t n = messages.size() + 1;
  std::vector<uint8_t> out(2 + 4 * n);
  out[0] = uint8_t(n);
  out[1] = uint8_t(n >> 8);
  for (size_t i = 0; i < messages.size(); ++i) {
    put_u32(out, 2 + 4 * i, uint32_t(out.size()));
    out.insert(out.end(), messages[i].begin(), messages[i].end());
    out.push_back(0);
  }
  // The extra entry marks the end of the last message, whose length is the difference between
  // neighbouring entries.
  put_u32(out, 2 + 4 * messages.size(), uint32_t(out.size()));
  return out;
}
