// Each primitive of the graphics surface on its own, and the same work done by SDL2_gfx on an
// 8-bit SDL surface through the software renderer, for comparison. Every benchmark draws a fixed
// set of shapes per iteration; items/s counts shapes.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/graphics.h"

namespace {

// Times drawing calls over one repeatable set of pseudo-random shapes, so that both libraries get
// the same coordinates. shapes() supplies the corners and radii, and polygons() derives its
// vertices from them. The gfx benchmarks call initgraph() and choose their style before the timed
// loop; the SDL ones share the single renderer behind sdl() and flush it inside the loop. Both
// kinds end in finish(), which turns iterations into an item count.
constexpr int k_shapes = 64;

struct Shape {
  // After shapes() has sorted them, x0 <= x1 and y0 <= y1. The circle and ellipse benchmarks use
  // (x0, y0) as the centre and r, 10 to 99, as the radius.
  int x0, y0, x1, y1, r;
};

const std::vector<Shape>& shapes() {
  static std::vector<Shape> s = [] {
    // The fixed seed gives the same shapes in each run, so timings of different runs can be
    // compared.
    std::mt19937 rng(5);
    std::vector<Shape> out;
    for (int i = 0; i < k_shapes; i++) {
      // The remainder is taken while the value is still unsigned, so x stays in 0 to 639 and y in
      // 0 to 349. Each declarator is complete before the next one starts, which fixes the order of
      // the draws.
      int x0 = int(rng() % 640), y0 = int(rng() % 350), x1 = int(rng() % 640),
          y1 = int(rng() % 350);
      out.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                     10 + int(rng() % 90)});
    }
    return out;
  }();
  return s;
}

// The polygons: six vertices around each shape's corner.
std::vector<std::vector<int>> polygons() {
  // A generator of its own, seeded on each call, so the gfx and SDL benchmarks get identical
  // polygons from separate calls.
  std::mt19937 rng(9);
  std::vector<std::vector<int>> out;
  for (const Shape& s : shapes()) {
    std::vector<int> p;
    for (int k = 0; k < 6; k++) {
      // The offset runs from -80 to 79 across and, below, from -60 to 59 down, then is clamped to
      // the screen: x0 = 20 with a draw of 10 gives -50, stored as 0. Vertices are joined in the
      // order drawn, so edges may cross.
      p.push_back(std::clamp(s.x0 + int(rng() % 160) - 80, 0, 639));
      p.push_back(std::clamp(s.y0 + int(rng() % 120) - 60, 0, 349));
    }
    out.push_back(p);
  }
  return out;
}

