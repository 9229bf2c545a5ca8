/*
 * Resets the editor's global state, replays the loaded Scene and writes the visual page as a PNG.
 * The steps share globals, so the reset must precede loading: it empties the Scene that the
 * display replays.
 */
#include "apps/vgx/render_file.h"

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/text_window.h"
#include "scene/scene.h"

void reset_editor_state() {
  gfx::initgraph();
  scene_clear();
  reset_drawing_state();
  restore_default_palette();
  DestroyClipboard();
  ClearMouseRegions();
  button_style = ButtonStyle{};
  button_style_defined = 0;
  CloseTextBlock();
  // This clears show_invisible_points too, so show_first_display has to set it after the reset.
  renderer = RendererState{};
}

void show_first_display(const RenderOptions& options) {
  show_fields = options.fields;
  show_borders = options.borders;
  renderer.show_invisible_points = options.points;
  if (Scene.count > 0) ReplayScene(0);
  if (show_borders) DrawTextWindowFrame();
}

int write_visual_page(const char* path, const RenderOptions& options, std::string& why) {
  const int page = gfx::getvisualpage();
  // Scale 2 gives 1280 x 700 here, but 1280 x 960 with aspect set.
  if (!options.aspect) return platform::png_write_page_indexed(path, page, options.scale, why);
  // A monitor shows the 640 x 350 picture on a 4:3 screen: 350 rows stretch to 480.
  return platform::png_write_page_scaled(path, page, 640 * options.scale, 480 * options.scale, why);
}
