#pragma once
// A fresh editor world for replay tests: a cleared surface, an empty Scene, region table and
// clipboard, and the drawing state as after New Scene. Objects are appended with add_object.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "images/clipboard.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/text_window.h"
#include "scene/command_table.h"
#include "scene/scene.h"

namespace test_support {

// Messages shown while a test runs, instead of stderr.
inline std::vector<std::pair<int, std::string>>& shown_messages() {
  static std::vector<std::pair<int, std::string>> messages;
  return messages;
}

inline void reset_replay_world() {
  gfx::initgraph();
  scene_clear();
  ClearMouseRegions();
  DestroyClipboard();
  button_style = ButtonStyle{};
  button_style_defined = 0;
  show_fields = 0;
  show_borders = 0;
  renderer = RendererState{};
  CloseTextBlock();
  reset_drawing_state();
  restore_default_palette();
  shown_messages().clear();
  platform::set_message_output(
      {[](int topic, const char* text) { shown_messages().emplace_back(topic, text); }, nullptr,
       nullptr});
}

// Appends an object of kind with the values and text (null for none) to the Scene.
inline SceneObject* add_object(int kind, std::initializer_list<int> values,
                               const char* text = nullptr) {
  std::vector<int16_t> v;
  for (int value : values) v.push_back(int16_t(value));
  EXPECT_TRUE(scene_add_command(kind, int(v.size()), v.data(), text));
  return static_cast<SceneObject*>(Scene.tail->payload);
}

// Appends a "T" object: count -1, no values, the text.
inline SceneObject* add_text_object(const char* text) {
  EXPECT_TRUE(scene_add_text(kind_text, text, -1));
  return static_cast<SceneObject*>(Scene.tail->payload);
}

// Appends an object without values or text.
inline SceneObject* add_bare_object(int kind) {
  EXPECT_TRUE(scene_add_bare(kind));
  return static_cast<SceneObject*>(Scene.tail->payload);
}

inline unsigned pixel(int x, int y) { return gfx::getpixel(x, y); }

// Pixels of colour c inside the rectangle (inclusive).
inline int count_colour(int x0, int y0, int x1, int y1, unsigned c) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += gfx::getpixel(x, y) == c;
  return n;
}

// Pixels that are not 0 inside the rectangle.
inline int count_lit(int x0, int y0, int x1, int y1) {
  return (x1 - x0 + 1) * (y1 - y0 + 1) - count_colour(x0, y0, x1, y1, 0);
}

}  // namespace test_support
