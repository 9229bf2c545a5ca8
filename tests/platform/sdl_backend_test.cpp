// The window backend on SDL's offscreen video driver: events pushed into SDL's queue must come
// out as the PC keys, pointer positions, buttons and close requests the program reads.

#include "platform/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"

namespace platform {
namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_EQ(sdl_install({2, 0, 0}, error), 1) << error;
    toolkit_state_reset();
    ASSERT_EQ(mouse_reset(), 1);
  }
  void TearDown() override { set_backend(nullptr); }

  static void push_key(SDL_Scancode code, uint16_t mod, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  static void push_button(uint8_t button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlBackendTest, KeysArriveAsPcKeysWithTheShiftState) {
  push_key(SDL_SCANCODE_A, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_F11, KMOD_NONE);  // full screen, not a key for the program
  push_key(SDL_SCANCODE_F10, KMOD_RSHIFT);
  push_key(SDL_SCANCODE_LSHIFT, KMOD_LCTRL);  // a modifier alone gives no key
  EXPECT_EQ(bios_key_read(), (30 << 8) | 'A');
  EXPECT_EQ(bios_key_read(), (93 << 8) | 0);
  EXPECT_EQ(bios_key_waiting(), 0);
  EXPECT_EQ(key_ctrl_down(), 1);
  push_key(SDL_SCANCODE_LCTRL, KMOD_NONE, false);
  EXPECT_EQ(key_shift_state() & 0x0F, 0);
}

// Alt down, X down, Alt up, all taken in one poll: the key still reads as typed with Alt.
TEST_F(SdlBackendTest, AQuickAltKeepsItsAltUntilTheKeyIsTaken) {
  push_key(SDL_SCANCODE_LALT, KMOD_LALT);
  push_key(SDL_SCANCODE_X, KMOD_LALT);
  push_key(SDL_SCANCODE_LALT, KMOD_NONE, false);
  ASSERT_EQ(bios_key_waiting(), 45 << 8);
  EXPECT_EQ(g_device.shift & 0x0F, 0);
  EXPECT_EQ(key_alt_down(), 1);
  EXPECT_EQ(bios_key_read(), 45 << 8);
  EXPECT_EQ(key_alt_down(), 1);
  EXPECT_EQ(bios_key_waiting(), 0);
  EXPECT_EQ(key_alt_down(), 0);
}

TEST_F(SdlBackendTest, PointerFollowsTheWindowInSurfacePixels) {
  // The window is twice the surface size, so window pixel (2x, 2y) is surface pixel (x, y).
  push_motion(201, 101);
  EXPECT_EQ(mouse_x(), 100);
  EXPECT_EQ(mouse_y(), 50);
  push_button(SDL_BUTTON_LEFT, true, 400, 300);
  EXPECT_EQ(mouse_left_down(), 1);
  EXPECT_EQ(mouse_x(), 200);
  push_button(SDL_BUTTON_RIGHT, true, 400, 300);
  int x, y;
  EXPECT_EQ(mouse_read(x, y), k_button_left | k_button_right);
  push_button(SDL_BUTTON_LEFT, false, 400, 300);
  EXPECT_EQ(mouse_read(x, y), k_button_right);
  mouse_set_limits(10, 10, 50, 40);
  push_motion(1279, 699);
  mouse_read(x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 40);
  mouse_move_to(20, 20);  // no pointer focus on this driver: only our pointer moves
  EXPECT_EQ(mouse_x(), 20);
}

TEST_F(SdlBackendTest, CloseRequestIsAnEvent) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(bios_key_waiting(), 0);
  EXPECT_EQ(close_requested(), 1);
  EXPECT_EQ(bios_key_read(), 0);  // a waiting read gives up instead of blocking
}

TEST_F(SdlBackendTest, TonesTakeTheirTime) {
  uint32_t start = time_now_ms();
  beep_error();
  EXPECT_GE(time_now_ms() - start, 150u);  // 75 ms of tone and 75 ms of silence at least
}

}  // namespace
}  // namespace platform
