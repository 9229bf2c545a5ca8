/*
 * Runs the small helpers behind a button's layout over tables of inputs: splitting the text,
 * choosing the chisel inset from a height, looking up font metrics and spotting characters with
 * descenders. No graphics are started, since the checks look at returned values alone.
 * SCOPED_TRACE names the failing row.
 */
#include <gtest/gtest.h>

#include "elements/button_style.h"

namespace {

TEST(ButtonText, SplitsIconLabelAndCommand) {
  struct Case {
    const char* text;
    const char* icon;
    const char* label;
    const char* command;
  };
  // The first two "<>" marks cut the text, and what follows the second belongs to the command,
  // further marks included. Matching runs from the left: in "<<>>x" the mark starts at the second
  // character, leaving "<" before it and ">x" after.
  const Case cases[] = {
      {nullptr, "", "", ""},
      {"", "", "", ""},
      {"ICONS\\OK", "ICONS\\OK", "", ""},
      {"<>Quit<>BYE", "", "Quit", "BYE"},
      {"<>Quit<>", "", "Quit", ""},
      {"<>Quit", "", "Quit", ""},
      {"STAR<><>G", "STAR", "", "G"},
      {"A<>B<>C<>D", "A", "B", "C<>D"},
      {"<<>>x", "<", ">x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    const ButtonText parts = split_button_text(c.text);
    EXPECT_EQ(parts.icon, c.icon);
    EXPECT_EQ(parts.label, c.label);
    EXPECT_EQ(parts.command, c.command);
  }
}

TEST(ChiselInset, StepsAtEachHeightLimit) {
  struct Case {
    int h, dx, dy;
  };
  // Both sides of every step are listed, so a limit moved by one fails: 11 still gives 1, 1 while
  // 12 gives 3, 2.
  const Case cases[] = {{1, 1, 1},    {11, 1, 1},   {12, 3, 2},   {24, 3, 2},   {25, 4, 3},
                        {39, 4, 3},   {40, 6, 5},   {74, 6, 5},   {75, 7, 5},   {149, 7, 5},
                        {150, 8, 6},  {199, 8, 6},  {200, 10, 7}, {249, 10, 7}, {250, 11, 8},
                        {299, 11, 8}, {300, 13, 9}, {350, 13, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    const ChiselInset in = chisel_inset(c.h);
    EXPECT_EQ(in.dx, c.dx);
    EXPECT_EQ(in.dy, c.dy);
  }
}

TEST(FontMetrics, SpotChecksAndClampedSizes) {
  struct Case {
    int font, size, m0, m2, m3;
  };
  // Font 0 at size 0 must give the same metrics as size 1: 0, 6, 7.
  const Case cases[] = {
      {0, 1, 0, 6, 7},       {0, 10, 0, 69, 79},    {1, 4, 10, 31, 38}, {2, 7, 6, 13, 22},
      {3, 10, 74, 158, 186}, {4, 10, 44, 128, 156}, {0, 0, 0, 6, 7},    {2, 11, 12, 36, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
    const gfx::FontMetric& m = font_metric(c.font, c.size);
    EXPECT_EQ(m.m0, c.m0);
    EXPECT_EQ(m.m2, c.m2);
    EXPECT_EQ(m.m3, c.m3);
  }
}

TEST(DescenderChars, MarksExactlyTheListedCodes) {
  int marked = 0;
  // The total catches a stray mark anywhere in the 256 codes, which the spot checks below would
  // miss.
  for (int c = 0; c < 256; ++c) marked += is_descender(static_cast<unsigned char>(c));
  // Q g j p q y, eight single codes and the 48 box-drawing codes 0xB0-0xDF.
  EXPECT_EQ(marked, 6 + 8 + 48);
  for (unsigned char c : {'Q', 'g', 'j', 'p', 'q', 'y'}) EXPECT_TRUE(is_descender(c)) << c;
  for (unsigned char c : {'G', 'J', 'P', 'Y', 'a', 'z'}) EXPECT_FALSE(is_descender(c)) << c;
  for (int c : {0x80, 0x87, 0x98, 0x9F, 0xAB, 0xAC, 0xB0, 0xDF, 0xE6, 0xF4})
    EXPECT_TRUE(is_descender(static_cast<unsigned char>(c))) << c;
  for (int c : {0x81, 0xAF, 0xE0, 0xF5}) EXPECT_FALSE(is_descender(static_cast<unsigned char>(c)));
  EXPECT_TRUE(has_descender("Quit"));
  EXPECT_FALSE(has_descender("Exit"));
}

}  // namespace
