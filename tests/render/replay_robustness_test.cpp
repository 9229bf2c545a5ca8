// Scenes of arbitrary objects, as a damaged or hostile script could give: every kind with
// random counts, values over the whole 16-bit range and random texts. The replay must finish,
// keep its tables within bounds and leave the surface usable.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script/syntax.h"
#include "support/replay_fixture.h"

namespace {

using namespace test_support;

std::string random_text(std::mt19937& rng) {
  static const std::string pieces[] = {"",    "<>",       "A",        "<>Quit<>Q", "ICONS\\X",
                                       "NUL", " a b  c ", "\xB0\xDB", "<><><>",    "zz.icn<>l<>c"};
  std::string text;
  const int n = int(rng() % 4);
  for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
  return text;
}

// The value count the kind's template gives (a repeat group: a vertex count and some vertices),
// which is what the replay's actions mostly demand.
int template_count(int kind, std::mt19937& rng) {
  ParsedTemplate t;
  if (!parse_template(CommandDefTable[kind].templ, &t)) return 0;
  int count = 0;
  for (int i = 0; i < t.field_count; ++i) {
    if (t.fields[i].kind == FieldKind::number) ++count;
    if (t.fields[i].kind == FieldKind::repeat) count += 2 * int(rng() % 12);
  }
  return count;
}

int16_t random_value(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0:
      return int16_t(rng() % 16);  // colours, modes, flags
    case 1:
      return int16_t(rng() % 640);  // coordinates
    case 2:
      return int16_t(int(rng() % 2000) - 1000);
    default:
      return int16_t(rng());  // anything
  }
}

TEST(ReplayRobustness, ArbitraryObjectsReplayWithinBounds) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    reset_replay_world();
    show_fields = seed % 2;
    renderer.show_invisible_points = 1;
    std::mt19937 rng(seed);
    for (int i = 0; i < 1500; ++i) {
      const int kind = int(rng() % command_kind_count);
      // Mostly the counts the actions want, so that they run; otherwise any count.
      const int count = rng() % 3 ? template_count(kind, rng) : int(rng() % 200);
      std::vector<int16_t> values(static_cast<size_t>(count));
      for (int16_t& v : values) v = random_value(rng);
      const std::string text = random_text(rng);
      ASSERT_TRUE(
          scene_add_command(kind, count, values.data(), text.empty() ? nullptr : text.c_str()));
    }
    ReplayScene(0);
    RedrawScene(0);
    EXPECT_LE(mouse_regions.count, k_max_mouse_regions);
    EXPECT_GE(mouse_regions.count, 0);
    // The surface is whole again afterwards: full-screen viewport, and a line still draws.
    gfx::viewporttype vp;
    gfx::getviewsettings(&vp);
    EXPECT_EQ(vp.left, 0);
    EXPECT_EQ(vp.right, 639);
    gfx::setwritemode(0);
    gfx::setcolor(9);
    gfx::setlinestyle(0, 0, 1);
    gfx::line(0, 349, 10, 349);
    EXPECT_EQ(pixel(5, 349), 9u);
  }
  show_fields = 0;
  renderer.show_invisible_points = 0;
}

}  // namespace
