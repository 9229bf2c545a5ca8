/*
 * Checks the static command table against the parser and the matcher that read it. Templates go
 * through parse_template and letters through match_command, while flags, masks and field
 * descriptors are compared with literal values. Those literals and the row numbers tie the tests
 * to the table's order, so moving a row or changing its template or flags means updating them
 * together. The tests only read the table and can run in any order.
 */
#include "scene/command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/syntax.h"

namespace {

// Counts a repeat group as one field, since everything but text counts. A template that fails to
// parse gives -1, which the caller's "> 0" test treats like a row without numbers.
int number_fields(const char* templ) {
  ParsedTemplate parsed;
  if (!parse_template(templ, &parsed)) return -1;
  int n = 0;
  for (int i = 0; i < parsed.field_count; ++i) n += parsed.fields[i].kind != FieldKind::text;
  return n;
}

}  // namespace

TEST(CommandTable, HasSixtyRowsWhoseTemplatesParse) {
  ASSERT_EQ(std::size(CommandDefTable), 60u);
  for (int kind = 0; kind < command_kind_count; ++kind) {
    SCOPED_TRACE(kind);
    ParsedTemplate parsed;
    ASSERT_TRUE(parse_template(CommandDefTable[kind].templ, &parsed));
    // Repeat groups and text fields only ever close a template.
    for (int i = 0; i + 1 < parsed.field_count; ++i) {
      EXPECT_EQ(parsed.fields[i].kind, FieldKind::number);
    }
  }
  // Indexes just outside 0 to 59 must give null rather than a neighbouring row.
  EXPECT_EQ(command_def(-1), nullptr);
  EXPECT_EQ(command_def(60), nullptr);
  EXPECT_EQ(command_def(59), &CommandDefTable[59]);
}

TEST(CommandTable, EveryRowIsReachedByItsOwnLetters) {
  // A row shadowed by an earlier row with the same letters could never be read from a file.
  for (int kind = 0; kind < command_kind_count; ++kind) {
    SCOPED_TRACE(kind);
    const char* templ = CommandDefTable[kind].templ;
    // Only the bar and the row's letters are passed, without field values, so the match rests on
    // the letters alone.
    std::string command = "|" + std::string(templ, template_letter_count(templ));
    const char* fields = nullptr;
    EXPECT_EQ(match_command(command.c_str(), &fields), kind);
  }
}

TEST(CommandTable, RowsWithNumberFieldsButNothingToEdit) {
  // Must stay in ascending order: the found list is built by walking the kinds upwards and the two
  // are compared as strings.
  const int expected[] = {5, 10, 12, 27, 31, 32, 35, 36, 39, 56};
  std::string found;
  for (int kind = 0; kind < command_kind_count; ++kind) {
    const CommandDef& row = CommandDefTable[kind];
    if (row.editable == 0 && number_fields(row.templ) > 0) found += std::to_string(kind) + " ";
  }
  std::string wanted;
  for (int kind : expected) wanted += std::to_string(kind) + " ";
  EXPECT_EQ(found, wanted);
  // "g" claims two editable fields but has no descriptors to edit them with.
  EXPECT_EQ(CommandDefTable[kind_goto].editable, 2);
  EXPECT_TRUE(CommandDefTable[kind_goto].fields.empty());
  EXPECT_EQ(CommandDefTable[kind_polygon].editable, -3);
  EXPECT_EQ(CommandDefTable[kind_filled_polygon].editable, -3);
}

TEST(CommandTable, EscapeRowsAndSpecialDescriptors) {
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows, so
  // the "1" would become part of it.
  EXPECT_STREQ(CommandDefTable[54].templ,
               "1\x1b"
               "1#3#++");
  EXPECT_STREQ(CommandDefTable[59].templ,
               "0\x1b"
               "2#2#4#++");
  const FieldDesc& unlabelled = CommandDefTable[kind_clip_capture].fields[4];
  EXPECT_EQ(unlabelled.label, nullptr);
  EXPECT_EQ(unlabelled.minimum, 0);
  EXPECT_EQ(unlabelled.maximum, 0);
  EXPECT_EQ(CommandDefTable[kind_line_style].fields[1].maximum, 65535);
  EXPECT_EQ(CommandDefTable[kind_button_style].fields[3].maximum, 65535);
  EXPECT_EQ(CommandDefTable[kind_button_style].fields[12].help, -1);
}

// The masks combine bits: a filled oval's 0x0f is the circle's 0x03 with the bar's 0x0c, and a
// filled polygon's 0x1f is the line's 0x13 with the same 0x0c.
TEST(CommandTable, AttributeMasksTheOptimizerAndEditorUse) {
  struct Case {
    int kind;
    uint16_t mask;
  } cases[] = {
      {kind_color, 0x00},
      {kind_text, 0x31},
      {kind_line, 0x13},
      {kind_rectangle, 0x13},
      {kind_circle, 0x03},
      {kind_bar, 0x0c},
      {kind_filled_oval, 0x0f},
      {kind_pixel, 0x01},
      {kind_text_at, 0x31},
      {kind_filled_polygon, 0x1f},
      {kind_text_block_line, 0x31},
      {kind_button, 0x60},
      {kind_pie_slice, 0x0f},
      {kind_line_style, 0x00},
      {kind_button_style, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CommandDefTable[c.kind].attribute_mask, c.mask);
  }
  // Only shapes depend on attributes: no attribute command depends on another.
  for (int kind : {kind_color, kind_font_style, kind_write_mode, kind_fill_style, kind_custom_fill,
                   kind_line_style, kind_button_style}) {
    EXPECT_EQ(CommandDefTable[kind].attribute_mask, 0) << kind;
  }
}

TEST(CommandTable, BoxRowsAndAxesMarkTheirCorners) {
  int box_rows = 0;
  for (int kind = 0; kind < command_kind_count; ++kind) {
    const CommandDef& row = CommandDefTable[kind];
    if (!row.box) continue;
    SCOPED_TRACE(kind);
    ++box_rows;
    // The first four values of a box are two corners; "1M" keeps its region number first.
    int first = kind == kind_mouse_area ? 1 : 0;
    // Stops before the indexing below can run past the descriptors: four are needed, or five for
    // "1M", whose corners are fields 1 to 4.
    ASSERT_GE(row.fields.size(), static_cast<size_t>(first + 4));
    EXPECT_EQ(row.fields[first].axis, 1);
    EXPECT_EQ(row.fields[first + 1].axis, 2);
    EXPECT_EQ(row.fields[first + 2].axis, 1);
    EXPECT_EQ(row.fields[first + 3].axis, 2);
  }
  // Without this count the test would pass even if no row were marked as a box.
  EXPECT_EQ(box_rows, 5);  // R, B, 1M, 1C, 1T
}
