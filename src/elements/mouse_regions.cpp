/*
 * Keeps the table of clickable rectangles, which replayed objects fill and empty. A replayed
 * region gets its own command copy, enters the table and is then outlined in XOR; the kill step
 * draws the same outlines again to erase them, and only then frees the entries.
 */
#include "elements/mouse_regions.h"

#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "render/drawing_state.h"
#include "scene/scene.h"

MouseRegionTable mouse_regions;
int show_fields = 1;

void ClearMouseRegions() {
  for (int i = 0; i < mouse_regions.count; ++i) {
    std::free(mouse_regions.entries[i].command);
    mouse_regions.entries[i] = MouseRegion{};
  }
  mouse_regions.count = 0;
}

int mouse_region_add(const MouseRegion& entry) {
  if (mouse_regions.count >= k_max_mouse_regions) {
    std::free(entry.command);
    return -1;
  }
  mouse_regions.entries[mouse_regions.count] = entry;
  return mouse_regions.count++;
}

char* copy_region_command(const char* text) {
  // Null text is copied as an empty string, so a null result can only mean that the allocation
  // failed.
  const char* src = text ? text : "";
  const size_t n = std::strlen(src) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, src, n);
  return copy;
}

void draw_region_outline(int x0, int y0, int x1, int y1) {
  gfx::setwritemode(1);
  gfx::setcolor(14);
  gfx::setlinestyle(1, 0, 1);
  gfx::rectangle(x0, y0, x1, y1);
  gfx::setlinestyle(0, 0, 1);
  gfx::setwritemode(0);
}

void ReplayRegion(const SceneObject& object) {
  const int16_t* v = object.values;
  MouseRegion entry{};
  entry.command = copy_region_command(object.text);
  if (!entry.command) return;
  entry.x0 = v[1];
  entry.y0 = v[2];
  entry.x1 = v[3];
  entry.y1 = v[4];
  entry.invert = v[5];
  entry.reset = v[6];
  // A full table has already freed the command copy here, so freeing it again would be a double
  // free.
  if (mouse_region_add(entry) < 0) return;
  if (show_fields) {
    draw_region_outline(v[1], v[2], v[3], v[4]);
    gfx::setcolor(drawing_state.colour);
  }
}

void ReplayKillFields() {
  if (show_fields) {
    for (int i = 0; i < mouse_regions.count; ++i) {
      const MouseRegion& r = mouse_regions.entries[i];
      draw_region_outline(r.x0, r.y0, r.x1, r.y1);
    }
    gfx::setcolor(drawing_state.colour);
  }
  // Emptying comes last because the loop above needs the stored coordinates to erase the outlines.
  ClearMouseRegions();
}
