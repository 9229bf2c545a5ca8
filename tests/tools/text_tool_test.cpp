// The Text tool: typed lines become "@" objects; Backspace and Escape put back the screen that
// lay under the characters.

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "render/drawing_state.h"
#include "tool_fixture.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

// Types into the Text tool through queued keys and checks both the text objects and the pixels
// left behind. The helpers only queue input, and nothing reaches the tool until run(), so a test
// lines up its click and keys first. texts() then reads the scene as "x y text" strings, passing
// over objects of other kinds.
class TextTool : public ToolStrokes {
 protected:
  void SetUp() override {
    ToolStrokes::SetUp();
    start_with(tool_text);
  }
  static void type(const char* text) {
    for (const char* c = text; *c; ++c) queue_key(0x1E, *c);  // the scan code is not read
  }
  static void backspace() { queue_key(platform::k_scan_backspace, 8); }
  static void escape() { queue_key(platform::k_scan_escape, 27); }
  static void enter() { queue_key(platform::k_scan_enter, '\r'); }
  static Strings texts() {
    Strings out;
    for (const ListNode* n = Scene.head; n; n = n->next) {
      const SceneObject* o = static_cast<const SceneObject*>(n->payload);
      if (o->kind == kind_text_at)
        out.push_back(std::to_string(o->values[0]) + " " + std::to_string(o->values[1]) + " " +
                      (o->text ? o->text : ""));
    }
    return out;
  }
};

TEST_F(TextTool, EnterFinishesALineAndTheNextStartsOneLineDown) {
  for (int font : {0, 3}) {
    SCOPED_TRACE(font);
    start_with(tool_text);
    set_font(font);
    set_char_size(font ? 4 : 1);
    set_drawing_colour(14);
    apply_line_state();
    // Measured after the font and size are applied, because the second line's expected y depends
    // on it: a height of 8 puts it at 80 + 8 + 2 = 90.
    const int ch = gfx::textheight("W");
    queue_click(100, 80);
    type("Hello");
    enter();
    type("ab");
    backspace();
    type("c");
    enter();
    // The second Enter has opened a third line; Escape leaves it empty, and the expected list
    // shows that it adds no object.
    escape();
    run();
    EXPECT_EQ(texts(), (Strings{"100 80 Hello", "100 " + std::to_string(80 + ch + 2) + " ac"}));
    expect_commit_equals_replay();
  }
}

// Whatever is typed and then taken back leaves the screen as it was, over a picture too.
TEST_F(TextTool, BackspaceAndEscapeRestoreTheScreenPixelForPixel) {
  struct Case {
    const char* name;
    void (*take_back)();
  };
  const Case cases[] = {
      {"escape", [] { escape(); }},
      {"backspace", [] { backspace(), backspace(), backspace(), escape(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_with(tool_filled_bar);
    set_fill_colour(4);
    // The bar covers the click point (100, 95), so characters must give back its pixels and not
    // plain background.
    drag(90, 90, 160, 120);
    select(tool_text);
    set_font(1);
    set_char_size(3);
    const size_t objects = Scene.count;
    // Taken after the tool and font are chosen, so that only the typing can make a difference.
    const std::vector<uint8_t> before = screen();
    queue_click(100, 95);
    type("abc");
    c.take_back();
    run();
    EXPECT_EQ(Scene.count, objects);
    EXPECT_TRUE(before == screen()) << "the typed characters left a trace";
  }
}

TEST_F(TextTool, BackspaceOnAnEmptyLineOnlyBeepsAndTheRightEdgeEndsTheLine) {
  queue_click(600, 10);
  backspace();
  // From x 600 to 639 there are 40 columns, room for five W of 8 pixels. No Enter is queued: the
  // edge alone must commit the line, and the other five letters must not appear in an object.
  type("WWWWWWWWWW");
  run();
  EXPECT_EQ(texts(), Strings{"600 10 WWWWW"});
  expect_commit_equals_replay();
}

}  // namespace
}  // namespace tools_test
