/*
 * Turns a scene object into one line of text for display. Describe clears a shared static buffer,
 * checks the object's kind and calls the entry of k_describers at that index. The entry reads the
 * object's numbers through value and its string through text_of or text_or_blank, turns coded
 * numbers into words with name, and hands everything to put. put is the one place that formats
 * into the buffer, and it cuts the line to 79 characters. Because the buffer is shared, each call
 * to Describe replaces the previous result.
 */
#include "objedit/describe.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>

#include "elements/button_style.h"
#include "scene/command_table.h"

namespace {

// Stands in for a coded value outside its table, and also for the label of a button that has no
// text.
constexpr const char* k_unknown = "<UNKNOWN>";
constexpr const char* k_unknown_object = " <UNKNOWN> : *** UNKNOWN OBJECT ***";
// One less than the size of ObjectDescription::text, which leaves room for the terminator; the two
// must change together.
constexpr int k_description_length = 79;

// Position is meaning in this and the following name tables: the object's value is the index, so
// entries cannot be reordered. Colour 14 reads "Yellow", and colour 16 falls off the end and reads
// "<UNKNOWN>".
constexpr const char* k_colors[] = {"Black",     "Blue",          "Green",       "Cyan",
                                    "Red",       "Magenta",       "Brown",       "Light gray",
                                    "Dark gray", "Light blue",    "Light green", "Light cyan",
                                    "Light red", "Light magenta", "Yellow",      "White"};
constexpr const char* k_fonts[] = {"Default Font", "Triplex Font", "Small Font", "Sans-Serif Font",
                                   "Gothic Font"};
constexpr const char* k_directions[] = {"HORIZ.", "VERT."};
constexpr const char* k_write_modes[] = {"COPY", "XOR", "OR", "AND", "NOT"};
constexpr const char* k_fill_styles[] = {"Background Fill",
                                         "Solid Fill",
                                         "Line Fill",
                                         "Light Crosshatch Fill",
                                         "Slash Fill",
                                         "Reverse Slash Fill",
                                         "Light Reverse Slash Fill",
                                         "Crosshatch Fill",
                                         "Heavy Crosshatch Fill",
                                         "Interleaving Line Fill",
                                         "Widely Spaced Dot Fill",
                                         "Closely Spaced Dot Fill",
                                         "Custom Defined Fill"};
constexpr const char* k_line_styles[] = {"Solid Line", "Dotted Line", "Centered Line",
                                         "Dashed Line", "Custom Line"};
// Indexed by the thickness value itself, so neighbouring values share a label: 0 and 1 read as
// normal, 2 and 3 as thick.
constexpr const char* k_thicknesses[] = {"Normal Width", "Normal Width", "Thick Width",
                                         "Thick Width"};
constexpr const char* k_paste_modes[] = {"COPY", "XOR", "OR", "AND", "NOT"};
constexpr const char* k_cell_sizes[] = {"8x8", "7x8", "8x14", "7x14", "16X14"};

// The "1t" markers: a triangle and a double rule, ending in an arrow when not justified.
constexpr char k_justified_marker[] = "\x11\xCD\xCD\x20";
// Both markers are four bytes long including the closing space, so the text after them starts in
// the same column and the %4s that prints them adds no padding.
constexpr char k_plain_marker[] = "\x11\xCD\x10\x20";

// The only storage for results. A caller that needs two descriptions at once must copy the first,
// and two threads must not call Describe together.
ObjectDescription g_description;

// Looks up index with both ends checked, so a damaged or unexpected value in an object cannot read
// outside the table. For k_fonts, 4 gives "Gothic Font", while 5 and -1 both give "<UNKNOWN>".
const char* name(std::span<const char* const> table, int index) {
  return (index >= 0 && index < static_cast<int>(table.size())) ? table[index] : k_unknown;
}

// Value i of the object, or 0 when the object has fewer values.
int value(const SceneObject& o, int i) { return (o.values && i < o.count) ? o.values[i] : 0; }

// Turns a null text into an empty string, since the %s formats and the string functions below need
// a real pointer.
const char* text_of(const SceneObject& o) { return o.text ? o.text : ""; }

// Unlike text_of, this also replaces an empty string, so the result always has at least one
// character.
const char* text_or_blank(const SceneObject& o) { return (o.text && o.text[0]) ? o.text : " "; }

// The part of a path after its last directory separator or drive colon.
const char* without_directory(const char* path) {
  // Moves past each separator in turn, so the last one wins: "C:\ICONS\DISK.ICN" gives "DISK.ICN".
  // A path that ends in a separator gives "". The result points into the argument and lives only
  // as long as it does.
  const char* start = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
  }
  return start;
}

