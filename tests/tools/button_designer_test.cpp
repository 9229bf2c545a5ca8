// The button designer with input queued in-process: what OK, CANCEL and LOAD leave in the
// record and the scene, the interlocks between its controls, and .BUT files good and bad.

#include "tools/button_designer.h"

#include <string.h>
#include <sys/resource.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "elements/mouse_regions.h"
#include "platform/keyboard.h"
#include "render/toolbox.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "shell/key_dispatch.h"
#include "support/scratch_dir.h"
#include "tools/buttons.h"
#include "tools/designer_points.h"
#include "tools/tool_fixture.h"
#include "ui/choosers.h"
#include "ui/help_hook.h"
#include "ui/text_field.h"
#include "ui/typing.h"

namespace {

namespace fs = std::filesystem;
namespace p = designer_points;

// Gives the fourteen fields in the order the .BUT layout keeps them, so a failed comparison prints
// numbers that can be matched to the layout by position. The reserved bytes are left out; a test
// that cares about them uses bytes_of or memcmp.
std::vector<int> values_of(const ButtonStyle& s) {
  return {s.width,  s.height, s.orientation, s.flags, s.bevel_size, s.foreground, s.shadow,
          s.bright, s.dark,   s.surface,     s.group, s.flags2,     s.highlight,  s.corners};
}

// The string is built with an explicit length because the bytes contain zeros: a width of 100 is
// stored as 64 00, and a C string would end there.
std::string bytes_of(const ButtonStyle& s) {
  uint8_t bytes[k_button_file_size];
  button_style_to_bytes(s, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The editor in a folder of its own that holds the designer's images.
class Designer : public tools_test::ToolStrokes {
 protected:
  // The base fixture comes up first, then the folder is filled, then the process moves into it.
  // The image file is copied before the move, so a relative CANVORA_DATA_DIR still resolves.
  void SetUp() override {
    ToolStrokes::SetUp();
    ui::text_fields_install();
    ui::g_toolkit_drawing.zoom_windows = 0;  // queued input is timed; no animation between
    old_cwd_ = fs::current_path();
    fs::copy_file(fs::path(CANVORA_DATA_DIR) / "CANVORA.RES",
                  fs::path(folder_.root) / "canvora.res");
    // From here on relative names such as "canvora.res" and "BUTTONS" mean the scratch folder; the
    // tests that damage the image file or list the saved styles rely on it.
    fs::current_path(folder_.root);
    // The button style directory the configuration would name.
    fs::create_directory("BUTTONS");
    // The search list outlives the test, so TearDown has to empty it again or the next test would
    // start with two entries.
    list_append(&search_lists[dir_buttons], strdup("BUTTONS\\"));
  }
  // Undoes SetUp in reverse. The working directory is put back while folder_ still exists, since
  // the member is destroyed only after TearDown.
  void TearDown() override {
    list_clear(&search_lists[dir_buttons], 1);
    fs::current_path(old_cwd_);
    ToolStrokes::TearDown();
  }

  // A click well after what was queued before it: a field's beeps take time, and a press that
  // comes due while nothing reads the pointer would pass unseen.
  static void click(p::Point at) {
    // The long wait sits on the move; the press and the release then follow 5 apart. A shorter
    // first wait could let the press come due while a field is still beeping.
    platform::headless_move(at.x, at.y, 500);
    platform::headless_buttons(platform::k_button_left, 5);
    platform::headless_buttons(0, 5);
  }
  // Queues the keys with the scan codes that toolkit_test::typed pairs with the characters, then
  // Enter. An empty text therefore queues Enter alone, which the group test uses to confirm an
  // emptied entry.
  static void type(const char* text) {
    for (const char* c = text; *c; ++c) {
      const toolkit_test::Key k = toolkit_test::typed(*c);
      queue_key(k.scan, k.ch);
    }
    queue_key(platform::k_scan_enter, '\r');
  }
  static void escape() { queue_key(platform::k_scan_escape, 27); }
  // The entry's text replaced by text.
  static void enter(p::Point field, const char* text) {
    click(field);
    // End puts the cursor behind the old text, so the three backspaces remove up to three
    // characters. That suits the entries used here, whose longest value is 639; a longer text
    // would keep its leading characters.
    queue_key(platform::k_scan_end, 0);
    for (int i = 0; i < 3; ++i) queue_key(platform::k_scan_backspace, 8);
    type(text);
  }
  static void choose_colour(p::Point button, int k) {
    click(button);
    int x = 0, y = 0;
    // The cell's place is worked out while the input is being queued, before the designer has run,
    // so it comes from g_color_grid and not from a chooser on the screen. Six pixels right and
    // down put the click inside the cell instead of on its corner.
    ui::grid_cell_origin(ui::g_color_grid, k, x, y);
    click({x + 6, y + 6});
  }
  // The file selector's name field starts with the last file named: emptied first.
  static void file_name(const char* name) {
    // Twelve backspaces cover a full eight-character name with its dot and three-letter extension.
    for (int i = 0; i < 12; ++i) queue_key(platform::k_scan_backspace, 8);
    type(name);
  }
  // Like save, this only queues input; nothing happens until a designer runs and reads it. Clicks
  // queued before it act before the file is read, those after it once the selector has closed.
  static void load(const char* name) {
    click(p::load);
    file_name(name);
  }
  static void save(const char* name) {
    click(p::save);
    file_name(name);
  }
  // Topic numbers in the order the messages came, so one comparison checks both which messages
  // appeared and that no others did.
  static std::vector<int> topics() {
    std::vector<int> out;
    for (const Message& m : messages()) out.push_back(m.topic);
    return out;
  }
  // The designer on a copy of start from the editor menu (nothing appended), the queued input
  // given to it; the copy as it closed.
  static ButtonStyle designed(const ButtonStyle& start) {
    // Works on a local copy, so neither start nor the global button_style is touched. The checks
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // Input left in the queue would leak into the next run, hence the check that nothing is
    // pending.
    ButtonStyle record = start;
    EXPECT_EQ(RunDesigner(&record, 0), 1);
    EXPECT_EQ(platform::headless_pending(), 0) << "the designer took its input";
    return record;
  }
  // A file of the button style directory.
  std::string file(const std::string& name) const { return folder_.get("BUTTONS/" + name); }
  void put(const std::string& name, const std::string& bytes) const {
    folder_.put("BUTTONS/" + name, bytes);
  }

  test_support::ScratchDir folder_;

 private:
  fs::path old_cwd_;
};

// --- OK and CANCEL on the current style ---------------------------------------------------------

TEST_F(Designer, OkAppendsAStyleOnlyWhenNoneIsDefinedOrItChanged) {
  // The command lists the style's fields in file order. 768 is the flags value for Plain with
  // Bevel, and the chisel run below gives 776, which is 768 plus 8 for the Chisel bit.
  click(p::ok);
  EXPECT_EQ(RunDesigner(&button_style, 1), 1);
  ASSERT_EQ(commands(), std::vector<std::string>{"1B 0 0 2 768 3 15 0 15 8 7 0 0 15 7 0 0 0"})
      << "no style defined: OK appends one even without a change";
  EXPECT_EQ(button_style_defined, 1);

  // The first OK marked a style as defined, so from now on only a changed record is appended.
  click(p::ok);
  RunDesigner(&button_style, 1);
  EXPECT_EQ(Scene.count, 1u) << "unchanged: nothing appended";

  click(p::chisel);
  click(p::ok);
  RunDesigner(&button_style, 1);
  ASSERT_EQ(Scene.count, 2u);
  EXPECT_EQ(commands(1), std::vector<std::string>{"1B 0 0 2 776 3 15 0 15 8 7 0 0 15 7 0 0 0"});
  EXPECT_EQ(button_style.flags, k_bs_plain | k_bs_bevel | k_bs_chisel);
}

// Each round makes the same three edits and then ends differently: the CANCEL button, the Escape
// key, or a queue that simply runs dry. RunDesigner returns 1 in all three, so its result tells
// that the dialog opened, not that the changes were taken.
TEST_F(Designer, CancelEscapeAndTheEndOfInputLeaveTheStyleAlone) {
  // With a style already defined, the scene starts at one command, and a wrongly accepted edit
  // would show as a second.
  AppendButtonStyle();
  const ButtonStyle before = button_style;
  const std::vector<std::uint8_t> screen_before = screen();
  const std::vector<std::function<void()>> endings = {[] { click(p::cancel); }, escape, [] {}};
  for (const auto& end : endings) {
    click(p::recess);
    choose_colour(p::bright, 3);
    enter(p::width, "99");
    end();
    EXPECT_EQ(RunDesigner(&button_style, 1), 1);
    EXPECT_EQ(values_of(button_style), values_of(before));
    EXPECT_EQ(Scene.count, 1u);
    EXPECT_TRUE(screen() == screen_before) << "the window gave back what it covered";
  }
}

// The three runs share the global button_style, so each starts from what the last OK left. The
// handler follows the style: a drag handler for a plain button, a poll handler for User Icon,
// another drag handler once a size is set.
TEST_F(Designer, OkWithTheButtonToolCurrentChoosesItsHandlerAgain) {
  shell::run_command({shell::Cmd::button_tool, tool_button});
  ASSERT_EQ(current_tool.drag, button_plain_tool);
  click(p::user_icon);
  click(p::ok);
  RunDesigner(&button_style, 1);
  EXPECT_EQ(current_tool.poll, button_icon_tool);
  enter(p::width, "60");
  enter(p::height, "20");
  // User Icon is still set from the run before; Plain has to replace it before the 60 by 20 size
  // can lead to the sized tool.
  click(p::plain);
  click(p::ok);
  RunDesigner(&button_style, 1);
  EXPECT_EQ(current_tool.drag, button_sized_tool);
  // No clipboard for a Clipboard style: refused as at selection, and the Line tool takes over.
  messages().clear();
  click(p::clipboard);
  click(p::ok);
  RunDesigner(&button_style, 1);
  EXPECT_EQ(topics(), std::vector<int>{644});
  EXPECT_EQ(current_tool.id, tool_line);
}

// The queued F1 opens the help through the hook, which records the topic, and Escape then closes
// the designer. The hook is global, so it is taken out again before the result is checked.
TEST_F(Designer, F1ShowsTheDesignersHelp) {
  toolkit_test::help_topics().clear();
  ui::set_help_hook(toolkit_test::record_help);
  queue_key(platform::k_scan_f1, 0);
  escape();
  designed(k_default_button_style);
  ui::set_help_hook(nullptr);
  EXPECT_EQ(toolkit_test::help_topics(), std::vector<int>{391});
}

// --- The command: refusals ---------------------------------------------------------------------

TEST_F(Designer, TheCommandRefusesAFullRegionTableAndMissingImages) {
  // Empty regions are enough to fill the table, because only their number counts towards the limit
  // of 128.
  for (int i = 0; i < 128; ++i) mouse_region_add(MouseRegion{});
  shell::run_command({shell::Cmd::button_designer, 0});
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].topic, 320);
  EXPECT_EQ(messages()[0].text, "You can only establish 128 simultaneous Mouse Regions");
  // Without this the runs below would still meet a full table and could not show what missing
  // images do.
  ClearMouseRegions();

  messages().clear();
  fs::remove("canvora.res");
  const std::vector<std::uint8_t> screen_before = screen();
  EXPECT_EQ(RunDesigner(&button_style, 1), 0);
  EXPECT_EQ(topics(), std::vector<int>{645});
  EXPECT_TRUE(screen() == screen_before);
  EXPECT_EQ(Scene.count, 0u);

  // Five bytes: the file exists and opens but cannot hold the images. No image pointer may be left
  // behind by the failed load, or later drawing could take it for a usable image.
  folder_.put("canvora.res", "short");
  messages().clear();
  EXPECT_EQ(RunDesigner(&button_style, 1), 0) << "a damaged file keeps the dialog closed";
  EXPECT_EQ(topics().back(), 645);
  EXPECT_EQ(ui::resource_images.image[ui::res::TOP], nullptr);
}

// --- The interlocks ----------------------------------------------------------------------------

ButtonStyle with(uint16_t flags, int16_t flags2 = 0, int16_t orientation = 2, int16_t group = 0) {
  // The default arguments repeat the default style's own values, so with(k_bs_plain | k_bs_bevel)
  // is the default style again. A case needs to name just what differs from it.
  ButtonStyle s = k_default_button_style;
  s.flags = flags;
  s.flags2 = flags2;
  s.orientation = orientation;
  s.group = group;
  return s;
}

// One row of the table: the designer opens on start, receives the clicks in order and then OK, and
// the style it closes with has to equal want.
struct Interlock {
  const char* what;
  ButtonStyle start;
  std::vector<p::Point> clicks;
  ButtonStyle want;
};

TEST_F(Designer, Interlocks) {
  const uint16_t d = k_bs_plain | k_bs_bevel, ma = k_bs_mouse_area;
  // For example, the first case opens centred (orientation 2) with Left Justify set; a click on
  // Left gives orientation 1 and clears the box. Highlight and Invert differ on purpose in the
  // table: a click that turns Highlight off still sets Mouse Area, while one that turns Invert off
  // leaves Mouse Area as it was. In the Clipboard case User Icon goes as well, since the button
  // types exclude each other, but Bevel stays.
  const Interlock cases[] = {
      {"left clears both justify boxes", with(d, k_bs2_left_justify), {p::left}, with(d, 0, 1)},
      {"right too", with(d, k_bs2_right_justify), {p::right}, with(d, 0, 3)},
      {"the justify boxes exclude each other",
       with(d),
       {p::left_justify, p::right_justify},
       with(d, k_bs2_right_justify)},
      {"no justify beside a left label", with(d, 0, 1), {p::left_justify}, with(d, 0, 1)},
      {"Mouse Area off clears what needs it",
       with(d | ma | k_bs_invert | k_bs_reset | k_bs_underline | k_bs_radio_group,
            k_bs2_check_box | k_bs2_highlight | k_bs2_explode),
       {p::mouse_area},
       with(d)},
      {"Highlight turned off still turns Mouse Area on",
       with(d, k_bs2_highlight),
       {p::highlight},
       with(d | ma)},
      {"Invert turned off leaves Mouse Area", with(d | k_bs_invert), {p::invert}, with(d)},
      {"Radio Grp and Check Box exclude each other",
       with(d | ma),
       {p::radio_group, p::check_box},
       with(d | ma, k_bs2_check_box)},
      {"Radio Grp needs Mouse Area", with(d), {p::radio_group, p::check_box}, with(d)},
      {"Clipboard turns Hot Icon off",
       with(k_bs_user_icon | k_bs_hot_icon | k_bs_bevel),
       {p::clipboard},
       with(k_bs_clipboard | k_bs_bevel)},
      {"Plain too", with(k_bs_user_icon | k_bs_hot_icon), {p::plain}, with(k_bs_plain)},
      {"Hot Icon needs User Icon", with(d), {p::hot_icon}, with(d)},
      {"a selected type stays selected", with(d), {p::plain}, with(d)},
      {"a selected orientation stays selected", with(d), {p::centre}, with(d)},
      {"DEFAULT", with(k_bs_clipboard | ma, k_bs2_explode, 4, 9), {p::defaults}, with(d)},
  };
  for (const Interlock& c : cases) {
    SCOPED_TRACE(c.what);
    for (p::Point at : c.clicks) click(at);
    click(p::ok);
    // The comparison takes in all the fields, so a click that also disturbs a colour, a size or
    // the group fails the case too.
    EXPECT_EQ(values_of(designed(c.start)), values_of(c.want));
  }
}

// The record opens with Radio Grp on and group 5. A usable group is 1 to 35: 35 is kept, while 36
// and 40 bring message 646. The refused numbers, an empty entry, 0 and -3 all end as group 0, and
// Radio Grp goes off with it because it needs a group.
TEST_F(Designer, TheGroupEntry) {
  const uint16_t radio = k_bs_plain | k_bs_bevel | k_bs_mouse_area | k_bs_radio_group;
  struct Case {
    const char* typed;
    int group;
    uint16_t flags;
    std::vector<int> topics;
  } const cases[] = {
      {"40", 0, radio & ~k_bs_radio_group, {646}},
      {"36", 0, radio & ~k_bs_radio_group, {646}},
      {"35", 35, radio, {}},
      {"", 0, radio & ~k_bs_radio_group, {}},
      {"0", 0, radio & ~k_bs_radio_group, {}},
      {"-3", 0, radio & ~k_bs_radio_group, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages().clear();
    enter(p::group, c.typed);
    click(p::ok);
    const ButtonStyle got = designed(with(radio, 0, 2, 5));
    EXPECT_EQ(got.group, c.group);
    EXPECT_EQ(got.flags, c.flags);
    EXPECT_EQ(topics(), c.topics);
  }
  EXPECT_TRUE(messages().empty() || messages()[0].text == "Button Group Number cannot exceed 35");
}

// Entries hold numbers of their field's range: more is taken as the most, text as 0. An entry
// left alone keeps its value, even one wider than the entry shows.
TEST_F(Designer, EntriesAreHeldToTheirRanges) {
  // 999 is held to 639 and 349, the last column and row of a 640 by 350 screen; "x" has no digits
  // and gives 0.
  enter(p::width, "999");
  enter(p::height, "999");
  enter(p::size, "x");
  click(p::ok);
  const ButtonStyle got = designed(k_default_button_style);
  EXPECT_EQ(got.width, 639);
  EXPECT_EQ(got.height, 349);
  EXPECT_EQ(got.bevel_size, 0);

  ButtonStyle wide = k_default_button_style;
  // The size entry has room for two characters, so 100 shows as 10. Left alone, the record keeps
  // 100; typed anew, the third character does not fit and 10 is what is read.
  wide.bevel_size = 100;
  click(p::ok);
  EXPECT_EQ(designed(wide).bevel_size, 100);
  enter(p::size, "100");
  click(p::ok);
  EXPECT_EQ(designed(wide).bevel_size, 10) << "two characters typed are what counts";
}

// Tab leads from one entry to the next in table order (Width, Height, Group#); each keeps what
// was typed into it, and the group number is checked.
TEST_F(Designer, TabLeadsThroughTheEntries) {
  // Only the first entry is clicked; Tab carries the focus on, so these keys are queued by hand
  // rather than through enter, which would click. The last text, "40", ends with Enter. Being over
  // 35 it becomes group 0 with message 646.
  click(p::width);
  for (const char* text : {"50", "20", "40"}) {
    queue_key(platform::k_scan_end, 0);
    for (int i = 0; i < 3; ++i) queue_key(platform::k_scan_backspace, 8);
    // The same scan code goes with all the digits; the entry takes the character.
    for (const char* c = text; *c; ++c) queue_key(2, *c);
    if (text[0] == '4')
      queue_key(platform::k_scan_enter, '\r');
    else
      queue_key(platform::k_scan_tab, 9);
  }
  click(p::ok);
  const ButtonStyle got = designed(k_default_button_style);
  EXPECT_EQ(got.width, 50);
  EXPECT_EQ(got.height, 20);
  EXPECT_EQ(got.group, 0);
  EXPECT_EQ(topics(), std::vector<int>{646});
}

// --- .BUT files --------------------------------------------------------------------------------

// The layout written out by hand: Width 100, Height 30, Orientation 4, Flags 0x8418, Bevel 5,
// Foreground 14, Shadow 1, Bright 11, Dark 3, Surface 9, Group 12, Flags #2 0x12, Highlight 4,
// Corners 6, then 22 reserved bytes.
const std::string k_hand_written =
    std::string(
        "\x64\x00\x1e\x00\x04\x00\x18\x84\x05\x00\x0e\x00\x01\x00\x0b\x00\x03\x00\x09\x00"
        "\x0c\x00\x12\x00\x04\x00\x06\x00",
        28) +
    std::string(22, '\0');

// The same fourteen values as k_hand_written, as numbers. The file stores each as two bytes, low
// byte first: flags 0x8418 become 18 84.
ButtonStyle hand_written_style() {
  return {100, 30, 4, 0x8418, 5, 14, 1, 11, 3, 9, 12, 0x12, 4, 6, {}};
}

TEST_F(Designer, AFileWrittenFromTheLayoutLoads) {
  ASSERT_EQ(k_hand_written.size(), 50u);
  // Checks the writer against the bytes written by hand, so that the reader and the writer cannot
  // agree on a wrong layout.
  EXPECT_EQ(bytes_of(hand_written_style()), k_hand_written);
  put("HAND.BUT", k_hand_written);
  // A hundred bytes in all. The load takes the first 50 and ignores the rest, so a longer file is
  // no error.
  put("LONG.BUT", k_hand_written + std::string(50, '\x7f'));
  for (const char* name : {"hand.but", "long.but"}) {
    SCOPED_TRACE(name);
    load(name);
    click(p::ok);
    EXPECT_EQ(values_of(designed(k_default_button_style)), values_of(hand_written_style()));
    EXPECT_TRUE(messages().empty());
  }
}

// The order of the clicks matters. Hot Icon is ignored without User Icon, so User Icon goes first.
// Check Box needs Mouse Area, which is not clicked here, so it has to follow clicks that turn
// Mouse Area on by themselves.
TEST_F(Designer, ASavedStyleLoadsBackFieldForField) {
  click(p::top);
  click(p::user_icon);
  click(p::hot_icon);
  click(p::underline);
  click(p::explode);
  click(p::chisel);
  click(p::sunken);
  click(p::dropshadow);
  click(p::adj_text);
  click(p::left_justify);
  click(p::check_box);
  click(p::autoclip);
  // Each colour gets a different number, so two swapped fields would show. In the expected values
  // Foreground is 6, Background 9 lands in shadow, then bright 1, dark 2 and surface 3; Key 4 is
  // the highlight field and Corners 5 comes last.
  choose_colour(p::bright, 1);
  choose_colour(p::dark, 2);
  choose_colour(p::surface, 3);
  choose_colour(p::key, 4);
  choose_colour(p::corners, 5);
  choose_colour(p::foreground, 6);
  choose_colour(p::background, 9);
  enter(p::size, "7");
  enter(p::width, "123");
  enter(p::height, "45");
  enter(p::group, "33");
  // SAVE is pressed before OK, so the file has to come from the designer's working values, not
  // from the record, which changes only when the dialog closes.
  save("mine");
  click(p::ok);
  const ButtonStyle saved = designed(k_default_button_style);
  EXPECT_EQ(values_of(saved),
            (std::vector<int>{123, 45, 0, 0xBEE8, 7, 6, 9, 1, 2, 3, 33, 0x0D, 4, 5}));
  EXPECT_EQ(file("MINE.BUT"), bytes_of(saved)) << ".BUT added; what SAVE saw is what OK took";

  // This run opens on the default style, so values equal to the saved ones can only have come from
  // the file.
  load("mine.but");
  click(p::ok);
  EXPECT_EQ(values_of(designed(k_default_button_style)), values_of(saved));
}

TEST_F(Designer, BadFilesAreRefusedAndTheControlsKept) {
  std::string out_of_range = k_hand_written;
  // Index 4 is the low byte of the third field, after two bytes each for width and height.
  // Orientation 4 loads in the hand-written file, so 5 is the first value past the range.
  out_of_range[4] = 5;  // Orientation 5
  put("SHORT.BUT", k_hand_written.substr(0, 10));
  put("EMPTY.BUT", "");
  put("RANGE.BUT", out_of_range);
  struct Case {
    const char* name;
    int topic;
    const char* text;
  } const cases[] = {
      {"short.but", 338, "SHORT.BUT\"!"},
      {"empty.but", 338, "EMPTY.BUT\"!"},
      {"range.but", 338, "RANGE.BUT\"!"},
      {"none.but", 307, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages().clear();
    // Recess is set before the bad load and looked for afterwards: a refused file must neither
    // reset the controls nor close the dialog.
    click(p::recess);
    load(c.name);
    click(p::ok);
    const ButtonStyle got = designed(k_default_button_style);
    EXPECT_EQ(got.flags, k_bs_plain | k_bs_bevel | k_bs_recess) << "the controls stay as set";
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].topic, c.topic);
    EXPECT_NE(messages()[0].text.find(c.text), std::string::npos) << messages()[0].text;
    if (c.topic == 338) {
      EXPECT_EQ(messages()[0].text.rfind("Error reading Button Style from file \"", 0), 0u);
    }
  }
}

TEST_F(Designer, LoadStyleFileLeavesTheRecordOnEveryFailure) {
  // One byte short of a whole record, the closest a file can come and still be refused.
  put("SHORT.BUT", k_hand_written.substr(0, 49));
  ButtonStyle record = hand_written_style();
  // The file holds width 100, so a record that was filled before the length was checked would no
  // longer have 7 here.
  record.width = 7;
  const ButtonStyle before = record;
  // LoadStyleFile opens the file selector itself, so only the name is queued, without a click on
  // LOAD.
  file_name("short.but");
  EXPECT_EQ(LoadStyleFile(&record), 0);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  EXPECT_EQ(topics(), std::vector<int>{338});
  escape();
  EXPECT_EQ(LoadStyleFile(&record), 0) << "cancelled";
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// A loaded file fills the dialog's working values only; without OK they reach neither button_style
// nor the scene, although the run is allowed to append.
TEST_F(Designer, LoadThenCancelChangesNothing) {
  AppendButtonStyle();
  put("HAND.BUT", k_hand_written);
  const ButtonStyle before = button_style;
  load("hand.but");
  click(p::cancel);
  RunDesigner(&button_style, 1);
  EXPECT_EQ(values_of(button_style), values_of(before));
  EXPECT_EQ(Scene.count, 1u);
}

// The name's Enter brings up the question, and the next queued key answers it. After "n" the
// designer stays open with the file untouched, so OK is still needed to close it.
TEST_F(Designer, SavingOverAFileAsksFirst) {
  put("OLD.BUT", "keep me");
  save("old");
  queue_key(0x31, 'n');
  click(p::ok);
  designed(k_default_button_style);
  EXPECT_EQ(file("OLD.BUT"), "keep me");
  save("old");
  queue_key(0x15, 'y');
  click(p::ok);
  designed(k_default_button_style);
  EXPECT_EQ(file("OLD.BUT"), bytes_of(k_default_button_style));
}

// A save that cannot be written whole leaves the old file as it was and nothing beside it.
TEST_F(Designer, AFailedSaveLeavesTheOldFile) {
  put("OLD.BUT", "keep me");
  save("old");
  queue_key(0x15, 'y');
  click(p::ok);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // A style file takes 50 bytes, so the write breaks off partway at 20. Only the soft limit is
  // lowered, because a process may raise that again up to the hard one.
  small.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  designed(k_default_button_style);
  // The limit holds for the whole process, so it is lifted as soon as the designer has closed.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_EQ(topics(), std::vector<int>{306});
  EXPECT_EQ(file("OLD.BUT"), "keep me");
  // Counts the directory's entries: just OLD.BUT, so no half-written file was left next to it.
  const fs::directory_iterator listing(fs::path(folder_.root) / "BUTTONS");
  EXPECT_EQ(std::distance(fs::begin(listing), fs::end(listing)), 1);
}

}  // namespace
