#include "script/syntax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scene/command_table.h"

namespace {

struct Read {
  int kind;
  std::vector<int16_t> values;
  std::string text;  // "<none>" when the command has no text field
  bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) {
  *os << "{kind " << r.kind << ", values";
  for (int16_t v : r.values) *os << " " << v;
  *os << ", text \"" << r.text << "\"}";
}

// Every command of a command line (its first character is the introducer), as the reader
// would see them: reading stops at the first position that holds no command.
std::vector<Read> read_all(const std::string& line) {
  std::vector<Read> out;
  static ParsedCommand parsed;
  const char* pos = line.c_str() + 1;
  while (*pos) {
    int kind = parse_command(pos, &parsed);
    if (kind < 0) break;
    Read r{kind, {}, parsed.has_text ? parsed.text : "<none>"};
    r.values.assign(parsed.values, parsed.values + parsed.count);
    out.push_back(r);
    pos = parsed.next;
  }
  return out;
}

}  // namespace

TEST(Base36Field, ReadsDigitsCaseAndSign) {
  struct Case {
    const char* text;
    int length;
    int16_t value;
  } cases[] = {
      {"0F", 2, 15},
      {"0f", 2, 15},
      {"HR", 2, 639},
      {"9P", 2, 349},
      {"ZZ", 2, 1295},
      {"Z", 1, 35},
      {"ZZZ", 3, -32768 + (46655 - 32768)},
      {"-F", 2, -15},
      {"1-", 2, 1},
      {"-", 1, 0},
      {"F", 1, 15},
      {"1EKF", 4, static_cast<int16_t>(65535)},
      {"1EKG", 4, 0},  // 65536 keeps its low 16 bits
      {"ZZZZZ", 5, static_cast<int16_t>(60466175 & 0xFFFF)},
      {"0F|", 3, 15},
      {"-0A", 3, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base36_read(c.text, c.length), c.value);
  }
  EXPECT_EQ(base36_digit('0'), 0);
  EXPECT_EQ(base36_digit('z'), 35);
  EXPECT_EQ(base36_digit('-'), -1);
  EXPECT_EQ(base36_digit('|'), -1);
}

