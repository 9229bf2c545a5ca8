// Define Text Variable and Query Text Variable with their answers typed on the keyboard.

#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "tools/text_variables.h"
#include "ui/text_field.h"
#include "tools/tool_fixture.h"

namespace {

class TextVariables : public tools_test::ToolStrokes {
 protected:
  static void type(const char* text) {
    queue_key(platform::k_scan_end, 0);
    for (int i = 0; i < 64; ++i) queue_key(platform::k_scan_backspace, 8);  // what it held
    for (const char* p = text; *p; ++p) queue_key(0, static_cast<unsigned char>(*p));
    queue_key(platform::k_scan_enter, '\r');
  }
  static void yes() { queue_key(0x15, 'y'); }
  static void no() { queue_key(0x31, 'n'); }
  static std::string last() {
    if (!Scene.tail) return "(none)";
    const SceneObject* o = static_cast<const SceneObject*>(Scene.tail->payload);
    std::string out = std::to_string(o->kind);
    for (int i = 0; i < o->count; ++i) out += " " + std::to_string(o->values[i]);
    return out + " " + (o->text ? o->text : "");
  }
  static std::vector<int> topics() {
    std::vector<int> out;
    for (const auto& m : messages()) out.push_back(m.topic);
    return out;
  }
};

TEST(VariableText, NamesAndTexts) {
  const struct {
    const char* name;
    int valid;
  } names[] = {{"", 1}, {"A_1", 1}, {"1ABC", 0}, {"_AB", 0}, {"AB-C", 0}, {"ABCDEFGHIJKLMNOPQRS", 1},
               {"ABCDEFGHIJKLMNOPQRST", 0}};
  for (const auto& n : names) EXPECT_EQ(valid_variable_name(n.name), n.valid) << n.name;
  char text[200];
  variable_text(text, sizeof text, "ABC", 10, "", "");
  EXPECT_STREQ(text, "ABC,10:");
  variable_text(text, sizeof text, "ABC", 0, "Name?", "Joe");
  EXPECT_STREQ(text, "ABC:?Name?Joe");
}

TEST_F(TextVariables, BadAnswersAreAskedAgainAndTheFlagsAreCombined) {
  type("1AB");    // refused: asked again
  type("AB_1");
  type("61");     // topic 415
  type("1a");     // topic 415
  type("0");      // no length
  type("Who? really");  // topic 409
  type("Your name");    // gets its "?"
  type("Joe");
  yes();  // write to the database
  yes();  // required
  no();   // may not modify
  DefineTextVariable();
  EXPECT_EQ(topics(), (std::vector<int>{415, 415, 409, 658}));
  EXPECT_EQ(last(), std::to_string(kind_define_variable) + " 7 0 AB_1:?Your name?Joe");
}

TEST_F(TextVariables, EscapeAppendsNothing) {
  type("ABC");
  queue_key(platform::k_scan_escape, 27);
  DefineTextVariable();
  EXPECT_EQ(Scene.count, 0u);
  queue_key(platform::k_scan_escape, 27);
  QueryTextVariable();
  EXPECT_EQ(Scene.count, 0u);
}

TEST_F(TextVariables, AQueryNeedsACommand) {
  queue_key(34, 'g');  // when the mouse clicks in the graphics screen
  type("");
  type(" ASK NAME ");
  QueryTextVariable();
  EXPECT_EQ(topics(), (std::vector<int>{417, 659}));
  EXPECT_EQ(last(), std::to_string(kind_query_variable) + " 1 0 ASK NAME");
}

}  // namespace

namespace {

// The host variable dialog driven as a user drives it: a name typed (the entry takes the first
// key; blanks only make an empty name), Tab to the length, then the key that ends the dialog.
// A justification is clicked in the vgx play run, where the pointer keeps time of its own.
class HostVariableDialog : public TextVariables {
 protected:
  void SetUp() override {
    TextVariables::SetUp();
    ui::text_fields_install();  // the editor behind the dialog's entries, as start-up installs it
  }
  // The scan code of a lower-case letter or the space on the keyboard.
  static int scan_of(char c) {
    static constexpr const char* k_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int k_first_scan[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
      if (const char* at = std::strchr(k_rows[r], c); at && c)
        return k_first_scan[r] + int(at - k_rows[r]);
    return 57;
  }
  static void fill(const char* name, const char* length) {
    // The key that reaches the dialog carries its scan code; the entry then types characters.
    queue_key(scan_of(*name), static_cast<unsigned char>(*name));
    for (const char* p = name + 1; *p; ++p) queue_key(0, static_cast<unsigned char>(*p));
    queue_key(platform::k_scan_tab, '\t');
    if (length) {
      type(length);
    } else {
      queue_key(platform::k_scan_enter, '\r');
    }
  }
};

TEST(HostVariableMarker, JustificationLengthAndName) {
  EXPECT_EQ(bbs_variable_marker('R', 8, "abcd"), "\x01R(ABCD\x01");
  EXPECT_EQ(bbs_variable_marker('L', 222, "X"), std::string("\x01L\xFEX\x01"));
}

TEST_F(HostVariableDialog, PicksGiveTheMarkerAndCancelGivesNothing) {
  const struct {
    const char* name;
    const char* length;  // null: the entry left as it is
    int end_scan, end_ch;
    std::string marker;
    std::vector<int> topics;
  } cases[] = {
      {"abcd", "8", platform::k_scan_enter, '\r', "\x01N(ABCD\x01", {}},
      {"  sam ", nullptr, 24, 'o', "\x01N/SAM\x01", {}},
      {"x", "223", platform::k_scan_enter, '\r', "\x01N/X\x01", {651}},
      {"ab", "222", platform::k_scan_enter, '\r', std::string("\x01N\xFE" "AB\x01"), {}},
      {"ab", "", platform::k_scan_enter, '\r', "\x01N/AB\x01", {}},
      {"  ", "9", platform::k_scan_enter, '\r', "", {}},
      {"abc", "8", platform::k_scan_escape, 27, "", {}},
      {"abc", "8", 46, 'c', "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages().clear();
    fill(c.name, c.length);
    queue_key(c.end_scan, c.end_ch);
    EXPECT_EQ(MajorBbsVariableDialog(), c.marker);
    EXPECT_EQ(topics(), c.topics);
  }
}

}  // namespace
