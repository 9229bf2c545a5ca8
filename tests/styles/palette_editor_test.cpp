// The palette editor on the editor's screen: what its clicks append to the scene, and the
// .PAL files it loads and saves.

#include "styles/palette_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/search_lists.h"
#include "script/reader.h"
#include "script/writer.h"
#include "styles/style_fixture.h"
#include "support/scratch_dir.h"
#include "ui/dialog.h"
#include "ui/text_field.h"

namespace {

using styles_test::click;
using styles_test::letter;

// Screen centres of the entry buttons (0-3) and the colour buttons (0-7).
int entry_x(int i) { return 257 + 43 * i; }
constexpr int k_entry_y = 93;
int colour_x(int i) { return 175 + 43 * i; }
constexpr int k_colour_y = 183;

// The palette objects of the scene (the text window an append brings along left out).
std::vector<std::string> palette_objects() {
  std::vector<std::string> out;
  for (const std::string& s : styles_test::scene_objects())
    if (s.rfind(std::to_string(kind_text_window) + ":", 0) != 0) out.push_back(s);
  return out;
}

struct PaletteEditorTest : test_support::EditorScreen {};

TEST_F(PaletteEditorTest, OkAppendsTheEntriesThatChanged) {
  const std::string a = std::to_string(kind_set_one_color) + ":";
  const std::string q = std::to_string(kind_palette) + ":";
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> picks;  // entry button, colour button
    std::vector<std::string> objects;
  };
  const Case cases[] = {
      {"two entries, index order", {{2, 5}, {1, 2}}, {a + "1,2", a + "2,5"}},
      {"an entry set to its own value", {{1, 1}}, {}},
      {"nothing picked", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_clear();
    RedrawScene(0);
    for (auto [entry, colour] : c.picks) {
      click(entry_x(entry), k_entry_y);
      click(colour_x(colour), k_colour_y);
    }
    letter('o');
    styles::PaletteEditor();
    EXPECT_EQ(palette_objects(), c.objects);
  }
  // Eight entries changed: one "Q" with all sixteen values.
  scene_clear();
  RedrawScene(0);
  const int scrolls_right = 3;  // entries 3-6 in view, then 9-12 by scrolling further
  for (int i = 1; i <= 3; ++i) {
    click(entry_x(i), k_entry_y);
    click(colour_x(7), k_colour_y);
  }
  for (int s = 0; s < scrolls_right; ++s) click(426, 93);
  for (int i = 1; i <= 3; ++i) {  // entries 4, 5, 6
    click(entry_x(i), k_entry_y);
    click(colour_x(7), k_colour_y);
  }
  for (int s = 0; s < 6; ++s) click(426, 93);  // e = 9
  for (int i = 0; i < 2; ++i) {                // entries 9, 10
    click(entry_x(i), k_entry_y);
    click(colour_x(7), k_colour_y);
  }
  letter('o');
  styles::PaletteEditor();
  EXPECT_EQ(palette_objects(),
            std::vector<std::string>{q + "0,7,7,7,7,7,7,7,56,7,7,59,60,61,62,63"});
  // A redraw replays it: the surface shows the new palette.
  gfx::palettetype shown;
  gfx::getpalette(&shown);
  EXPECT_EQ(shown.colors[1], 7);
  EXPECT_EQ(shown.colors[11], 59);
}

TEST_F(PaletteEditorTest, ReservedEntriesAndCancelChangeNothing) {
  click(entry_x(0), k_entry_y);  // entry 0
  click(colour_x(3), k_colour_y);
  letter('o');
  styles::PaletteEditor();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "Sorry, that color is reserved and cannot be edited.");
  EXPECT_TRUE(palette_objects().empty());

  click(entry_x(1), k_entry_y);
  click(colour_x(3), k_colour_y);
  letter('c');
  styles::PaletteEditor();
  EXPECT_TRUE(palette_objects().empty());
  gfx::palettetype shown;
  gfx::getpalette(&shown);
  EXPECT_EQ(shown.colors[1], gfx::getdefaultpalette()->colors[1]);
}

TEST_F(PaletteEditorTest, PaletteFilesRoundTripAndBadFilesChangeNothing) {
  test_support::ScratchDir dir;
  const uint8_t values[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const std::string saved = dir.root + "/MINE.PAL";
  ASSERT_EQ(styles::SavePalette(saved.c_str(), values), 1);
  EXPECT_EQ(dir.get("MINE.PAL"), std::string(reinterpret_cast<const char*>(values), 16));
  uint8_t back[16] = {};
  ASSERT_EQ(styles::LoadPalette(saved.c_str(), back), 1);
  EXPECT_EQ(std::memcmp(back, values, 16), 0);
  // Written by hand: entry 0 first.
  std::string hand(16, '\0');
  for (int i = 0; i < 16; ++i) hand[size_t(i)] = char(63 - i);
  ASSERT_EQ(styles::LoadPalette(dir.put("HAND.PAL", hand).c_str(), back), 1);
  EXPECT_EQ(back[0], 63);
  EXPECT_EQ(back[15], 48);

  struct Bad {
    std::string bytes;
    const char* message;
  };
  const Bad bad[] = {{std::string(15, '\1'), "Error reading from file"},
                     {std::string(17, '\1'), "Error reading from file"},
                     {std::string(16, '\x40'), "Error reading from file"},
                     {"", "Error reading from file"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.bytes.size());
    messages().clear();
    uint8_t kept[16];
    std::memcpy(kept, values, 16);
    EXPECT_EQ(styles::LoadPalette(dir.put("BAD.PAL", b.bytes).c_str(), kept), 0);
    EXPECT_EQ(std::memcmp(kept, values, 16), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, b.message);
  }
  messages().clear();
  EXPECT_EQ(styles::LoadPalette((dir.root + "/NONE.PAL").c_str(), back), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text.rfind("Can't open file", 0), 0u);
  messages().clear();
  EXPECT_EQ(styles::LoadPalette("NUL.PAL", back), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "That is not a valid filename");
}

}  // namespace