TEST(Base36Field, WritesFixedWidthWithLeadingZeros) {
  struct Case {
    int16_t value;
    int width;
    const char* text;
  } cases[] = {
      {15, 2, "0F"},
      {639, 2, "HR"},
      {0, 1, "0"},
      {35, 1, "Z"},
      {1295, 2, "ZZ"},
      {0, 5, "00000"},
      {-1, 4, "1EKF"},  // the unsigned value
      {static_cast<int16_t>(0xAAAA), 4, "0XPM"},
      {-15, 2, "-F"},
      {-10, 3, "-0A"},
      {-18881, 3, "ZZZ"},  // 46655 as read from three digits
      {-1295, 3, "-ZZ"},
      // Too wide for the field: the nearest value it holds.
      {1296, 2, "ZZ"},
      {6568, 2, "ZZ"},
      {40, 1, "Z"},
      {-100, 2, "-Z"},
      {-5000, 3, "-ZZ"},
      {-3, 1, "-"},  // reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char out[8];
    base36_write(c.value, c.width, out);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(ScriptSyntax, TemplatesSplitIntoFields) {
  ParsedTemplate t;
  ASSERT_TRUE(parse_template("1M2#2#2#2#2#1#1#4#1#++", &t));
  EXPECT_EQ(t.letter_count, 2);
  ASSERT_EQ(t.field_count, 10);
  EXPECT_EQ(t.fields[7].width, 4);
  EXPECT_EQ(t.fields[9].kind, FieldKind::text);
  ASSERT_TRUE(parse_template("P2#2#2#+2#", &t));
  EXPECT_EQ(t.letter_count, 1);
  ASSERT_EQ(t.field_count, 4);
  EXPECT_EQ(t.fields[3].kind, FieldKind::repeat);
  EXPECT_EQ(t.fields[3].width, 2);
  ASSERT_TRUE(parse_template("H", &t));
  EXPECT_EQ(t.field_count, 0);
  EXPECT_FALSE(parse_template("c2", &t));
  EXPECT_FALSE(parse_template("c#", &t));
  EXPECT_FALSE(parse_template("c+#", &t));
}

TEST(ScriptSyntax, CommandLinesReadAsTheTerminalReadsThem) {
  std::string lone_bar = std::string("!|1") + '\x1b' + "2001ABC";
  std::string many_values = "!|p030001";
  for (int i = 0; i < 600; ++i) many_values += "01";
  struct Case {
    std::string line;
    std::vector<Read> expected;
  } cases[] = {
      {"!|c0F", {{kind_color, {15}, "<none>"}}},
      {"!|c0f", {{kind_color, {15}, "<none>"}}},
      {"!|cF|c01", {{kind_color, {15}, "<none>"}, {kind_color, {1}, "<none>"}}},
      {"!|L0A0B", {}},                                     // too few characters for a field
      {"!|c01|L0A0B|c02", {{kind_color, {1}, "<none>"}}},  // nothing after a malformed one
      {"!|T", {{kind_text, {}, " "}}},
      {"!|T|c01", {{kind_text, {}, " "}, {kind_color, {1}, "<none>"}}},
      {"!|@0000Hello\\|world", {{kind_text_at, {0, 0}, "Hello|world"}}},
      {"!|@0000a\\\\|c01", {{kind_text_at, {0, 0}, "a\\"}, {kind_color, {1}, "<none>"}}},
      {"!|@0000x|c01", {{kind_text_at, {0, 0}, "x"}, {kind_color, {1}, "<none>"}}},
      {"!|c0F junk|c01", {{kind_color, {15}, "<none>"}}},
      {"!|1K", {{kind_kill_fields, {}, "<none>"}}},
      {"!|1k", {}},
      {"!|S0104|s0102030405060708090A",
       {{kind_fill_style, {1, 4}, "<none>"},
        {kind_custom_fill, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "<none>"}}},
      {"!|O", {}},
      {"!|", {}},
      {"!c0F", {}},   // no bar: no command
      {"!|c0 ", {}},  // a space inside a field
      {"!|c-5", {{kind_color, {-5}, "<none>"}}},
      {"!|W1|W0", {{kind_write_mode, {1}, "<none>"}, {kind_write_mode, {0}, "<none>"}}},
      {"!|P03000A000B00|c01",
       {{kind_polygon, {3, 0, 10, 0, 11, 0}, "<none>"}, {kind_color, {1}, "<none>"}}},
      {"!|P0300", {}},  // the three fixed fields are required
      {"!|P030000", {{kind_polygon, {3, 0, 0}, "<none>"}}},
      {"!|=040XPM01", {{kind_line_style, {4, static_cast<int16_t>(0xAAAA), 1}, "<none>"}}},
      {lone_bar, {{kind_query_variable, {2, 1}, "ABC"}}},  // "1" ESC with fields 1# and 3#
      {"!|0\x1b"
       "0102000Fname",
       {{kind_block_transfer, {1, 2, 15}, "name"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(read_all(c.line), c.expected);
  }
  std::vector<Read> big = read_all(many_values);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0].values.size(), 511u);  // the rest are consumed and dropped
}

TEST(ScriptSyntax, FirstMatchingRowWinsAndDigitLedLettersNeedBoth) {
  const char* fields = nullptr;
  EXPECT_EQ(match_command("|1T00", &fields), kind_text_block);
  EXPECT_STREQ(fields, "00");
  EXPECT_EQ(match_command("|1t0x", &fields), kind_text_block_line);
  EXPECT_EQ(match_command("|Y", &fields), kind_font_style);
  EXPECT_EQ(match_command("|y", &fields), kind_font_size);
  EXPECT_EQ(match_command("|1", &fields), -1);  // a level digit alone
  EXPECT_EQ(match_command("|2M", &fields), -1);
  EXPECT_EQ(match_command("c0F", &fields), -1);
  EXPECT_EQ(match_command("|", &fields), -1);
}

TEST(ScriptSyntax, TextFieldKeepsAtMost255Characters) {
  static ParsedCommand parsed;
  std::string line = "|T" + std::string(300, 'a') + "|c01";
  ASSERT_EQ(parse_command(line.c_str(), &parsed), kind_text);
  EXPECT_EQ(std::string(parsed.text), std::string(255, 'a'));
  EXPECT_STREQ(parsed.next, "|c01");  // the rest of the text is skipped, not left behind

  // The cap counts the written characters; escapes are removed afterwards.
  std::string escaped = "|T";
  for (int i = 0; i < 200; ++i) escaped += "\\|";
  ASSERT_EQ(parse_command(escaped.c_str(), &parsed), kind_text);
  EXPECT_EQ(std::string(parsed.text), std::string(127, '|'));
  EXPECT_STREQ(parsed.next, "");
}

TEST(ScriptSyntax, WriteCommandEscapesAndUsesTemplateWidths) {
  int16_t line_values[] = {1, 2, 639, 349};
  int16_t poly[] = {3, 0, 10, 0, 11, 0};
  int16_t text_at[] = {8, 16};
  int16_t line_style[] = {4, static_cast<int16_t>(0xAAAA), 1};
  char text[] = "a|b\\c";
  char none[] = " ";
  struct Case {
    SceneObject object;
    const char* written;
  } cases[] = {
      {{kind_line, 4, line_values, nullptr}, "|L0102HR9P"},
      {{kind_polygon, 6, poly, nullptr}, "|P03000A000B00"},
      {{kind_text_at, 2, text_at, text}, "|@080Ga\\|b\\\\c"},
      {{kind_text, -1, nullptr, none}, "|T "},
      {{kind_text_at, 2, text_at, nullptr}, "|@080G"},
      {{kind_kill_fields, 0, nullptr, nullptr}, "|1K"},
      {{kind_line_style, 3, line_style, nullptr}, "|=040XPM01"},
      {{kind_query_variable, 0, nullptr, nullptr}, "|1\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::string out;
    EXPECT_EQ(write_command(&c.object, &out), 1);
    EXPECT_EQ(out, c.written);
  }
  SceneObject bad{60, 0, nullptr, nullptr};
  std::string out;
  EXPECT_EQ(write_command(&bad, &out), 0);
  EXPECT_EQ(write_command(nullptr, &out), 0);
  EXPECT_EQ(out, "");
}

TEST(ScriptSyntax, ArbitraryBytesNeverReadPastTheLine) {
  // Lines built from the characters that matter to the syntax plus random bytes: every command
  // read must advance, stay inside the line and respect the value and text caps.
  std::mt19937 rng(349);
  const std::string alphabet = "|\\-0123456789AZaz1MTtc@P=\x1b !";
  static ParsedCommand parsed;
  for (int trial = 0; trial < 20000; ++trial) {
    int length = std::uniform_int_distribution<int>(0, 80)(rng);
    std::string line;
    for (int i = 0; i < length; ++i) {
      if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
        line.push_back(static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng)));
      } else {
        line.push_back(
            alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)]);
      }
    }
    const char* pos = line.c_str();
    const char* end = pos + line.size();
    while (*pos) {
      int kind = parse_command(pos, &parsed);
      if (kind < 0) {
        EXPECT_STREQ(parsed.next, "");
        break;
      }
      ASSERT_LT(kind, command_kind_count);
      ASSERT_GT(parsed.next, pos);
      ASSERT_LE(parsed.next, end);
      ASSERT_LE(parsed.count, max_command_values);
      ASSERT_LE(std::strlen(parsed.text), static_cast<size_t>(max_command_text));
      pos = parsed.next;
    }
  }
}

