/*
 * Checks the one-line text that Describe produces for a scene object, comparing it with literal
 * strings. Obj builds each object in memory and keeps the storage its raw pointers refer to, so no
 * scene or script is needed. The first test runs a table of kinds and values; the later ones cover
 * the button's dependence on the global button_style, the length limit, objects with too few
 * values, and agreement with the captions in CommandDefTable. The button test changes that global
 * state and resets it before it ends.
 */
#include "objedit/describe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/button_style.h"
#include "scene/command_table.h"

namespace {

// An object on the stack; values and text live in the record.
struct Obj {
  std::vector<int16_t> values;
  std::string text;
  bool has_text = false;
  // Holds raw pointers into values and text above, so it is valid only while this Obj lives and
  // those two are not resized. A copied Obj would still point into the one it was copied from.
  SceneObject object{};

  // A null t and an empty t stay distinct: null leaves object.text null, while "" gives a pointer
  // to an empty string. The table below has a kind_text row for each.
  Obj(int kind, std::vector<int16_t> v, const char* t = nullptr)
      : values(std::move(v)), text(t ? t : ""), has_text(t != nullptr) {
    object.kind = static_cast<int16_t>(kind);
    // The count comes from the list itself, so a short list makes an object that really lacks
    // values: {1, 2} gives a count of 2.
    object.count = static_cast<int16_t>(values.size());
    object.values = values.empty() ? nullptr : values.data();
    object.text = has_text ? text.data() : nullptr;
  }
};

}  // namespace

