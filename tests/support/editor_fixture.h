#pragma once
// The editor's screen on the headless backend: the surface, input devices, drawing state,
// scene and overlays as start-up leaves them, with the built CANVORA.RES loaded, ready for
// input queued in-process.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "images/resource.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/toolkit_state.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/toolbox.h"
#include "scene/scene.h"
#include "shell/startup.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/menubar.h"

namespace test_support {

class EditorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless_install();
    platform::toolkit_state_reset();
    platform::mouse_reset();
    gfx::initgraph();
    ui::toolkit_drawing_reset();
    ui::clipbuf_create();
    reset_global_state();
    ui::menu_layout();
    ASSERT_EQ(ui::menubar_alloc(), 1);
    messages().clear();
    saved_output_ = platform::set_message_output({record_message, nullptr, nullptr});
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
    platform::set_message_output(saved_output_);
    ui::menubar_free();
    set_drawing_refresh(nullptr);
    set_redraw_overlays(nullptr);
    ui::resource_free_all();
    scene_clear();
  }
  // The message boxes shown, as topic and text.
  struct Message {
    int topic;
    std::string text;
  };
  static std::vector<Message>& messages() {
    static std::vector<Message> shown;
    return shown;
  }
  static void record_message(int topic, const char* text) { messages().push_back({topic, text}); }

  // The overlays as start-up draws them over the empty scene.
  void show_overlays() {
    RefreshStatusBar();
    ShowToolbox();
  }

 private:
  platform::MessageOutput saved_output_{};
};

}  // namespace test_support
