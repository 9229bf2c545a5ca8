#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "script/syntax.h"

namespace {

// A command as it should come back from the text.
struct Command {
  int kind;
  std::vector<int16_t> values;
  std::string text;  // written text; "" for none
  int has_text;
};

// Values a field of this width can carry: wide fields hold every 16-bit value, narrow ones
// their digits, or "-" and one digit fewer.
int16_t random_value(int width, std::mt19937& rng) {
  if (width >= 4)
    return static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(rng));
  int most = 1;
  for (int i = 0; i < width; ++i) most *= 36;
  int least = -(most / 36 - 1);
  int largest = std::min(most - 1, 32767);
  return static_cast<int16_t>(std::uniform_int_distribution<int>(least, largest)(rng));
}

// A text whose written form (with escapes) fits the 255 characters a reader keeps, rich in
// bars, backslashes and bytes above 127.
std::string random_text(std::mt19937& rng) {
  static const std::string specials = "|\\| \\";
  int length = std::uniform_int_distribution<int>(0, 140)(rng);
  std::string text;
  int written = 0;
  for (int i = 0; i < length; ++i) {
    char c;
    int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    if (pick < 2) {
      c = specials[std::uniform_int_distribution<size_t>(0, specials.size() - 1)(rng)];
    } else if (pick < 3) {
      c = static_cast<char>(std::uniform_int_distribution<int>(128, 255)(rng));
    } else {
      c = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng));
    }
    int cost = (c == '|' || c == '\\') ? 2 : 1;
    if (written + cost > max_command_text) break;
    written += cost;
    text.push_back(c);
  }
  return text;
}

Command random_command(std::mt19937& rng) {
  Command c;
  c.kind = std::uniform_int_distribution<int>(0, command_kind_count - 1)(rng);
  c.has_text = 0;
  ParsedTemplate templ;
  parse_template(CommandDefTable[c.kind].templ, &templ);
  for (int f = 0; f < templ.field_count; ++f) {
    const TemplateField& field = templ.fields[f];
    if (field.kind == FieldKind::number) c.values.push_back(random_value(field.width, rng));
    if (field.kind == FieldKind::repeat) {
      int n = std::uniform_int_distribution<int>(0, 30)(rng);
      for (int i = 0; i < n; ++i) c.values.push_back(random_value(field.width, rng));
    }
    if (field.kind == FieldKind::text) {
      c.has_text = 1;
      c.text = random_text(rng);
    }
  }
  return c;
}

}  // namespace

TEST(ScriptRoundTrip, WrittenCommandsReadBackAsTheSameObjects) {
  std::mt19937 rng(20261220);
  static ParsedCommand parsed;
  for (int trial = 0; trial < 3000; ++trial) {
    // Several commands on one line, so every command's end is tested against the next.
    int n = std::uniform_int_distribution<int>(1, 5)(rng);
    std::vector<Command> commands;
    std::string line = "!";
    for (int i = 0; i < n; ++i) {
      Command c = random_command(rng);
      SceneObject object{static_cast<int16_t>(c.kind), static_cast<int16_t>(c.values.size()),
                         c.values.empty() ? nullptr : c.values.data(),
                         c.has_text ? c.text.data() : nullptr};
      if (c.kind == kind_text) object.count = -1;  // a "T" object keeps no values
      ASSERT_EQ(write_command(&object, &line), 1);
      commands.push_back(c);
    }
    SCOPED_TRACE(line);
    const char* pos = line.c_str() + 1;
    for (const Command& c : commands) {
      ASSERT_EQ(parse_command(pos, &parsed), c.kind);
      EXPECT_EQ(std::vector<int16_t>(parsed.values, parsed.values + parsed.count), c.values);
      EXPECT_EQ(parsed.has_text, c.has_text);
      // An empty text field reads as one space.
      if (c.has_text) {
        EXPECT_EQ(std::string(parsed.text), c.text.empty() ? " " : c.text);
      }
      pos = parsed.next;
    }
    EXPECT_STREQ(pos, "");
  }
}
