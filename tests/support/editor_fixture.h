#pragma once
// The editor's screen on the headless backend: the surface, input devices, drawing state,
// scene and overlays as start-up leaves them, with the built CANVORA.RES loaded, ready for
// input queued in-process.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/mouse.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "scene/scene.h"

namespace test_support {

class EditorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless_install();
    platform::toolkit_state_reset();
    platform::mouse_reset();
    gfx::initgraph();
    scene_clear();
    reset_drawing_state();
    overlays_reset();
    const std::string path = (std::filesystem::path(CANVORA_DATA_DIR) / "CANVORA.RES").string();
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    const int loaded = ui::resource_load_all_from(f, path.c_str());
    std::fclose(f);
    ASSERT_EQ(loaded, 0);
    set_drawing_refresh(RefreshStatusBar);
    set_redraw_overlays(overlays_after_redraw);
  }
  void TearDown() override {
    set_drawing_refresh(nullptr);
    set_redraw_overlays(nullptr);
    ui::resource_free_all();
    scene_clear();
  }
  // The overlays as start-up draws them over the empty scene.
  void show_overlays() {
    RefreshStatusBar();
    ShowToolbox();
  }
};

}  // namespace test_support
