#pragma once
// What the picker tests share: the toolkit with the resource images loaded, queued input for
// the headless backend, and a help hook that lets a test look at the screen while a modal
// picker is up (F1 is queued where the picture is wanted).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "images/resource.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "scene/scene.h"
#include "toolkit_fixture.h"
#include "ui/help_hook.h"

namespace picker_test {

inline std::function<void(int)> g_on_help;

inline void help_seen(int topic) {
  if (g_on_help) g_on_help(topic);
}

// A fresh toolkit with the images of the built CANVORA.RES and the help hook above.
inline void fresh_pickers() {
  toolkit_test::fresh_toolkit();
  static bool loaded = false;
  if (!loaded) {
    const std::string path = std::string(CANVORA_DATA_DIR) + "/CANVORA.RES";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(ui::resource_load_all_from(f, path.c_str()), 0);
    std::fclose(f);
    loaded = true;
  }
  g_on_help = nullptr;
  ui::set_help_hook(help_seen);
}

inline void key(int scan, int ch = 0) { platform::headless_key(scan, ch, 5); }
inline void escape() { key(platform::k_scan_escape, platform::k_char_escape); }
inline void enter() { key(platform::k_scan_enter, 13); }
inline void help() { key(platform::k_scan_f1); }
// Clicks come a while after the one before, so that a window's opening animation (during which
// the devices keep running) has ended.
constexpr int k_settle_ms = 300;
inline void click(int x, int y) {
  platform::headless_move(x, y, k_settle_ms);
  platform::headless_buttons(platform::k_button_left, 5);
  platform::headless_buttons(0, 5);
}

// A list of count rows "row 0", "row 1", ... whose payloads point into texts.
struct Rows {
  std::vector<std::string> texts;
  LinkedList items{};
  explicit Rows(int count) {
    texts.reserve(size_t(count));
    for (int i = 0; i < count; i++) {
      texts.push_back("row " + std::to_string(i));
      list_append(&items, texts.back().data());
    }
  }
  ~Rows() { list_clear(&items, 0); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  // The row whose text is payload, -1 for none.
  int index_of(const void* payload) const {
    for (size_t i = 0; i < texts.size(); i++)
      if (payload == texts[i].data()) return int(i);
    return -1;
  }
};

// Beeps of beep_short heard since install.
inline int short_beeps() {
  int n = 0;
  for (const platform::ToneRecord& t : platform::headless_tones()) n += t.hz == 1000 && t.ms == 25;
  return n;
}

}  // namespace picker_test
