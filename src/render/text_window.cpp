#include "render/text_window.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "util/utility.h"

TextBlock text_block = {0, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0};
int show_borders = 0;

namespace {

// Clears the part of the rectangle that lies on the screen, corners in either order. The
// surface refuses a viewport that is reversed or leaves the screen, and clearing then would
// wipe the whole screen.
void clear_rect(int x0, int y0, int x1, int y1) {
  const int left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), 639);
  const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), 349);
  if (left > right || top > bottom) return;
  gfx::setviewport(left, top, right, bottom, 1);
  gfx::clearviewport();
  gfx::setviewport(0, 0, 639, 349, 1);
}

// Index of the first space after the word that starts at or after from; npos when the text
// has no further word or no space follows it.
size_t separator_after_word(std::string_view text, size_t from) {
  const size_t word = text.find_first_not_of(' ', from);
  if (word == std::string_view::npos) return word;
  return text.find(' ', word);
}

void out(std::string_view piece) { gfx::outtext(std::string(piece).c_str()); }

}  // namespace

void set_text_window(const TextWindow& w) {
  drawing_state.text_window = w;
  const int emitted[5] = {w.x0, w.y0, w.x1, w.y1, w.font};
  std::copy(std::begin(emitted), std::end(emitted), emitted_state.text_window);
}

void set_graphics_viewport(const GraphicsViewport& v) {
  drawing_state.viewport = v;
  const int emitted[4] = {v.x0, v.y0, v.x1, v.y1};
  std::copy(std::begin(emitted), std::end(emitted), emitted_state.viewport);
}

const TextWindowFont& text_window_font(int index) {
  return k_text_window_fonts[index >= 0 && index < 5 ? index : 0];
}

PixelRect text_window_pixels() {
  const TextWindow& w = drawing_state.text_window;
  const TextWindowFont& f = text_window_font(w.font);
  // A window dragged from bottom right to top left keeps its corners in drag order.
  const int c0 = std::min(w.x0, w.x1), c1 = std::max(w.x0, w.x1);
  const int r0 = std::min(w.y0, w.y1), r1 = std::max(w.y0, w.y1);
  return {c0 * f.cell_width, r0 * f.cell_height, c1 * f.cell_width + f.cell_width - 1,
          r1 * f.cell_height + f.cell_height - 1};
}

void ClearGraphicsViewport() {
  const GraphicsViewport& v = drawing_state.viewport;
  clear_rect(v.x0, v.y0, v.x1, v.y1);
}

void ClearTextWindow() {
  const PixelRect r = text_window_pixels();
  clear_rect(r.x0, r.y0, r.x1, r.y1);
}

void ResetWindows() {
  set_text_window({0, 0, 79, 42, drawing_state.text_window.wrap, 0});
  set_graphics_viewport({0, 0, 639, 349});
  ClearTextWindow();
}

void DrawByteAlignedMarks(const PixelRect& r) {
  const int a = std::max(0, r.x0 / 8 * 8);
  const int c = r.x1 % 8 == 0 ? r.x1 : std::min(gfx::getmaxx(), (r.x1 / 8 + 1) * 8);
  // Each side is marked only when it is off a byte: an XOR mark on an aligned edge would
  // erase that edge.
  if (a != r.x0) {
    gfx::line(a, r.y0, a, r.y1);
    gfx::line(a, r.y0, r.x0, r.y0);
    gfx::line(a, r.y1, r.x0, r.y1);
  }
  if (c != r.x1) {
    gfx::line(c, r.y0, c, r.y1);
    gfx::line(r.x1, r.y0, c, r.y0);
    gfx::line(r.x1, r.y1, c, r.y1);
  }
}

void DrawTextWindowFrame() {
  const TextWindow& w = drawing_state.text_window;
  if (w.x0 == 0 && w.y0 == 0 && w.x1 == 0 && w.y1 == 0) return;
  // 1. The frame's pixels.
  const PixelRect r = text_window_pixels();
  // 2. The rectangle in dotted cyan XOR.
  gfx::setwritemode(1);
  gfx::setcolor(3);
  gfx::setlinestyle(4, 0xCCCC, 1);
  gfx::rectangle(r.x0, r.y0, r.x1, r.y1);
  // 3. Narrow cells: mark where the window lies on whole bytes of the screen.
  if (text_window_font(w.font).cell_width != 8) {
    DrawByteAlignedMarks(r);
  }
  // 4. Back to the user's pen.
  gfx::setcolor(drawing_state.colour);
  gfx::setwritemode(0);
  gfx::setlinestyle(0, 0, 1);
}

void OpenTextBlock(int x0, int y0, int x1, int y1) {
  gfx::settextstyle(drawing_state.font, 0, drawing_state.char_size);
  gfx::settextjustify(0, 2);
  text_block.open = 1;
  text_block.x0 = x0;
  text_block.y0 = y0;
  text_block.x1 = x1;
  text_block.y1 = y1;
  text_block.next_y = y0 + 2;
  text_block.char_width = gfx::textwidth("W");
  text_block.char_height = gfx::textheight("W");
  text_block.width = x1 - x0 - 4;
  text_block.height = y1 - y0 - 1;
  text_block.line_count = text_block.height / (text_block.char_height + 3);
}

void CloseTextBlock() {
  text_block.open = 0;
  text_block.x0 = text_block.y0 = text_block.x1 = text_block.y1 = -1;
}

void DrawTextBlockLine(std::string_view text, int justify) {
  apply_line_state();
  DrawJustifiedLine(text_block.x0 + 4, text_block.next_y, text_block.width, justify,
                    text.empty() ? std::string_view(" ") : text);
  text_block.next_y += text_block.char_height + 3;
  reset_tool_state();
}

void DrawJustifiedLine(int x, int y, int width, int justify, std::string_view text) {
  // 1. Plain text unless there is slack to spread between at least two words.
  gfx::moveto(x, y);
  const std::string whole(text);
  const int words = count_words(whole.c_str());
  if (!justify || text.empty() || text[0] == ' ' || words < 2) {
    out(text);
    return;
  }
  // 2. Pieces run from one separating space to the next; each starts with its space.
  const int slack = width - gfx::textwidth(whole.c_str());
  size_t start = 0;
  size_t sep = separator_after_word(text, 0);
  if (words == 2) {
    // 3. Two words: all the slack goes into the one gap.
    out(text.substr(0, sep));
    gfx::moverel(slack + 1, 0);
    out(text.substr(sep));
    return;
  }
  // 4. More words: the running total of extra pixels never falls behind trunc(gap x i).
  const double gap = double(slack + 1) / (words - 1);
  int placed = 0;
  for (int i = 1; i <= words - 1; ++i) {
    out(text.substr(start, sep - start));
    const int l = placed + int(gap);
    const int m = int(gap * i);
    if (l < m) {
      gfx::moverel(m - placed, 0);
      placed = m;
    } else {
      gfx::moverel(int(gap), 0);
      placed = l;
    }
    start = sep;
    if (i < words - 1) sep = separator_after_word(text, sep);
  }
  out(text.substr(start));
}
