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
  renderer = RendererState{};
}

void apply_followed_state(const FollowedState& f) {
  DrawingState& d = drawing_state;
  EmittedState& e = emitted_state;
  if (f.set & follow_color) d.colour = int16_t(e.colour = f.color);
  if (f.set & follow_font) {
    d.font = int16_t(e.font = f.font);
    d.char_size = int16_t(e.char_size = f.char_size);
  }
  if (f.set & follow_write_mode) d.write_mode = int16_t(e.write_mode = f.write_mode);
  if (f.set & follow_fill) {
    d.fill_style = int16_t(e.fill_style = f.fill_style);
    d.fill_colour = int16_t(e.fill_colour = f.fill_color);
  }
  if (f.set & follow_user_pattern)
    for (int i = 0; i < 8; ++i) d.user_pattern[i] = uint8_t(e.user_pattern[i] = f.user_pattern[i]);
  if (f.set & follow_line_style) {
    d.line_style = int16_t(e.line_style = f.line_style);
    d.line_pattern = uint16_t(f.line_pattern);
    e.line_pattern = d.line_pattern;
    d.thickness = int16_t(e.thickness = f.thickness);
  }
  if (f.set & follow_palette)
    for (int i = 0; i < 16; ++i) {
      d.palette_copy[i] = f.palette[i];
      gfx::setpalette(i, f.palette[i]);
    }
  if (f.set & follow_fill_toggle) d.fill_toggle = f.fill_toggle;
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
  if (!options.aspect) return platform::png_write_page_indexed(path, page, options.scale, why);
  // A monitor shows the 640 x 350 picture on a 4:3 screen: 350 rows stretch to 480.
  return platform::png_write_page_scaled(path, page, 640 * options.scale, 480 * options.scale, why);
}