namespace {

// The obvious reader the table-driven one replaced: walk the rows in order, split the template
// text of the matching row, read each field as a string, then unescape the text.
struct Reference {
  int kind = -1;
  std::vector<int16_t> values;
  int has_text = 0;
  std::string text;
  size_t next = 0;  // offset of the next command
};

Reference reference_parse(const std::string& line, size_t start) {
  Reference r;
  const char* text = line.c_str() + start;
  if (text[0] != '|' || text[1] == '\0') return Reference{};
  int kind = -1;
  size_t letters = 0;
  for (int k = 0; k < command_kind_count && kind < 0; ++k) {
    std::string templ = CommandDefTable[k].templ;
    size_t n = (templ[0] >= '0' && templ[0] <= '9') ? 2 : 1;
    if (line.compare(start + 1, n, templ, 0, n) == 0) {
      kind = k;
      letters = n;
    }
  }
  if (kind < 0) return Reference{};
  std::string templ = std::string(CommandDefTable[kind].templ).substr(letters);
  size_t pos = start + 1 + letters;
  auto at_end = [&] { return pos >= line.size() || line[pos] == '|'; };
  auto is_field_char = [](char c) { return c == '-' || base36_digit(c) >= 0; };
  auto read_field = [&](int width) {
    std::string field;
    while (static_cast<int>(field.size()) < width && !at_end()) {
      if (!is_field_char(line[pos])) return false;
      field += line[pos++];
    }
    if (field.empty()) return false;
    if (r.values.size() < static_cast<size_t>(max_command_values)) {
      r.values.push_back(base36_read(field.c_str(), static_cast<int>(field.size())));
    }
    return true;
  };
  for (size_t t = 0; t < templ.size();) {
    if (templ.compare(t, 2, "++") == 0) {
      r.has_text = 1;
      std::string raw;
      while (!at_end()) {
        size_t pair = (line[pos] == '\\' && pos + 1 < line.size()) ? 2 : 1;
        raw += line.substr(pos, pair);
        pos += pair;
      }
      raw = raw.substr(0, max_command_text);
      for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') ++i;
        if (i < raw.size()) r.text += raw[i];
      }
      if (raw.empty()) r.text = " ";
      t += 2;
    } else if (templ[t] == '+') {
      while (!at_end()) {
        if (!read_field(templ[t + 1] - '0')) return Reference{};
      }
      t += 3;
    } else {
      if (!read_field(templ[t] - '0')) return Reference{};
      t += 2;
    }
  }
  r.kind = kind;
  r.next = pos;
  return r;
}

