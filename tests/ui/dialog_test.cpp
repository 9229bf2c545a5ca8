/*
 * Builds a window holding one control of each kind, queues mouse and key input, runs the modal
 * loop and checks the returned index, the control states, the text buffers and the pixels. Input
 * must be queued before the loop runs, and positions are taken from the controls after they have
 * been drawn. Editor, action and message hooks are plain functions, so they record into globals
 * that the tests reset before use. Tests that register an editor or a help hook take it out again
 * at the end.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/toolkit_state.h"
#include "support/golden.h"
#include "toolkit_fixture.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/window.h"

namespace {

using toolkit_test::screen_equals;
using toolkit_test::screen_equals_outside;
using toolkit_test::snapshot;

// Scan codes, which is what a control's hot_key holds; the character travels separately as the
// second argument of headless_key.
constexpr int k_scan_o = 0x18, k_scan_c = 0x2E, k_scan_h = 0x23, k_scan_a = 0x1E;

// A 16 x 12 picture in the surface's image layout, drawn and captured off to the side.
std::vector<uint8_t> make_image(int colour) {
  gfx::setfillstyle(gfx::SOLID_FILL, colour);
  gfx::bar(600, 300, 615, 311);
  // The diagonal passes about row 4 at column 5, so the pixel (5, 1) that the image tests read
  // keeps the plain fill colour.
  gfx::setcolor(15);
  gfx::line(600, 300, 615, 311);
  std::vector<uint8_t> image(gfx::imagesize(600, 300, 615, 311));
  gfx::getimage(600, 300, 615, 311, image.data());
  // Blanks the drawing spot once the picture is captured, so the screen holds no trace of it when
  // the window opens.
  gfx::setfillstyle(gfx::SOLID_FILL, 0);
  gfx::bar(600, 300, 615, 311);
  return image;
}

// What the registered editor was asked, and what it answers in turn.
struct EditorScript {
  std::vector<int> results;  // one per call; 1 when they run out
  // One entry per call: the x the text starts at, and below it the text the buffer held on entry.
  std::vector<int> fields_x;
  std::vector<std::string> seen;
  int calls = 0;
};
// Global because the editor is registered as a plain function. Each test that scripts results
// assigns a new EditorScript first, which also sets the call count back to 0.
EditorScript g_editor;

// Stands in for the text editor: it checks the arguments the dialog passes, adds "!" to the buffer
// and returns the next scripted result. The "!" shows afterwards whether the dialog kept the
// edited text or restored the old one.
int scripted_editor(int x, int y, int char_class, int, int, int empty_allowed, char* buffer, int,
                    int edit_text, int edit_back, int, int, ui::KeyFilter, int) {
  EXPECT_EQ(char_class, 3);
  EXPECT_EQ(empty_allowed, 1);
  EXPECT_EQ(edit_text, 1);
  EXPECT_EQ(edit_back, 7);
  // The pointer has to be switched off for as long as a field is being edited; the text field test
  // checks that it is allowed again later.
  EXPECT_EQ(platform::g_toolkit.mouse_allowed, 0);
  // The text starts 9 columns into the field, so this is column 19 of its top edge. The text field
  // test reads the same spot as 15 once the field is raised again.
  EXPECT_EQ(gfx::getpixel(x + 10, y - 8 - 3 - 2), 8u) << "the field is drawn sunken while edited";
  g_editor.fields_x.push_back(x);
  g_editor.seen.push_back(buffer);
  std::strcat(buffer, "!");
  // Takes the number of this call before counting it, so the first call reads results[0].
  const size_t call = size_t(g_editor.calls++);
  return call < g_editor.results.size() ? g_editor.results[call] : 1;
}

// -2 is neither a row nor a state, so it shows that no action has run yet.
int g_action_index = -2, g_action_state = -2;
void note_action(int index, int state) {
  g_action_index = index;
  g_action_state = state;
}

// One dialog of every kind. Rows in the order of this enum.
enum Row { caption, ok_button, cancel_button, check_box, radio, name_field, age_field, row_count };

// The controls point into this object's own buffers and images, so it must outlive every run and
// must not be copied: a copy would edit the first object's text and close the same window twice.
struct Dialog {
  ui::Window* window = nullptr;
  std::vector<uint8_t> normal, toggled;
  char name[16] = "abc";
  char age[8] = "42";
  ui::Control controls[row_count];

  Dialog() {
    toolkit_test::fresh_toolkit();
    // The images come first because the controls below take pointers to their data; the vectors
    // must not be resized after that.
    normal = make_image(4);
    toggled = make_image(2);
    window = ui::window_open(100, 50, 400, 220, 0, 7, ui::window_style_box);
    controls[caption] = {.x = 20, .y = 14, .size = 1, .label = "Settings", .frame_colour = 1};
    // A push button: it has a label and no latching, so its state is back at 0 when the loop
    // returns. The y of -45 counts up from the window's last row: 50 + 219 - 45 = 224.
    controls[ok_button] = {.x = 40,
                           .y = -45,
                           .size = 1,
                           .label = "  ~O~K  ",
                           .frame_colour = ui::k_no_frame,
                           .active = 1,
                           .hot_key = k_scan_o,
                           .is_default = 1};
    controls[cancel_button] = {.x = -120,
                               .y = -45,
                               .size = 1,
                               .label = " ~C~ANCEL ",
                               .frame_colour = ui::k_no_frame,
                               .active = 1,
                               .action = note_action,
                               .hot_key = k_scan_c};
    // Latching keeps the state after the click, so each activation swaps between the two images
    // and hands the new state to the action.
    controls[check_box] = {.x = 200,
                           .y = 40,
                           .image = normal.data(),
                           .toggled_image = toggled.data(),
                           .label = "~H~idden",
                           .latching = 1,
                           .frame_colour = ui::k_no_frame,
                           .active = 1,
                           .action = note_action,
                           .hot_key = k_scan_h};
    controls[radio] = {
        .x = 300, .y = 40, .image = normal.data(), .latching = 1, .frame_colour = 14, .active = 1};
    // Active with neither label nor image, which makes it a text field. Its length of 10 stays
    // well inside the 16 bytes of name, leaving room for the "!" of the scripted editor.
    controls[name_field] = {.x = 20,
                            .y = 70,
                            .field_length = 10,
                            .field_buffer = name,
                            .latching = 1,
                            .frame_colour = ui::k_no_frame,
                            .active = 1,
                            .help_topic = 120};
    controls[age_field] = {.x = 20,
                           .y = 100,
                           .field_length = 3,
                           .field_buffer = age,
                           .latching = 1,
                           .frame_colour = ui::k_no_frame,
                           .active = 1,
                           .help_topic = 121};
    // Drawing also fills in each control's width and height, which centre() and the hit tests
    // depend on.
    ui::dialog_draw(window, row_count, controls);
  }
  ~Dialog() { ui::window_close(window); }

  // Usable only after the dialog is drawn, as the size comes from there. A control of width 0,
  // such as the caption, gives a point on its left edge.
  ui::ScreenPoint centre(int row) const {
    const ui::ScreenPoint at = ui::control_position(*window, controls[row]);
    return {at.x + controls[row].width / 2, at.y + controls[row].height / 2};
  }
  // Only queues a move, a press and a release; nothing reacts until run() reads them, so a test
  // clicks first and runs afterwards.
  void click(int row) const {
    const ui::ScreenPoint c = centre(row);
    platform::headless_move(c.x, c.y);
    platform::headless_buttons(1, 5);
    platform::headless_buttons(0, 5);
  }
  // 110 is the dialog's own help topic, the one the F1 test expects to reach the hook.
  int run() { return ui::dialog_run(window, row_count, controls, 110); }
};

TEST(Dialog, NegativeOffsetsCountFromTheLastColumnAndRow) {
  toolkit_test::fresh_toolkit();
  ui::Window* w = ui::window_create(100, 50, 300, 120, 0, 7, 0);
  ASSERT_NE(w, nullptr);
  struct Case {
    // The window covers columns 100 to 399 and rows 50 to 169. An offset of -60 gives 399 - 60 =
    // 339 and -1 gives 398, so no negative offset names the last column itself.
    int x, y, want_x, want_y;
  } cases[] = {{-60, -45, 339, 124}, {0, 0, 100, 50}, {10, 20, 110, 70}, {-1, -1, 398, 168}};
  for (const Case& c : cases) {
    ui::Control control{};
    control.x = int16_t(c.x);
    control.y = int16_t(c.y);
    const ui::ScreenPoint at = ui::control_position(*w, control);
    EXPECT_EQ(at.x, c.want_x) << c.x;
    EXPECT_EQ(at.y, c.want_y) << c.y;
  }
  ui::window_close(w);
}

// Sets one more member at each step, which shows the order of precedence: an image outranks a
// label, a label makes an active control a button, and an active control with neither is a text
// field.
TEST(Dialog, KindFollowsFromWhatIsSet) {
  uint8_t image[8] = {};
  ui::Control c{};
  EXPECT_EQ(ui::control_kind(c), ui::ControlKind::static_label);
  c.active = 1;
  EXPECT_EQ(ui::control_kind(c), ui::ControlKind::text_field);
  c.label = "x";
  EXPECT_EQ(ui::control_kind(c), ui::ControlKind::text_button);
  c.image = image;
  EXPECT_EQ(ui::control_kind(c), ui::ControlKind::image_toggle);
}

// Each way of activating each kind, through the modal loop and the input devices.
TEST(Dialog, MouseAndKeysActivateTheRightControl) {
  // key_then_click adds a click on Cancel after a key that nothing takes, so the loop has
  // something to end on.
  enum Input { click, key, key_then_click };
  struct Case {
    const char* what;
    Input input;
    int row_or_scan;
    int ch;
    int want_index;
    int want_state;  // of the control reached, -1 not checked
  } cases[] = {
      {"click OK", click, ok_button, 0, ok_button, 0},
      {"Enter takes the default", key, platform::k_scan_enter, 13, ok_button, 0},
      {"hot key O", key, k_scan_o, 'o', ok_button, 0},
      {"hot key C", key, k_scan_c, 'c', cancel_button, 0},
      {"click the check box", click, check_box, 0, check_box, 1},
      {"hot key of the check box", key, k_scan_h, 'h', check_box, 1},
      {"click the radio image", click, radio, 0, radio, 1},
      {"click the name field", click, name_field, 0, name_field, 1},
      {"Escape cancels", key, platform::k_scan_escape, 27, -1, -1},
      {"an unknown key is dropped, then a click", key_then_click, k_scan_a, 'a', cancel_button, 0},
      {"a click on the static caption does nothing", click, caption, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_editor = EditorScript{};
    ui::set_text_field_editor(scripted_editor);
    // A new dialog for each case, so a state latched by one case does not carry over to the next.
    Dialog d;
    if (c.input == click) d.click(c.row_or_scan);
    if (c.input == key || c.input == key_then_click) platform::headless_key(c.row_or_scan, c.ch);
    if (c.input == key_then_click) d.click(cancel_button);
    const int got = d.run();
    EXPECT_EQ(got, c.want_index);
    if (c.want_state >= 0) {
      EXPECT_EQ(d.controls[got].state, c.want_state);
    }
    // A key that was acted on or dropped must also be read; left waiting, it would be the first
    // input of the next loop.
    EXPECT_EQ(platform::bios_key_waiting(), 0) << "the key was left waiting";
  }
  ui::set_text_field_editor(nullptr);
}

// A dialog's own rule claiming the "x" key for its check box.
int x_toggles_the_check_box(ui::Window*, ui::Control*, uint16_t key) {
  // -1 means the rule does not want the key. It must then leave the key waiting, so that the
  // controls can still match it, as the case of hot key O shows.
  if ((key & 0xFF) != 'x') return -1;
  // Having claimed the key, the rule reads it itself; the test expects none to be waiting when the
  // loop returns.
  platform::bios_key_read();
  return check_box;
}

// A key neither the rule nor a control takes is read, with a beep when the dialog asks for one,
// and the loop goes on to the click that follows; the rule sees keys before the controls.
TEST(Dialog, TheLoopDropsOrRefusesStrayKeysAndAsksTheRuleFirst) {
  struct Case {
    const char* what;
    ui::StrayKey stray;
    int scan, ch;
    int want_index;
    size_t beeps;
  } cases[] = {
      {"dropped", ui::StrayKey::drop, k_scan_a, 'a', cancel_button, 0},
      {"refused", ui::StrayKey::beep, k_scan_a, 'a', cancel_button, 1},
      {"the rule's key", ui::StrayKey::beep, 45, 'x', check_box, 0},
      {"a hot key", ui::StrayKey::beep, k_scan_o, 'o', ok_button, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog d;
    // The tones are counted from here, so that only beeps made by the loop enter the comparison.
    const size_t tones = platform::headless_tones().size();
    platform::headless_key(c.scan, c.ch);
    // Ends the loop in the cases where the key is dropped or refused. When the rule or a hot key
    // takes the key, the loop returns before this click has any effect.
    d.click(cancel_button);
    EXPECT_EQ(
        ui::dialog_loop(d.window, row_count, d.controls, 110, c.stray, x_toggles_the_check_box),
        c.want_index);
    EXPECT_EQ(platform::headless_tones().size() - tones, c.beeps);
    EXPECT_EQ(platform::bios_key_waiting(), 0);
  }
}

// Runs the same dialog three times. The check box keeps its state in the table between runs, so
// the first click reports 1 and the second 0.
TEST(Dialog, ActionsGetTheIndexAndTheNewState) {
  Dialog d;
  g_action_index = g_action_state = -2;
  d.click(check_box);
  EXPECT_EQ(d.run(), check_box);
  EXPECT_EQ(g_action_index, check_box);
  EXPECT_EQ(g_action_state, 1);
  d.click(check_box);
  EXPECT_EQ(d.run(), check_box);
  EXPECT_EQ(g_action_state, 0);
  platform::headless_key(k_scan_c, 'c');
  EXPECT_EQ(d.run(), cancel_button);
  EXPECT_EQ(g_action_index, cancel_button);
  EXPECT_EQ(g_action_state, 0);  // a push button springs back before its action runs
}

TEST(Dialog, F1IsLeftWaitingForTheCallerAndReachesTheHelpHook) {
  Dialog d;
  platform::device_push_key(platform::k_scan_f1, 0);
  // The point (-1, -1) lies on no control, so only the waiting key could make this single poll
  // return an index.
  EXPECT_EQ(ui::dialog_poll(d.window, -1, -1, row_count, d.controls), -1);
  // The waiting key is one word with the scan code in its high byte and the character in its low
  // byte.
  EXPECT_EQ(platform::bios_key_waiting() >> 8, platform::k_scan_f1);
  // Static so that the lambda below can fill it without a capture, and cleared because it would
  // outlast a repeated run.
  static std::vector<int> topics;
  topics.clear();
  ui::set_help_hook([](int topic) { topics.push_back(topic); });
  // The F1 from above is still waiting, so the loop meets it first, calls the hook with topic 110
  // and goes on to this Escape.
  platform::headless_key(platform::k_scan_escape, 27);
  EXPECT_EQ(d.run(), -1);
  ui::set_help_hook(nullptr);
  EXPECT_EQ(topics, std::vector<int>{110});
}

// The text fields: what each editor result makes of the buffer and the index.
TEST(Dialog, TextFieldResultsAndTab) {
  // The editor's results as the dialog reads them: 1 accepts, 2 is Escape, -1 and -2 are Tab and
  // Shift+Tab, -3 is a text that does not fit. With {-1, 1} the name becomes "abc!", the edit
  // moves to the age, which becomes "42!", and the index returned is that of the age field.
  struct Case {
    const char* what;
    std::vector<int> results;
    int want_index;
    const char* want_name;
    const char* want_age;
    int want_calls;
  } cases[] = {
      {"accepted", {1}, name_field, "abc!", "42", 1},
      {"Escape restores the text", {2}, -1, "abc", "42", 1},
      {"does not fit: restored, yet its index", {-3}, name_field, "abc", "42", 1},
      {"Tab goes on to the next field", {-1, 1}, age_field, "abc!", "42!", 2},
      {"Shift+Tab goes round to the last field", {-2, 1}, age_field, "abc!", "42!", 2},
      {"Tab, then Escape in the second", {-1, 2}, -1, "abc!", "42", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_editor = EditorScript{};
    g_editor.results = c.results;
    ui::set_text_field_editor(scripted_editor);
    Dialog d;
    d.click(name_field);
    EXPECT_EQ(d.run(), c.want_index);
    EXPECT_STREQ(d.name, c.want_name);
    EXPECT_STREQ(d.age, c.want_age);
    EXPECT_EQ(g_editor.calls, c.want_calls);
    EXPECT_EQ(platform::g_toolkit.mouse_allowed, 1);
    if (!g_editor.fields_x.empty()) {
      // Window left 100, control offset 20, and the text 9 columns inside the field: 129.
      EXPECT_EQ(g_editor.fields_x[0], 100 + 20 + 9);
    }
    const ui::ScreenPoint at = ui::control_position(*d.window, d.controls[name_field]);
    EXPECT_EQ(gfx::getpixel(at.x + 19, at.y + 13 - 13), 15u) << "raised again afterwards";
    if (c.want_calls == 2) {
      // Two calls mean that Tab left the name field, which must then no longer be latched.
      EXPECT_EQ(d.controls[name_field].state, 0);
    }
  }
  ui::set_text_field_editor(nullptr);
}

TEST(Dialog, TabInTheOnlyFieldEndsItsEdit) {
  g_editor = EditorScript{};
  // With a single field Tab would lead back to the field it left. The dialog ends there with that
  // field's index, and the editor is called only once.
  g_editor.results = {-1};
  ui::set_text_field_editor(scripted_editor);
  Dialog d;
  d.controls[age_field].active = 0;  // the name field is the only one taking part
  // Inactive and without an image, it now counts as a static label, so it is given a label, here
  // an empty one.
  d.controls[age_field].label = "";
  d.click(name_field);
  EXPECT_EQ(d.run(), name_field);
  EXPECT_EQ(g_editor.calls, 1);
  ui::set_text_field_editor(nullptr);
}

TEST(Dialog, AFieldTakingEveryKeyStartsOnTheFirstKeystroke) {
  g_editor = EditorScript{};
  ui::set_text_field_editor(scripted_editor);
  Dialog d;
  // Both fields claim every key; the name field comes first in the table and gets it.
  d.controls[name_field].takes_every_key = 1;
  d.controls[age_field].takes_every_key = 1;
  d.controls[ok_button].hot_key = 0;
  platform::headless_key(k_scan_a, 'a');
  for (int i = 0; i < 5; ++i) platform::bios_key_waiting();  // deliver it
  EXPECT_EQ(ui::dialog_poll(d.window, -1, -1, row_count, d.controls), name_field);
  EXPECT_EQ(g_editor.calls, 1);
  EXPECT_EQ(platform::bios_key_waiting() & 0xFF, 'a') << "the key is left for the editor";
  ui::set_text_field_editor(nullptr);
}

// A click on a field still returns its index when no editor is registered, so callers cannot take
// the index as a sign that the text changed.
TEST(Dialog, WithoutAnEditorAFieldKeepsItsText) {
  ui::set_text_field_editor(nullptr);
  Dialog d;
  d.click(name_field);
  EXPECT_EQ(d.run(), name_field);
  EXPECT_STREQ(d.name, "abc");
}

TEST(Dialog, ALatchingImageShowsItsToggledImage) {
  Dialog d;
  const ui::ScreenPoint at = ui::control_position(*d.window, d.controls[check_box]);
  EXPECT_EQ(gfx::getpixel(at.x + 5, at.y + 1), 4u);
  d.click(check_box);
  EXPECT_EQ(d.run(), check_box);
  EXPECT_EQ(gfx::getpixel(at.x + 5, at.y + 1), 2u);
  // Without a toggled image the normal one is drawn inverted.
  const ui::ScreenPoint r = ui::control_position(*d.window, d.controls[radio]);
  d.click(radio);
  EXPECT_EQ(d.run(), radio);
  // Inverting takes each colour to its opposite among 16: the fill 4 becomes 15 - 4 = 11.
  EXPECT_EQ(gfx::getpixel(r.x + 5, r.y + 1), 15u - 4u);
}

// Marks a pixel inside every control but one; the activation must leave the marks alone and
// change nothing outside the control it concerns.
TEST(Dialog, PressingRedrawsOnlyTheAffectedControl) {
  for (int row : {ok_button, check_box, radio}) {
    SCOPED_TRACE(row);
    Dialog d;
    for (int other = 0; other < row_count; ++other) {
      // Passes over the control being pressed, which may change, and those without an extent, such
      // as the caption.
      if (other == row || d.controls[other].width <= 0) continue;
      const ui::ScreenPoint at = ui::control_position(*d.window, d.controls[other]);
      gfx::putpixel(at.x + 3, at.y + 3, 13);
    }
    // Taken after the marks are set, so a control redrawn without need loses its mark and differs
    // from this picture.
    const auto before = snapshot();
    d.click(row);
    EXPECT_EQ(d.run(), row);
    // The control's own pixels: an image's extent leaves out its last column and row, and an
    // image's label stands to its left.
    const ui::Control& c = d.controls[row];
    const ui::ScreenPoint at = ui::control_position(*d.window, c);
    // An image's label ends 8 columns before the image. For the check box at x = 300, "Hidden" at
    // 8 pixels a letter is 48 wide, so the region begins at 300 - 8 - 48 = 244.
    const int label_left = c.image && c.label ? at.x - 8 - ui::label_text_width(c.label) : at.x;
    EXPECT_TRUE(screen_equals_outside(before, label_left, at.y, at.x + c.width, at.y + c.height));
    if (row == ok_button) {
      EXPECT_TRUE(screen_equals(before)) << "a push button springs back";
    }
  }
}

TEST(Dialog, ExtentsOfEachKind) {
  Dialog d;
  // Two spaces on either side of OK make 6 characters, so the button is 48 + 22 = 70 wide.
  EXPECT_EQ(d.controls[ok_button].width, 8 * 6 + 22);  // label without tildes + 22
  EXPECT_EQ(d.controls[ok_button].height, 8 + 13);
  // The 16 x 12 picture gives 15 and 11, because the header words hold the offset of the last
  // column and row and not the counts.
  EXPECT_EQ(d.controls[check_box].width, 15);  // the image's header words
  EXPECT_EQ(d.controls[check_box].height, 11);
  // Room for one character more than the field length of 10, plus 17 for the frame: 88 + 17 = 105.
  EXPECT_EQ(d.controls[name_field].width, 11 * 8 + 17);
  EXPECT_EQ(d.controls[name_field].height, 20);
  EXPECT_EQ(d.controls[caption].width, 0);  // a static label is never hit
  ui::Control compact{.style = ui::control_compact,
                      .size = 1,
                      .label = "~A~",
                      .frame_colour = ui::k_no_frame,
                      .active = 1};
  // The compact style takes 6 off the ordinary button height of 21, leaving 15.
  EXPECT_EQ(ui::control_draw(d.window, 0, &compact), 8 + 13 - 6);
  // label_extent counts pixels, so it is one more each way than the width and height stored in the
  // control: 71 by 22 against 70 by 21.
  const ui::LabelExtent e = ui::label_extent("  ~O~K  ", 0, 1);
  EXPECT_EQ(e.width, 48 + 23);
  EXPECT_EQ(e.height, 8 + 14);
}

TEST(Dialog, LabelMeasuringLeavesOutTheMarkers) {
  toolkit_test::fresh_toolkit();
  // Measuring uses the current font, so it is set to the one that is 8 pixels wide per letter.
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  struct Case {
    const char* label;
    int width;
  } cases[] = {{"  ~O~K  ", 48}, {"_F_ile", 32}, {"Plain", 40}, {"", 0}, {"a~b", 16}};
  for (const Case& c : cases) EXPECT_EQ(ui::label_text_width(c.label), c.width) << c.label;
  // A null entry is passed over; "Cancel" is the widest with 6 x 8 = 48.
  const char* labels[] = {"~Y~es", "Cancel", nullptr};
  EXPECT_EQ(ui::widest_label_width(3, labels), 48);
}

TEST(Dialog, EveryControlKindDrawnAsOneDialog) {
  Dialog d;
  ui::Control more[] = {
      {.x = 20,
       .y = 130,
       .font = 1,
       .size = 1,
       .label = "~T~riplex",
       .frame_colour = ui::k_no_frame,
       .active = 1},
      {.x = 150,
       .y = 126,
       .size = 1,
       .label = " ~P~ressed ",
       .state = 1,
       .frame_colour = 14,
       .active = 1},
      {.x = 280,
       .y = 126,
       .style = ui::control_compact,
       .size = 1,
       .label = "~S~mall",
       .frame_colour = ui::k_no_frame,
       .active = 1},
      {.x = 200,
       .y = 80,
       .image = d.normal.data(),
       .label = "~I~nverted",
       .state = 1,
       .latching = 1,
       .frame_colour = ui::k_no_frame,
       .active = 1},
      {.x = 200,
       .y = 14,
       .style = ui::control_plain_label,
       .size = 1,
       .label = "As_is~",
       .frame_colour = 4},
  };
  // Sets the state by hand and redraws the one control, which puts the toggled image in the
  // picture without a click.
  d.controls[check_box].state = 1;
  ui::control_draw(d.window, check_box, d.controls);
  // A second table drawn into the same window, with its own indices starting at 0.
  ui::dialog_draw(d.window, int(std::size(more)), more);
  EXPECT_TRUE(test_support::page_matches_golden("dialog_every_control"));
}

// Messages shown through the message hook.
std::vector<std::pair<int, std::string>> g_messages;
void note_message(int topic, const char* text) { g_messages.emplace_back(topic, text); }

TEST(Dialog, BadTablesAndLabelsStayInsideTheWindow) {
  toolkit_test::fresh_toolkit();
  // A random background makes a single pixel drawn beyond the window visible in the comparison.
  toolkit_test::random_picture(21);
  ui::Window* w = ui::window_open(200, 100, 120, 60, 0, 7, ui::window_style_box);
  // Taken with the window already open, so the comparison below sees only what drawing the
  // controls changed.
  const auto opened = snapshot();
  char empty[4] = "";
  // 200 letters of 8 pixels are 1600 wide, against a window of 120.
  std::string long_label(200, 'W');
  ui::Control bad[] = {
      // a label far wider than the window
      {.x = 10,
       .y = 10,
       .size = 1,
       .label = long_label.c_str(),
       .frame_colour = 14,
       .active = 1,
       .is_default = 1},
      // beyond the bottom right corner
      {.x = -5,
       .y = -5,
       .font = 3,
       .size = 4,
       .label = "~B~ig",
       .frame_colour = ui::k_no_frame,
       .active = 1},
      // an empty label, default
      {.x = 10,
       .y = 30,
       .size = 1,
       .label = "",
       .frame_colour = ui::k_no_frame,
       .active = 1,
       .is_default = 1},
      // a field of length 0
      {.x = 10, .y = 40, .field_buffer = empty, .frame_colour = ui::k_no_frame, .active = 1},
      // a field without a buffer
      {.x = 10, .y = 50, .field_length = 5, .frame_colour = ui::k_no_frame, .active = 1},
      // a static label without text
      {.x = 10, .y = 50},
      // wholly outside
      {.x = -300, .y = 500, .size = 1, .label = "~F~ar", .frame_colour = 14, .active = 1},
  };
  g_messages.clear();
  // The hook is in place only while the table is drawn, and the former output is put back before
  // any check.
  const platform::MessageOutput old =
      platform::set_message_output({note_message, nullptr, nullptr});
  ui::dialog_draw(w, int(std::size(bad)), bad);
  platform::set_message_output(old);
  // The window at (200, 100) is 120 x 60, so its last column is 319 and its last row 159.
  EXPECT_TRUE(screen_equals_outside(opened, 200, 100, 319, 159));
  EXPECT_EQ(bad[2].width, 22);  // an empty label makes the narrowest button
  // The number in the text is the control's index in the table: 3 is the field of length 0, 4 the
  // one without a buffer.
  const std::vector<std::pair<int, std::string>> want = {{302, "Nothing to show in Button #3"},
                                                         {302, "Nothing to show in Button #4"},
                                                         {303, "There is nothing to show!"}};
  EXPECT_EQ(g_messages, want);
  // The skipped fields are never hit.
  EXPECT_EQ(bad[3].width, 0);
  // Polls a table made of just the two skipped fields. The first would start at (210, 140), so
  // (215, 142) would fall inside it if it had any width.
  EXPECT_EQ(ui::dialog_poll(w, 215, 142, 2, &bad[3]), -1);
  ui::window_close(w);
}

}  // namespace