// An 8-bit SDL surface with a software renderer drawing into it.
struct SdlTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SdlTarget() {
    // Asks SDL to carry out draw calls at once instead of collecting them; set before the renderer
    // exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 350, 8, SDL_PIXELFORMAT_INDEX8);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SdlTarget() {
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

SdlTarget& sdl() {
  // Made on first use. The benchmarks fetch the renderer ahead of their loops, so its creation is
  // not timed, and pictures pile up on the one surface from benchmark to benchmark.
  static SdlTarget target;
  return target;
}

void finish(benchmark::State& state, int per_iteration) {
  // 1,000 iterations of 64 shapes are reported as 64,000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * per_iteration);
}

void sdl_finish(benchmark::State& state, int per_iteration) {
  // Runs after the timed loop, so it adds nothing to the measured time.
  SDL_RenderFlush(sdl().renderer);
  finish(state, per_iteration);
}

// With all bits set, each channel and the alpha are full, whatever their order in the word.
constexpr Uint32 k_sdl_colour = 0xFFFFFFFF;

// --- Ours
// ------------------------------------------------------------------------------------------

void BM_ours_line(benchmark::State& state) {
  gfx::initgraph();
  gfx::setlinestyle(gfx::SOLID_LINE, 0, int(state.range(0)));
  for (auto _ : state) {
    // Joining (x0, y1) to (x1, y0) makes the sloping lines rise to the right.
    for (const Shape& s : shapes()) gfx::line(s.x0, s.y1, s.x1, s.y0);
    // Makes the compiler treat memory as read here, so the pixel writes cannot be optimised away.
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_line)->Arg(1)->Arg(3);

void BM_ours_rectangle(benchmark::State& state) {
  gfx::initgraph();
  for (auto _ : state) {
    for (const Shape& s : shapes()) gfx::rectangle(s.x0, s.y0, s.x1, s.y1);
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_rectangle);

void BM_ours_patterned_bar(benchmark::State& state) {
  gfx::initgraph();
  gfx::setfillstyle(gfx::HATCH_FILL, 4);
  for (auto _ : state) {
    // Bars reach at most 60 across and 40 down from the corner and are cut at the screen edge: x0
    // = 600 ends at 639, not 660.
    for (const Shape& s : shapes())
      gfx::bar(s.x0, s.y0, std::min(s.x0 + 60, 639), std::min(s.y0 + 40, 349));
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_patterned_bar);

void BM_ours_circle(benchmark::State& state) {
  gfx::initgraph();
  for (auto _ : state) {
    // Centres lie anywhere on the screen, so circles can cross its edge: x0 = 5 with r = 50
    // reaches x = -45.
    for (const Shape& s : shapes()) gfx::circle(s.x0, s.y0, s.r);
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_circle);

void BM_ours_filled_ellipse(benchmark::State& state) {
  gfx::initgraph();
  gfx::setfillstyle(gfx::SOLID_FILL, 2);
  for (auto _ : state) {
    for (const Shape& s : shapes()) gfx::fillellipse(s.x0, s.y0, s.r, s.r / 2);
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_filled_ellipse);

void BM_ours_filled_polygon(benchmark::State& state) {
  gfx::initgraph();
  gfx::setfillstyle(gfx::SOLID_FILL, 3);
  // Built before the loop to keep the vector allocations out of the timing.
  std::vector<std::vector<int>> polys = polygons();
  for (auto _ : state) {
    // Six vertices are twelve ints, x and y alternating, as polygons() lays them out.
    for (const std::vector<int>& p : polys) gfx::fillpoly(6, p.data());
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_filled_polygon);

// 64 boxes of 30 x 20 in a grid, each filled from its middle, alternating two fill colours so every
// iteration fills the same area again.
void BM_ours_small_flood_fill(benchmark::State& state) {
  gfx::initgraph();
  gfx::setcolor(15);
  // Sixteen columns and four rows at a pitch of 40. Box 17 is in column 1, row 1, with corners
  // (40, 40) and (71, 61), and its fill starts at (55, 50).
  for (int i = 0; i < k_shapes; i++)
    gfx::rectangle((i % 16) * 40, (i / 16) * 40, (i % 16) * 40 + 31, (i / 16) * 40 + 21);
  int colour = 1;
  for (auto _ : state) {
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    for (int i = 0; i < k_shapes; i++) gfx::floodfill((i % 16) * 40 + 15, (i / 16) * 40 + 10, 15);
    // 1 ^ 3 is 2 and 2 ^ 3 is 1; neither equals the border colour 15, so the outlines keep
    // bounding the fill.
    colour ^= 3;
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_small_flood_fill);

void BM_ours_bitmap_text(benchmark::State& state) {
  gfx::initgraph();
  for (auto _ : state) {
    // Starts lie in 0 to 299. At 8 pixels each the 22 characters take 176, so the text ends well
    // before the right edge, though it may run off the bottom.
    for (const Shape& s : shapes()) gfx::outtextxy(s.x0 % 300, s.y0, "Hello VGX, 8 x 8 text!");
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_bitmap_text);

void BM_ours_stroked_text(benchmark::State& state) {
  gfx::initgraph();
  gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 2);
  for (auto _ : state) {
    for (const Shape& s : shapes()) gfx::outtextxy(s.x0 % 300, s.y0, "Hello VGX text!");
    benchmark::ClobberMemory();
  }
  finish(state, k_shapes);
}
BENCHMARK(BM_ours_stroked_text);

void BM_ours_full_screen_flood_fill(benchmark::State& state) {
  gfx::initgraph();
  int colour = 1;
  for (auto _ : state) {
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    // This benchmark draws nothing in the border colour 15, and the alternating fills are 1 and 2,
    // so an earlier fill does not become a border for the next.
    gfx::floodfill(320, 175, 15);
    colour ^= 3;
    benchmark::ClobberMemory();
  }
  finish(state, 1);
}
BENCHMARK(BM_ours_full_screen_flood_fill);

void BM_ours_full_screen_bar(benchmark::State& state) {
  gfx::initgraph();
  gfx::setfillstyle(int(state.range(0)), 5);
  for (auto _ : state) {
    gfx::bar(0, 0, 639, 349);
    benchmark::ClobberMemory();
  }
  finish(state, 1);
}
BENCHMARK(BM_ours_full_screen_bar)->Arg(gfx::SOLID_FILL)->Arg(gfx::HATCH_FILL);

// A 400 x 160 window background saved and put back, as windows and menus do.
void BM_ours_image_get_put(benchmark::State& state) {
  gfx::initgraph();
  // Corners are inclusive: 0 to 399 by 0 to 159 is 400 x 160, the same size as the area 10 to 409
  // by 10 to 169 saved below.
  std::vector<uint8_t> image(gfx::imagesize(0, 0, 399, 159));
  for (auto _ : state) {
    gfx::getimage(10, 10, 409, 169, image.data());
    // The target overlaps the saved area, so later passes pick up pixels put down by earlier ones.
    // The argument selects plain copying or XOR.
    gfx::putimage(100, 100, image.data(), int(state.range(0)));
    benchmark::ClobberMemory();
  }
  finish(state, 1);
}
BENCHMARK(BM_ours_image_get_put)->Arg(gfx::COPY_PUT)->Arg(gfx::XOR_PUT);

// --- SDL2_gfx
// --------------------------------------------------------------------------------------

void BM_sdl_gfx_line(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    for (const Shape& s : shapes()) {
      // The argument is the line width; the two registered values, 1 and 3, take one branch each.
      if (state.range(0) == 1) {
        lineColor(r, Sint16(s.x0), Sint16(s.y1), Sint16(s.x1), Sint16(s.y0), k_sdl_colour);
      } else {
        thickLineColor(r, Sint16(s.x0), Sint16(s.y1), Sint16(s.x1), Sint16(s.y0), 3, k_sdl_colour);
      }
    }
    // Inside the loop, so that any drawing still queued is charged to the iteration that asked for
    // it.
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_line)->Arg(1)->Arg(3);

void BM_sdl_gfx_rectangle(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    for (const Shape& s : shapes())
      rectangleColor(r, Sint16(s.x0), Sint16(s.y0), Sint16(s.x1), Sint16(s.y1), k_sdl_colour);
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_rectangle);

// SDL2_gfx has no 8 x 8 pattern fill; a solid box is its fastest bar.
void BM_sdl_gfx_solid_box(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    for (const Shape& s : shapes()) {
      // The same limits as the patterned bar, so both cover equal areas.
      boxColor(r, Sint16(s.x0), Sint16(s.y0), Sint16(std::min(s.x0 + 60, 639)),
               Sint16(std::min(s.y0 + 40, 349)), k_sdl_colour);
    }
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_solid_box);

void BM_sdl_gfx_circle(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    // The vertical radius is 0.775 of the horizontal one. Multiplying first keeps the integer
    // division useful: r = 40 gives 310000 / 10000 = 31.
    for (const Shape& s : shapes())
      ellipseColor(r, Sint16(s.x0), Sint16(s.y0), Sint16(s.r), Sint16(s.r * 7750 / 10000),
                   k_sdl_colour);
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_circle);

void BM_sdl_gfx_filled_ellipse(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    for (const Shape& s : shapes())
      filledEllipseColor(r, Sint16(s.x0), Sint16(s.y0), Sint16(s.r), Sint16(s.r / 2), k_sdl_colour);
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_filled_ellipse);

void BM_sdl_gfx_filled_polygon(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  // SDL2_gfx takes x and y in separate 16-bit arrays, so the alternating pairs are split up before
  // timing starts. Coordinates are at most 639 and fit.
  std::vector<std::vector<Sint16>> xs, ys;
  for (const std::vector<int>& p : polygons()) {
    xs.emplace_back();
    ys.emplace_back();
    for (int k = 0; k < 6; k++) {
      xs.back().push_back(Sint16(p[2 * k]));
      ys.back().push_back(Sint16(p[2 * k + 1]));
    }
  }
  for (auto _ : state) {
    for (size_t i = 0; i < xs.size(); i++)
      filledPolygonColor(r, xs[i].data(), ys[i].data(), 6, k_sdl_colour);
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_filled_polygon);

void BM_sdl_gfx_bitmap_text(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    for (const Shape& s : shapes())
      stringColor(r, Sint16(s.x0 % 300), Sint16(s.y0), "Hello VGX, 8 x 8 text!", k_sdl_colour);
    SDL_RenderFlush(r);
  }
  sdl_finish(state, k_shapes);
}
BENCHMARK(BM_sdl_gfx_bitmap_text);

void BM_sdl_gfx_full_screen_box(benchmark::State& state) {
  SDL_Renderer* r = sdl().renderer;
  for (auto _ : state) {
    boxColor(r, 0, 0, 639, 349, k_sdl_colour);
    SDL_RenderFlush(r);
  }
  // One box per iteration, so items/s counts full screens, as in the gfx version.
  sdl_finish(state, 1);
}
BENCHMARK(BM_sdl_gfx_full_screen_box);

}  // namespace