// Coordinates are padded to three digits, so 5 prints as 005, but text window cells are counted
// from 1 and padded to two: 0,0,79,24 prints as (01,01)-(80,25). Line style bits print unsigned:
// 0xAAAA is stored as -21846 and must read 43690. Numbers without a name, such as colours 20 and
// -1, give <UNKNOWN>, and so do kinds outside the table, 60 and -1.
TEST(Describe, FormatsEachKindWithNamesAndPadding) {
  struct Case {
    Obj obj;
    std::string expected;
  } cases[] = {
      {{kind_line_home, {}}, "Line home"},
      {{kind_color, {14}}, "Set COLOR  : Yellow"},
      {{kind_color, {20}}, "Set COLOR  : <UNKNOWN>"},
      {{kind_color, {-1}}, "Set COLOR  : <UNKNOWN>"},
      {{kind_background, {7}}, "Set BACKGND: Light gray"},
      {{kind_move, {5, 349}}, "Move Posit.: (005,349)"},
      {{kind_text, {}, ""}, "Text       :  "},
      {{kind_text, {}, nullptr}, "Text       :  "},
      {{kind_font_style, {2, 1, 4, 0, 0}}, "Font Style : Small Font VERT. SIZE=4"},
      {{kind_font_size, {1, 2, 3, 4}}, "Font Size  : MX=1 DX=2 MY=3 DY=4"},
      {{kind_text_window, {0, 0, 0, 0, 1, 2}}, "Text Window: <INVISIBLE>"},
      {{kind_text_window, {0, 0, 79, 24, 1, 2}}, "Text Window: (01,01)-(80,25) WRAP (8x14)"},
      {{kind_text_window, {1, 2, 3, 4, 0, 9}}, "Text Window: (02,03)-(04,05) CHOP (<UNKNOWN>)"},
      {{kind_rectangle, {1, 2, 639, 349}}, "Draw Rect. : (001,002) - (639,349)"},
      {{kind_circle, {320, 175, 50}}, "Draw Circle: C:(320,175) Radius=50"},
      {{kind_arc, {10, 20, 0, 90, 30}}, "Draw Arc   : C:(010,020) 0\xF8-90\xF8 Radius=30"},
      {{kind_oval, {10, 20, 0, 360, 30, 40}}, "Draw Oval  : C:(010,020) 0\xF8-360\xF8 XR=30 YR=40"},
      {{kind_polygon, {3, 0, 0, 5, 5, 9, 0}}, "Draw poly  : Points=3"},
      {{kind_flood_fill, {7, 8, 4}}, "Fill region: (007,008) Border=Red"},
      {{kind_write_mode, {1}}, "Draw mode  : XOR"},
      {{kind_filled_oval, {100, 50, 20, 10}}, "Draw f-oval: C:(100,050) 20\xF8-10\xF8"},
      {{kind_fill_style, {12, 15}}, "Fill style : Custom Defined Fill - White"},
      {{kind_custom_fill, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, "Custom fill: Color=Light blue"},
      {{kind_line_style, {4, static_cast<int16_t>(0xAAAA), 3}},
       "Line Style : Custom Line: Bits=43690  Thick Width"},
      {{kind_line_style, {1, 0, 0}}, "Line Style : Dotted Line: Normal Width"},
      {{kind_bar_3d, {1, 2, 3, 4, 5, 1}}, "Draw 3D Bar: (001,002) - (003,004), D:5, Top=1"},
      {{kind_palette, std::vector<int16_t>(16, 0)}, "Set Palette: 16 colors"},
      {{kind_text_at, {8, 16}, "Hello"}, "Text (X,Y) : (008,016) - Hello"},
      {{kind_icon, {10, 20, 1, 1}, "ICONS\\BUTTON1.ICN"},
       "Show Icon  : BUTTON1.ICN->CLIPBOARD (010,020) Mode=XOR"},
      {{kind_icon, {10, 20, 0, 0}, "C:LOGO.ICN"}, "Show Icon  : LOGO.ICN (010,020) Mode=COPY"},
      {{kind_mouse_area, {3, 1, 2, 3, 4, 1, 1, 0, 0}, "GO"},
       "Mouse area : #3 (001,002)-(003,004) <Invert/Reset>: GO"},
      {{kind_mouse_area, {3, 1, 2, 3, 4, 0, 1, 0, 0}, "GO"},
       "Mouse area : #3 (001,002)-(003,004) <Reset>: GO"},
      {{kind_mouse_area, {3, 1, 2, 3, 4, 0, 0, 0, 0}, "GO"},
       "Mouse area : #3 (001,002)-(003,004): GO"},
      {{kind_unknown_1n, {1, 2}}, " <UNKNOWN> : *** UNKNOWN OBJECT ***"},
      {{kind_clip_paste, {5, 6, 9}}, "Img<-CLIP  : (005,006) - Mode: <UNKNOWN>"},
      {{kind_save_icon, {0}, "A\\B\\SAVED.ICN"}, "Save Icon  : SAVED.ICN"},
      {{kind_text_block, {10, 20, 300, 200, 0, 0}}, "Text Region: (010,020) - (300,200)"},
      {{kind_text_block_line, {1}, "line"}, "\x11\xCD\xCD line"},
      {{kind_text_block_line, {0}, ""}, "\x11\xCD\x10  "},
      {{kind_pencil, {4, 1, 1, 2, 2, 3, 3, 4, 4}}, "Pencil Draw: Points=4"},
      {{kind_bezier, {1, 2, 3, 4, 5, 6, 7, 8, 20}}, "Bez. Curve : (1,2) (3,4) (5,6) (7,8) #=20"},
      {{kind_pie_slice, {1, 2, 3, 4, 5}}, "Pie Slice  : C:(001,002) 3\xF8-4\xF8 R=5"},
      {{kind_define_variable, {3, 0}, "NAME"}, "Define Var.: (disk) (req'd) NAME"},
      {{kind_define_variable, {2, 0}, "NAME"}, "Define Var.: (req'd) NAME"},
      {{kind_query_variable, {2, 5}, "Q"}, "Query Var. : MODE=2 Q"},
      {{kind_copy_region, {1, 2, 3, 4, 0, 6}}, "Copy region: (001,002) - (---,004)"},
      {{kind_file_query, {1, 2}, "F.TXT"}, "File Query : Mode=1, File=F.TXT"},
      {{kind_set_one_color, {3, 63}}, "Set 1 Color: Color#=3, Palette Color=63"},
      {{kind_block_transfer, {1, 2, 3}, "x"}, "Block Xfer : Protocol=1, Process Code=2"},
      {{60, {}}, " <UNKNOWN> : *** UNKNOWN OBJECT ***"},
      {{-1, {}}, " <UNKNOWN> : *** UNKNOWN OBJECT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(std::string(Describe(&c.obj.object)), c.expected);
  }
  // EXPECT_STREQ treats a null pointer as different from "", so a null object must yield a real
  // empty string.
  EXPECT_STREQ(Describe(nullptr), "");
}

// The second corner is left out only when the style's width and height are both above zero: 80 x
// 20 hides it, while 80 x 0 and -1 x 20 still show it. Folders are stripped from an icon name, but
// the label after it stays.
TEST(Describe, ButtonShowsItsCornerOnlyWithoutAFixedStyleSize) {
  struct Case {
    const char* text;
    int16_t width, height;  // of the current button style
    std::string expected;
  } cases[] = {
      {"<>OK", 0, 0, "Draw Button: (010,020) - (110,040) Hot-Key=013 <>OK"},
      {"<>OK", 80, 0, "Draw Button: (010,020) - (110,040) Hot-Key=013 <>OK"},
      {"<>OK", -1, 20, "Draw Button: (010,020) - (110,040) Hot-Key=013 <>OK"},
      {"<>OK", 80, 20, "Draw Button: (010,020) Hot-Key=013 <>OK"},
      {"ICONS\\B1.ICN<Go>", 80, 20, "Draw Button: (010,020) Hot-Key=013 B1.ICN<Go>"},
      {"C:\\ICONS\\B1.ICN", 80, 20, "Draw Button: (010,020) Hot-Key=013 B1.ICN"},
      {"", 80, 20, "Draw Button: (010,020) Hot-Key=013 <UNKNOWN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Obj button(kind_button, {10, 20, 110, 40, 13, 0}, c.text);
    // The style is set before Describe is called, because the result depends on it as well as on
    // the object.
    button_style.width = c.width;
    button_style.height = c.height;
    EXPECT_EQ(std::string(Describe(&button.object)), c.expected);
  }
  // Restores the default style so that a later test does not inherit 80 x 20. The EXPECT checks
  // above do not stop the test on failure, so this line is still reached.
  button_style = ButtonStyle{};
}

TEST(Describe, LongTextsAreCutAt79Characters) {
  std::string text(200, 'x');
  Obj long_text(kind_text_at, {0, 0}, text.c_str());
  // The part before the text takes 25 characters, so 54 of the 200 x's remain within the 79.
  std::string expected = "Text (X,Y) : (000,000) - " + text;
  EXPECT_EQ(std::string(Describe(&long_text.object)), expected.substr(0, 79));

  Obj long_icon(kind_icon, {1, 2, 0, 1}, text.c_str());
  EXPECT_EQ(std::string(Describe(&long_icon.object)).size(), 79u);
}

TEST(Describe, ObjectsShortOfValuesReadZeros) {
  // A hand-edited script can give a command fewer values than its description shows.
  Obj empty_window(kind_text_window, {});
  EXPECT_STREQ(Describe(&empty_window.object), "Text Window: <INVISIBLE>");
  // Only the first point is given; the other three points and the final number must read as 0
  // rather than come from beyond the array.
  Obj short_bezier(kind_bezier, {1, 2});
  EXPECT_STREQ(Describe(&short_bezier.object), "Bez. Curve : (1,2) (0,0) (0,0) (0,0) #=0");
}

TEST(Describe, EveryDescriptionStartsWithItsRowCaption) {
  for (int kind = 0; kind < command_kind_count; ++kind) {
    const char* caption = CommandDefTable[kind].caption;
    // Rows without a caption have no prefix to compare, and a null pointer must not reach rfind.
    if (!caption) continue;
    SCOPED_TRACE(kind);
    // Twenty values exceed the longest list in the table above, the palette's 16, and a value of 1
    // keeps any leading point count small.
    Obj obj(kind, std::vector<int16_t>(20, 1), "t");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // on a match, npos otherwise.
    EXPECT_EQ(std::string(Describe(&obj.object)).rfind(caption, 0), 0u);
  }
}