void put(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two steps: first into a large work buffer, then the first 79 bytes of that into
// g_description. Overlong text is cut at either step, never written past the end. The attribute on
// the declaration lets the compiler check arguments against literal formats.
void put(const char* format, ...) {
  char full[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(full, sizeof full, format, args);
  va_end(args);
  std::snprintf(g_description.text, sizeof g_description.text, "%.*s", k_description_length, full);
}

// Formats whose arguments are the object's first values in order (at most nine).
void describe_values(const SceneObject& o, const char* format) {
  // Always passes nine values; printf ignores those the format does not use. A format given here
  // may therefore hold only int conversions, at most nine, and they take the values strictly from
  // the first onwards. An entry that skips a value or needs a name calls put itself.
  put(format, value(o, 0), value(o, 1), value(o, 2), value(o, 3), value(o, 4), value(o, 5),
      value(o, 6), value(o, 7), value(o, 8));
}

void describe_text_window(const SceneObject& o) {
  // Four zero corners mean a hidden window. An object without values reads as zeros and so lands
  // here as well.
  if (value(o, 0) == 0 && value(o, 1) == 0 && value(o, 2) == 0 && value(o, 3) == 0) {
    put("Text Window: <INVISIBLE>");
    return;
  }
  // Corners are stored from 0 but shown from 1: 0, 0, 79, 42 reads (01,01)-(80,43).
  put("Text Window: (%02d,%02d)-(%02d,%02d) %s (%s)", value(o, 0) + 1, value(o, 1) + 1,
      value(o, 2) + 1, value(o, 3) + 1, value(o, 4) ? "WRAP" : "CHOP",
      name(k_cell_sizes, value(o, 5)));
}

void describe_line_style(const SceneObject& o) {
  // Style 4 is the custom line, the only one for which the bit pattern in value 1 is shown.
  if (value(o, 0) == 4) {
    // Narrowing to 16 bits before widening keeps a negative value within the pattern's range: -1
    // prints as 65535, not 4294967295.
    put("Line Style : %s: Bits=%u  %s", name(k_line_styles, 4),
        static_cast<unsigned>(static_cast<uint16_t>(value(o, 1))),
        name(k_thicknesses, value(o, 2)));
  } else {
    put("Line Style : %s: %s", name(k_line_styles, value(o, 0)), name(k_thicknesses, value(o, 2)));
  }
}

void describe_icon(const SceneObject& o) {
  char file[80];
  // The precision of 79 matches the buffer, so a long file name is cut and still terminated.
  std::snprintf(file, sizeof file, "%.79s", without_directory(text_of(o)));
  put("Show Icon  : %s%s (%03d,%03d) Mode=%s", file, value(o, 3) ? "->CLIPBOARD" : "", value(o, 0),
      value(o, 1), name(k_paste_modes, value(o, 2)));
}

void describe_mouse_area(const SceneObject& o) {
  char flags[32] = "";
  // Reduced to 0 or 1 because any nonzero value counts as set.
  int invert = value(o, 5) != 0;
  int reset = value(o, 6) != 0;
  if (invert || reset) {
    // The slash appears only between two words: both flags give " <Invert/Reset>", reset alone
    // gives " <Reset>". With neither flag set, the string stays empty and the brackets vanish too.
    std::snprintf(flags, sizeof flags, " <%s%s%s>", invert ? "Invert" : "",
                  invert && reset ? "/" : "", reset ? "Reset" : "");
  }
  // The text comes last, so when the line is too long it is the text that gets cut and not the
  // coordinates.
  put("Mouse area : #%d (%03d,%03d)-(%03d,%03d)%s: %s", value(o, 0), value(o, 1), value(o, 2),
      value(o, 3), value(o, 4), flags, text_of(o));
}

void describe_text_line(const SceneObject& o) {
  put("%4s%s", value(o, 0) ? k_justified_marker : k_plain_marker, text_or_blank(o));
}

// A button text is "icon<label...>": the icon name loses its directory, the rest stays.
void describe_button(const SceneObject& o) {
  char corner[32] = "";
  // Reads the global button style at the time of the call, so the same button can be described
  // differently after the style changes. With a positive width and height the style fixes the
  // size, and the object's second corner is left out.
  if (button_style.width <= 0 || button_style.height <= 0) {
    std::snprintf(corner, sizeof corner, " - (%03d,%03d)", value(o, 2), value(o, 3));
  }
  char label[512];
  const char* text = text_of(o);
  if (!text[0]) {
    std::snprintf(label, sizeof label, "%s", k_unknown);
  } else {
    // The icon part ends at the first '<', or at the end of the text when there is none.
    const char* bracket = std::strchr(text, '<');
    int icon_length =
        bracket ? static_cast<int>(bracket - text) : static_cast<int>(std::strlen(text));
    char icon[256];
    // The icon part is copied out before its directory is removed, because a label may contain
    // separators of its own. "A\DISK<Yes/No>" becomes "DISK<Yes/No>"; searching the whole text
    // would leave only "No>".
    std::snprintf(icon, sizeof icon, "%.*s", icon_length, text);
    std::snprintf(label, sizeof label, "%s%s", without_directory(icon), bracket ? bracket : "");
  }
  put("Draw Button: (%03d,%03d)%s Hot-Key=%03d %s", value(o, 0), value(o, 1), corner, value(o, 4),
      label);
}

void describe_define_variable(const SceneObject& o) {
  // Value 0 is a set of bits: 1 adds "(disk) ", 2 adds "(req'd) ", and 3 adds both in that order.
  // Other bits are ignored.
  put("Define Var.: %s%s%s", (value(o, 0) & 1) ? "(disk) " : "",
      (value(o, 0) & 2) ? "(req'd) " : "", text_of(o));
}

using Describer = void (*)(const SceneObject&);

// clang-format off
constexpr Describer k_describers[] = {
  [](const SceneObject&) { put("Line home"); },                                              // 0
  [](const SceneObject&) { put("Erase EOL"); },                                              // 1
  [](const SceneObject&) { put("Erase view"); },                                             // 2
  [](const SceneObject&) { put("Erase text"); },                                             // 3
  [](const SceneObject& o) { put("Set COLOR  : %s", name(k_colors, value(o, 0))); },         // 4
  [](const SceneObject& o) { put("Set BACKGND: %s", name(k_colors, value(o, 0))); },         // 5
  [](const SceneObject& o) { describe_values(o, "Move Posit.: (%03d,%03d)"); },   // 6
  [](const SceneObject& o) { describe_values(o, "Goto (X,Y) : (%03d,%03d)"); },   // 7
  [](const SceneObject& o) { put("Text       : %s", text_or_blank(o)); },                    // 8
  [](const SceneObject& o) {                                                                 // 9
    // Font and direction are looked up by name, while the size is printed as the plain number.
    put("Font Style : %s %s SIZE=%d", name(k_fonts, value(o, 0)), name(k_directions, value(o, 1)),
        value(o, 2));
  },
  [](const SceneObject& o) { describe_values(o, "Font Size  : MX=%d DX=%d MY=%d DY=%d"); },  // 10
  describe_text_window,                                                                      // 11
  [](const SceneObject& o) { describe_values(o, "Viewport   : (%03d,%03d) - (%03d,%03d)"); },  // 12
  [](const SceneObject& o) { describe_values(o, "Draw Line  : (%03d,%03d) - (%03d,%03d)"); },  // 13
  [](const SceneObject& o) { describe_values(o, "Draw Rect. : (%03d,%03d) - (%03d,%03d)"); },  // 14
  [](const SceneObject& o) {                                                                 // 15
    describe_values(o, "Draw Circle: C:(%03d,%03d) Radius=%d");
  },
  [](const SceneObject& o) {                                                                 // 16
    // \370 is octal for 0xF8, the code page 437 degree sign. Values 100, 50, 0, 90, 20 read
    // C:(100,050), 0 to 90 degrees, Radius=20.
    describe_values(o, "Draw Arc   : C:(%03d,%03d) %d\370-%d\370 Radius=%d");
  },
  [](const SceneObject& o) {                                                                 // 17
    describe_values(o, "Draw Oval  : C:(%03d,%03d) %d\370-%d\370 XR=%d YR=%d");
  },
  [](const SceneObject& o) { describe_values(o, "Draw poly  : Points=%d"); },                  // 18
  [](const SceneObject& o) { describe_values(o, "Draw bar   : (%03d,%03d) - (%03d,%03d)"); },  // 19
  [](const SceneObject& o) {                                                                 // 20
    put("Fill region: (%03d,%03d) Border=%s", value(o, 0), value(o, 1), name(k_colors, value(o, 2)));
  },
  [](const SceneObject& o) { put("Draw mode  : %s", name(k_write_modes, value(o, 0))); },    // 21
  [](const SceneObject& o) {                                                                 // 22
    // Shows the centre and the two angles only; later values of the object do not appear in the
    // line.
    describe_values(o, "Draw f-oval: C:(%03d,%03d) %d\370-%d\370");
  },
  [](const SceneObject& o) {                                                                 // 23
    // Value 0 picks the pattern and value 1 the colour; pattern 12 is the last one with a name,
    // "Custom Defined Fill".
    put("Fill style : %s - %s", name(k_fill_styles, value(o, 0)), name(k_colors, value(o, 1)));
  },
  [](const SceneObject& o) { put("Custom fill: Color=%s", name(k_colors, value(o, 8))); },   // 24
  [](const SceneObject& o) { describe_values(o, "Draw f-poly: Points=%d"); },                  // 25
  describe_line_style,                                                                       // 26
  [](const SceneObject& o) {                                                                 // 27
    describe_values(o, "Draw 3D Bar: (%03d,%03d) - (%03d,%03d), D:%d, Top=%d");
  },
  [](const SceneObject& o) { describe_values(o, "Draw Pixel : (%03d,%03d)"); },   // 28
  [](const SceneObject&) { put("Set Palette: 16 colors"); },                                 // 29
  [](const SceneObject& o) {                                                                 // 30
    put("Text (X,Y) : (%03d,%03d) - %s", value(o, 0), value(o, 1), text_or_blank(o));
  },
  [](const SceneObject&) { put("Animation  : <extended VGX command>"); },                    // 31
  [](const SceneObject&) { put("Show icon  : <extended VGX command>"); },                    // 32
  describe_icon,                                                                             // 33
  describe_mouse_area,                                                                       // 34
  [](const SceneObject&) { put("%s", k_unknown_object); },                                   // 35
  [](const SceneObject&) { put("%s", k_unknown_object); },                                   // 36
  [](const SceneObject& o) { describe_values(o, "Img->CLIP  : (%03d,%03d) - (%03d,%03d)"); },  // 37
  [](const SceneObject& o) {                                                                 // 38
    put("Img<-CLIP  : (%03d,%03d) - Mode: %s", value(o, 0), value(o, 1),
        name(k_paste_modes, value(o, 2)));
  },
  [](const SceneObject& o) { put("Save Icon  : %s", without_directory(text_of(o))); },       // 39
  [](const SceneObject&) { put("Mouse Field: KILL ALL FIELDS"); },                           // 40
  [](const SceneObject& o) { describe_values(o, "Text Region: (%03d,%03d) - (%03d,%03d)"); },  // 41
  [](const SceneObject&) { put("End Text Region"); },                                        // 42
  describe_text_line,                                                                        // 43
  [](const SceneObject&) { put("Windows    : RESET WINDOW BOUNDARIES"); },                   // 44
  [](const SceneObject&) { put("Begin VGX  : PLACE MARKER"); },                              // 45
  [](const SceneObject& o) { describe_values(o, "Pencil Draw: Points=%d"); },                  // 46
  [](const SceneObject&) { put("Button Mode: Custom Button Style"); },                       // 47
  [](const SceneObject& o) {                                                                 // 48
    // Uses all nine values that describe_values passes: four points, then the number after "#=". A
    // longer format would need more arguments there.
    describe_values(o, "Bez. Curve : (%d,%d) (%d,%d) (%d,%d) (%d,%d) #=%d");
  },
  [](const SceneObject& o) {                                                                 // 49
    describe_values(o, "Ellipt. Arc: C:(%03d,%03d) %d\370-%d\370 Xrad=%d Yrad=%d");
  },
  [](const SceneObject& o) {                                                                 // 50
    describe_values(o, "Pie Slice  : C:(%03d,%03d) %d\370-%d\370 R=%d");
  },
  [](const SceneObject& o) {                                                                 // 51
    describe_values(o, "Oval Pie Sl: C:(%03d,%03d) %d\370-%d\370 Xrad=%d Yrad=%d");
  },
  describe_button,                                                                           // 52
  describe_define_variable,                                                                  // 53
  [](const SceneObject& o) { put("Query Var. : MODE=%d %s", value(o, 0), text_of(o)); },     // 54
  [](const SceneObject& o) {                                                                 // 55
    // Value 2 is skipped and shown as dashes, which is why this entry calls put directly: 0, 10,
    // 639, 50 reads (000,010) - (---,050).
    put("Copy region: (%03d,%03d) - (---,%03d)", value(o, 0), value(o, 1), value(o, 3));
  },
  [](const SceneObject& o) { put("Local Scene: %s", text_of(o)); },                          // 56
  [](const SceneObject& o) { put("File Query : Mode=%d, File=%s", value(o, 0), text_of(o)); },  // 57
  [](const SceneObject& o) {                                                                 // 58
    describe_values(o, "Set 1 Color: Color#=%d, Palette Color=%d");
  },
  [](const SceneObject& o) {                                                                 // 59
    describe_values(o, "Block Xfer : Protocol=%d, Process Code=%d");
  },
};
// clang-format on
static_assert(std::size(k_describers) == command_kind_count);

}  // namespace

// Empties the buffer first, so a null object yields "" and not the previous description. The kind
// is then checked against command_kind_count, which the static_assert above ties to the table's
// length, so the indexed call cannot leave the table. When a command kind is added, its describer
// must go in at the matching position.
const char* Describe(const SceneObject* object) {
  g_description.text[0] = '\0';
  if (!object) return g_description.text;
  if (object->kind < 0 || object->kind >= command_kind_count) {
    put("%s", k_unknown_object);
  } else {
    k_describers[object->kind](*object);
  }
  return g_description.text;
}