namespace {

// SAVE and LOAD go through the file selector, in the palette folder.
TEST_F(PaletteEditorTest, SaveAndLoadGoThroughTheFileSelector) {
  ui::text_fields_install();
  test_support::ScratchDir dir;
  const styles_test::OneFolderList list(dir_palettes, dir.root);
  click(entry_x(1), k_entry_y);
  click(colour_x(6), k_colour_y);
  letter('s');
  styles_test::type_file_name("mine");
  letter('c');
  styles::PaletteEditor();
  const std::string saved = dir.get("MINE.PAL");
  ASSERT_EQ(saved.size(), 16u);
  EXPECT_EQ(saved[1], 6);
  EXPECT_EQ(saved[2], gfx::getdefaultpalette()->colors[2]);
  EXPECT_TRUE(palette_objects().empty()) << "cancelled";

  // Loaded and accepted: the loaded entry that differs becomes an "a".
  letter('l');
  styles_test::type_file_name("mine");
  letter('o');
  styles::PaletteEditor();
  EXPECT_EQ(palette_objects(),
            std::vector<std::string>{std::to_string(kind_set_one_color) + ":1,6"});
  ui::set_text_field_editor(nullptr);
}

}  // namespace

namespace {

// The "a" objects the editor adds, saved as a script and read back, draw the same screen with
// the same palette.
TEST_F(PaletteEditorTest, ItsObjectsSavedAndReadBackDrawTheSameScreen) {
  test_support::ScratchDir dir;
  const std::string path = dir.root + "/PAL.VGX";
  click(entry_x(1), k_entry_y);
  click(colour_x(4), k_colour_y);
  click(entry_x(3), k_entry_y);
  click(colour_x(6), k_colour_y);
  letter('o');
  styles::PaletteEditor();
  ASSERT_EQ(palette_objects().size(), 2u);
  const std::vector<uint8_t> drawn(gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350);
  gfx::palettetype before;
  gfx::getpalette(&before);
  EXPECT_EQ(before.colors[1], 4);
  EXPECT_EQ(before.colors[3], 6);
  wrap_width = 0;
  save_state = SaveState{};
  ASSERT_EQ(save_scene_to(path.c_str()), 1);
  scene_clear();
  RedrawScene(0);
  ASSERT_EQ(load_script_file(path.c_str()), 1);
  RedrawScene(0);
  EXPECT_EQ(palette_objects().size(), 2u);
  gfx::palettetype after;
  gfx::getpalette(&after);
  EXPECT_EQ(std::memcmp(before.colors, after.colors, 16), 0);
  EXPECT_TRUE(drawn == std::vector<uint8_t>(gfx::page_pixels(0), gfx::page_pixels(0) + 640 * 350));
}

}  // namespace

namespace {

// Arrow centres: entries left and right, colours left and right.
constexpr int k_entries_left = 201, k_entries_right = 426, k_arrows_y = 93;
constexpr int k_colours_left = 119, k_colours_right = 516, k_colour_arrows_y = 183;

TEST_F(PaletteEditorTest, ArrowsScrollWithinTheirLimitsAndTheSelectionFollowsItsEntry) {
  const size_t tones = platform::headless_tones().size();
  click(k_entries_left, k_arrows_y);         // e = 0 already: a beep
  click(k_colours_left, k_colour_arrows_y);  // v = 0 already: a beep
  click(colour_x(0), k_colour_y);            // nothing selected: a beep
  click(entry_x(3), k_entry_y);              // entry 3
  click(k_entries_right, k_arrows_y);        // e = 1: entry 3 on button 2, still selected
  click(k_colours_right, k_colour_arrows_y);
  click(k_colours_right, k_colour_arrows_y);                       // v = 2
  click(colour_x(0), k_colour_y);                                  // entry 3 = 2
  click(entry_x(1), k_entry_y);                                    // entry 2
  for (int i = 0; i < 3; ++i) click(k_entries_right, k_arrows_y);  // e = 4: entry 2 scrolled out
  click(colour_x(5), k_colour_y);                                  // nothing selected: a beep
  letter('o');
  styles::PaletteEditor();
  EXPECT_EQ(palette_objects(),
            std::vector<std::string>{std::to_string(kind_set_one_color) + ":3,2"});
  int beeps = 0;
  for (size_t i = tones; i < platform::headless_tones().size(); ++i)
    beeps += platform::headless_tones()[i].hz == 1000 && platform::headless_tones()[i].ms == 25;
  EXPECT_EQ(beeps, 4);
}

}  // namespace