// A random line: well-formed commands of random rows with random damage, or random bytes.
std::string random_command_line(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string noise = "|\\-0123456789AZaz1MTtc@P=\x1b !";
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
  std::string line;
  int commands = pick(0, 6);
  for (int c = 0; c < commands; ++c) {
    std::string templ = CommandDefTable[pick(0, command_kind_count - 1)].templ;
    line += '|';
    for (size_t t = 0; t < templ.size(); ++t) {
      char ch = templ[t];
      if (ch == '#' || ch == '+') continue;
      if (t > 0 && ch >= '1' && ch <= '9' && (t > 1 || templ[0] > '9')) {
        int width = ch - '0';
        int repeats = (t > 0 && templ[t - 1] == '+') ? pick(0, 4) : 1;
        for (int r = 0; r < repeats * width; ++r) {
          line += pick(0, 30) == 0 ? noise[pick(0, int(noise.size()) - 1)] : digits[pick(0, 36)];
        }
      } else {
        line += ch;
      }
    }
    if (templ.find("++") != std::string::npos) line.append(pick(0, 300), 'a' + pick(0, 3));
    if (pick(0, 5) == 0) line += static_cast<char>(pick(1, 255));
  }
  return line;
}

// Reads every command of line with parse_command and with the obvious reader and expects the
// same result from both; returns how many commands were read. The line is read from a buffer
// of exactly its size, so the address sanitizer sees any read past its terminator.
int expect_same_as_obvious(const std::string& line) {
  static ParsedCommand parsed;
  std::vector<char> exact(line.c_str(), line.c_str() + line.size() + 1);
  int read = 0;
  size_t start = 0;
  while (start < line.size()) {
    Reference want = reference_parse(line, start);
    int kind = parse_command(exact.data() + start, &parsed);
    EXPECT_EQ(kind, want.kind);
    if (kind != want.kind) return read;
    if (kind < 0) {
      EXPECT_STREQ(parsed.next, "");
      return read;
    }
    ++read;
    EXPECT_EQ(parsed.kind, kind);
    EXPECT_EQ(std::vector<int16_t>(parsed.values, parsed.values + parsed.count), want.values);
    EXPECT_EQ(parsed.has_text, want.has_text);
    EXPECT_EQ(parsed.has_text ? std::string(parsed.text) : std::string(), want.text);
    EXPECT_EQ(static_cast<size_t>(parsed.next - exact.data()), want.next);
    if (::testing::Test::HasFailure()) return read;
    start = want.next;
  }
  return read;
}

}  // namespace

TEST(ScriptSyntax, TableReaderAgreesWithTheObviousOne) {
  std::mt19937 rng(640);
  int read = 0;
  for (int trial = 0; trial < 30000; ++trial) {
    std::string line = random_command_line(rng);
    SCOPED_TRACE(line);
    read += expect_same_as_obvious(line);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(read, 30000);  // the generator reaches deep into most lines
}

TEST(ScriptSyntax, EveryDamagedPositionReadsAsTheObviousReaderReadsIt) {
  // Sound lines of the commands a host sends most, each damaged at every position in turn:
  // cut there (a short field or letters), or one character replaced by a bar, a minus, a
  // backslash, a space, an unknown letter, a character just outside a digit range, or a byte
  // above 127.
  std::mt19937 rng(350);
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz";
  const char* commands[] = {"L2#2#2#2#",       "R2#2#2#2#",   "c2#",     "S2#2#", "C2#2#2#",
                            "p2#2#2#2#2#2#2#", "@2#2#Hi\\|x", "=2#4#2#", "W1#",   "1N2#2#5#5#5#"};
  const char replacements[] = {'|', '-', '\\', ' ', 'q', '!',    '/',
                               ':', '@', '[',  '`', '{', '\x80', '\xff'};
  int read = 0;
  for (int trial = 0; trial < 120; ++trial) {
    std::string line;
    for (int c = 0; c < 4; ++c) {
      std::string templ =
          commands[std::uniform_int_distribution<size_t>(0, std::size(commands) - 1)(rng)];
      line += '|';
      for (size_t t = 0; t < templ.size(); ++t) {
        if (t + 1 < templ.size() && templ[t + 1] == '#' && templ[t] >= '1' && templ[t] <= '9') {
          for (int d = 0; d < templ[t] - '0'; ++d) {
            line += digits[std::uniform_int_distribution<size_t>(0, digits.size() - 1)(rng)];
          }
          ++t;
        } else {
          line += templ[t];
        }
      }
    }
    for (size_t at = 0; at <= line.size(); ++at) {
      std::string cut = line.substr(0, at);
      SCOPED_TRACE(cut);
      read += expect_same_as_obvious(cut);
      for (char r : replacements) {
        if (at == line.size()) break;
        std::string changed = line;
        changed[at] = r;
        SCOPED_TRACE(changed);
        read += expect_same_as_obvious(changed);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(read, 100000);  // most damage leaves the commands before it readable
}
