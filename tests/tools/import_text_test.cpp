// Import Text: WordWrap against a table of cases in the 8-pixel default font, and whole imports
// of good and bad files.

#include <gtest/gtest.h>

#include "render/renderer.h"
#include "script/reader.h"
#include "script/writer.h"
#include "support/scratch_dir.h"
#include "tool_fixture.h"
#include "tools/text_tools.h"
#include "tools/tool_framework.h"

namespace tools_test {
namespace {

using Strings = std::vector<std::string>;

class ImportText : public ToolStrokes {
 protected:
  void SetUp() override {
    ToolStrokes::SetUp();
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  }
  static Strings wrap(int width, const Strings& lines, int capacity = k_import_capacity) {
    std::vector<ImportLine> table;
    for (const std::string& l : lines) table.push_back({l, false});
    const int n = WordWrap(width, int(table.size()), capacity, table);
    Strings out;
    for (int i = 0; i < n; ++i) out.push_back(table[size_t(i)].text);
    return out;
  }
  // The text of the "1t" lines in the scene.
  static Strings block_lines() {
    Strings out;
    for (const ListNode* n = Scene.head; n; n = n->next) {
      const SceneObject* o = static_cast<const SceneObject*>(n->payload);
      if (o->kind == kind_text_block_line) out.push_back(o->text ? o->text : "");
    }
    return out;
  }
  // As the tool's commit imports: with the overlays and the text window frame off the screen.
  static int imported(const std::string& path, int x0, int y0, int x1, int y1) {
    const int aside = overlays_aside();
    const int added = ::ImportText(path.c_str(), x0, y0, x1, y1);
    if (aside) overlays_back();
    return added;
  }
  test_support::ScratchDir scratch;
};

TEST_F(ImportText, WordWrapTable) {
  struct Case {
    const char* name;
    int width;
    Strings in, out;
  };
  const Case cases[] = {
      {"cut at a space", 80, {"aaa bbb ccc ddd"}, {"aaa bbb", "ccc ddd"}},
      {"short lines take words", 80, {"one", "two three"}, {"one two", "three"}},
      {"two spaces after a full stop", 200, {"End.", "Next"}, {"End.  Next"}},
      {"one space after a question", 200, {"Why?", "Next"}, {"Why? Next"}},
      {"a hyphen joins the parts", 200, {"co-", "operate now"}, {"cooperate now"}},
      {"a word longer than the width", 80, {"abcdefghijklmnop"}, {"abcdefghij", "klmnop"}},
      {"empty lines stay", 80, {"a", "", "b"}, {"a", "", "b"}},
      {"quotes become apostrophes", 200, {"say \"hi\""}, {"say 'hi'"}},
      {"trailing spaces go at a cut", 80, {"aaaa      bbbb"}, {"aaaa", "bbbb"}},
      {"an indented line takes nothing", 200, {"  para one", "next"}, {"  para one", "next"}},
      {"a tail keeps the deeper indent of the next", 80, {"aaa bbb ccc", "    x"},
       {"aaa bbb", "    ccc x"}},
      {"a character wider than the width", 4, {"a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap(c.width, c.in), c.out);
  }
}

// Every line cut in two: the tails push the last lines out of the table.
TEST_F(ImportText, WordWrapNeverHoldsMoreThanItsCapacity) {
  const Strings out = wrap(24, Strings(k_import_capacity, "aa bb"));
  ASSERT_EQ(out.size(), size_t(k_import_capacity));
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i % 2 ? "bb" : "aa") << i;
}

TEST_F(ImportText, CommonIndentationGoesAndTheBlockReplaysAlike) {
  const std::string path = scratch.put(
      "A.TXT", "    The first line.\r\n    Second\tline here\r\n\r\n      \"Indented\"\r\n");
  ASSERT_EQ(imported(path, 300, 40, 100, 200), 1);
  EXPECT_EQ(block_lines(), (Strings{"The first line.  Second", "line here", "", "  'Indented'"}));
  const Strings all = commands();
  EXPECT_EQ(std::count(all.begin(), all.end(), "1T 100 40 300 200 0 0"), 1);
  EXPECT_EQ(all.back(), "1E");
  expect_commit_equals_replay();
  // The same picture from the saved script read back.
  const std::vector<uint8_t> committed = screen();
  const std::string saved = scratch.root + "/A.VGX";
  ASSERT_EQ(save_scene_to(saved.c_str()), 1);
  scene_clear();
  ASSERT_EQ(load_script_file(saved.c_str()), 1);
  // The empty line comes back as the single space it is drawn as.
  EXPECT_EQ(block_lines(), (Strings{"The first line.  Second", "line here", " ", "  'Indented'"}));
  RedrawScene(0);
  EXPECT_TRUE(committed == screen()) << "the loaded block draws otherwise";
}

TEST_F(ImportText, BadFilesAndRegionsAddNothing) {
  struct Case {
    const char* name;
    std::string path;
    int y1;
    const char* message;  // the start of the message, null for none
  };
  const std::string dir = scratch.put("D/X", "x").substr(0, scratch.root.size() + 2);
  const Case cases[] = {
      {"binary", scratch.put("B.BIN", std::string("ab\0cd\n", 6)), 300, "Unable to read"},
      {"empty", scratch.put("E.TXT", ""), 300, "Unable to read"},
      {"missing", scratch.root + "/NONE.TXT", 300, "Unable to read"},
      {"directory", dir, 300, "Unable to read"},
      {"device", "NUL", 300, "Unable to read"},
      {"lower than a character", scratch.put("S.TXT", "text\n"), 47, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    messages().clear();
    EXPECT_EQ(::ImportText(c.path.c_str(), 10, 40, 600, c.y1), 0);
    EXPECT_EQ(Scene.count, 0u);
    if (c.message) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0].text.rfind(c.message, 0), 0u) << messages()[0].text;
    } else {
      EXPECT_TRUE(messages().empty());
    }
  }
}

// A 100,000-character line is read as lines of 4095 characters and cut to the region.
TEST_F(ImportText, AHugeLineFillsTheRegionAndNoMore) {
  std::string words;
  while (words.size() < 100000) words += "word ";
  const std::string path = scratch.put("H.TXT", words);
  ASSERT_EQ(imported(path, 0, 0, 639, 349), 1);
  const Strings lines = block_lines();
  EXPECT_EQ(lines.size(), size_t(348 / 11));
  for (const std::string& l : lines) EXPECT_LE(gfx::textwidth(l.c_str()), 635);
  expect_commit_equals_replay();
}

}  // namespace
}  // namespace tools_test
