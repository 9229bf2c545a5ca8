#include "platform/sdl_backend.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/pc_keys.h"

namespace platform {

namespace {

constexpr uint32_t k_frame_interval_ms = 16;  // at most 60 frames a second
constexpr uint32_t k_idle_after_ms = 250;     // quiet this long, a poll waits for events
constexpr int k_idle_wait_ms = 15;            // the longest a poll waits
constexpr uint32_t k_idle_check_ms = 50;      // while idle, how often the picture is compared
constexpr int k_audio_rate = 44100;
constexpr int16_t k_tone_amplitude = 4000;
constexpr uint32_t k_audio_backlog_ms = 500;  // queued sound beyond this is dropped

// What the last presented frame was made of, to tell whether anything changed.
struct FrameKey {
  std::vector<uint8_t> page;
  uint32_t palette[16];
  int visual_page;
  int pointer_drawn, x, y, page_of_pointer;
  CursorShape cursor;
};

struct SdlState {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  SDL_Texture* scaled;  // the picture resampled to a size that is not a whole multiple
  int scaled_w, scaled_h;
  std::vector<uint32_t> resampled;  // scaled_w x scaled_h pixels for it
  SDL_AudioDeviceID audio;
  int audio_failed;
  int window_shown;  // the window is hidden until its first frame
  WindowOptions options;
  FrameKey shown;     // what the window shows
  FrameKey next;      // the frame being looked at, kept to reuse its buffer
  int force_present;  // the window needs drawing whatever the picture is
  uint32_t last_present;
  uint32_t last_check;  // when the picture was last compared with the one shown
  uint32_t last_activity;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> rgb;
};

SdlState g_sdl;

int bios_shift_from(SDL_Keymod mod) {
  int s = 0;
  if (mod & KMOD_RSHIFT) s |= 1;
  if (mod & KMOD_LSHIFT) s |= 2;
  if (mod & KMOD_CTRL) s |= 4;
  if (mod & KMOD_ALT) s |= 8;
  if (mod & KMOD_NUM) s |= k_shift_num_lock;
  if (mod & KMOD_CAPS) s |= k_shift_caps_lock;
  return s;
}

void current_rect(int dest[4]) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g_sdl.renderer, &w, &h);
  sdl_picture_rect(w, h, g_sdl.options.aspect, dest);
}

void sdl_pointer_moved();

void pointer_from_window(int wx, int wy) {
  int dest[4], sx, sy;
  current_rect(dest);
  sdl_window_to_surface(dest, wx, wy, sx, sy);
  device_set_pointer(sx, sy);
  // Limits narrower than the screen hold the system pointer too, so that moving back moves
  // our pointer at once, as with a mouse of its own. Off the picture it may leave the window.
  bool on_picture = sx >= 0 && sx < k_frame_width && sy >= 0 && sy < k_frame_height;
  if (on_picture && (sx != g_device.x || sy != g_device.y)) sdl_pointer_moved();
}

void toggle_fullscreen() {
  uint32_t flags = SDL_GetWindowFlags(g_sdl.window);
  bool full = flags & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(g_sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  g_sdl.force_present = 1;
}

void key_down(const SDL_KeyboardEvent& key) {
  int shift = bios_shift_from(SDL_Keymod(key.keysym.mod)) | (g_device.shift & k_shift_insert);
  if (key.keysym.scancode == SDL_SCANCODE_F11 && !(shift & 0x0F)) {
    if (!key.repeat) toggle_fullscreen();
    return;
  }
  if (key.keysym.scancode == SDL_SCANCODE_INSERT && !key.repeat) shift ^= k_shift_insert;
  g_device.shift = shift;
  int scan = 0, ch = 0;
  if (pc_key_for(key.keysym.scancode, shift, scan, ch)) device_push_key(scan, ch);
}

int button_bit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
  }
  return 0;
}

void handle(const SDL_Event& e) {
  g_sdl.last_activity = SDL_GetTicks();
  switch (e.type) {
    case SDL_QUIT:
      g_device.close_requested = 1;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) g_device.close_requested = 1;
      g_sdl.force_present = 1;
      break;
    case SDL_KEYDOWN:
      key_down(e.key);
      break;
    case SDL_KEYUP:
      g_device.shift =
          bios_shift_from(SDL_Keymod(e.key.keysym.mod)) | (g_device.shift & k_shift_insert);
      break;
    case SDL_MOUSEMOTION:
      pointer_from_window(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      pointer_from_window(e.button.x, e.button.y);
      if (g_device.mouse_installed) g_device.buttons |= button_bit(e.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      pointer_from_window(e.button.x, e.button.y);
      g_device.buttons &= ~button_bit(e.button.button);
      break;
  }
}

// Reads what the window would show now into key, all but the page pixels; 1 when it
// differs from what is shown.
int frame_changed(FrameKey& key, const uint8_t*& page) {
  key.visual_page = gfx::getvisualpage();
  page = gfx::page_pixels(key.visual_page);
  gfx::palettetype pal;
  gfx::getpalette(&pal);
  for (int i = 0; i < 16; ++i) key.palette[i] = gfx::ega_rgb(pal.colors[i] & 63);
  key.pointer_drawn = driver_pointer_visible();
  key.x = g_device.x;
  key.y = g_device.y;
  key.page_of_pointer = g_device.cursor_page;
  key.cursor = g_device.cursor;
  const FrameKey& old = g_sdl.shown;
  if (old.page.empty()) return 1;
  if (key.visual_page != old.visual_page || key.pointer_drawn != old.pointer_drawn) return 1;
  if (std::memcmp(key.palette, old.palette, sizeof key.palette) != 0) return 1;
  if (key.pointer_drawn &&
      (key.x != old.x || key.y != old.y || key.page_of_pointer != old.page_of_pointer ||
       std::memcmp(&key.cursor, &old.cursor, sizeof key.cursor) != 0))
    return 1;
  return std::memcmp(page, old.page.data(), old.page.size()) != 0;
}

// Copies the picture into dest. Whole multiples of 640 x 350 are copied pixel for pixel; other
// sizes (the 4:3 shape, small windows) are resampled by area here, so that every row keeps one
// weight, and a width of whole multiples is left to the renderer to repeat.
void copy_picture(const SDL_Rect& dest) {
  bool whole_w = dest.w % k_frame_width == 0, whole_h = dest.h % k_frame_height == 0;
  if (whole_w && whole_h) {
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, &dest);
    return;
  }
  int w = whole_w ? k_frame_width : dest.w, h = whole_h ? k_frame_height : dest.h;
  if (g_sdl.scaled_w != w || g_sdl.scaled_h != h) {
    if (g_sdl.scaled) SDL_DestroyTexture(g_sdl.scaled);
    g_sdl.scaled_w = w;
    g_sdl.scaled_h = h;
    g_sdl.scaled = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
    g_sdl.resampled.resize(size_t(w) * h);
  }
  if (!g_sdl.scaled) {
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, &dest);
    return;
  }
  frame_resample(g_sdl.rgb.data(), k_frame_width, k_frame_height, g_sdl.resampled.data(), w, h);
  SDL_UpdateTexture(g_sdl.scaled, nullptr, g_sdl.resampled.data(), w * 4);
  SDL_RenderCopy(g_sdl.renderer, g_sdl.scaled, nullptr, &dest);
}

void draw(const FrameKey& key) {
  // The window appears with its first picture, so a program that fails before drawing
  // anything never flashes an empty one.
  if (!g_sdl.window_shown) {
    SDL_ShowWindow(g_sdl.window);
    g_sdl.window_shown = 1;
  }
  std::memcpy(g_sdl.indices.data(), key.page.data(), g_sdl.indices.size());
  frame_draw_pointer(g_sdl.indices.data(), g_device, key.visual_page);
  frame_to_rgb(g_sdl.indices.data(), key.palette, g_sdl.rgb.data());
  SDL_UpdateTexture(g_sdl.texture, nullptr, g_sdl.rgb.data(), k_frame_width * 4);
  int dest[4];
  current_rect(dest);
  SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_sdl.renderer);
  copy_picture(SDL_Rect{dest[0], dest[1], dest[2], dest[3]});
  SDL_RenderPresent(g_sdl.renderer);
}

int is_idle() { return SDL_GetTicks() - g_sdl.last_activity >= k_idle_after_ms; }

// Presents the picture when it changed and the last frame is at least a frame interval old.
// While idle the picture is looked at less often. Returns the milliseconds until a frame may
// be presented (0 when one may be presented now).
uint32_t present_if_due() {
  uint32_t now = SDL_GetTicks();
  uint32_t since = now - g_sdl.last_present;
  if (since < k_frame_interval_ms) return k_frame_interval_ms - since;
  if (!g_sdl.force_present && is_idle() && now - g_sdl.last_check < k_idle_check_ms) return 0;
  g_sdl.last_check = now;
  FrameKey& key = g_sdl.next;
  const uint8_t* page = nullptr;
  if (frame_changed(key, page) || g_sdl.force_present) {
    key.page.assign(page, page + k_frame_width * k_frame_height);
    draw(key);
    std::swap(g_sdl.shown, g_sdl.next);
    g_sdl.force_present = 0;
    g_sdl.last_present = now;
    g_sdl.last_activity = now;
  }
  return 0;
}

int drain_events() {
  int n = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    handle(e);
    ++n;
  }
  return n;
}

void sdl_pump(int) {
  if (!is_idle()) {
    drain_events();
    present_if_due();
    return;
  }
  // Nothing has happened for a while: wait for an event instead of spinning.
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, k_idle_wait_ms)) {
    handle(e);
    drain_events();
  }
  present_if_due();
}

void sdl_wait(int ms) {
  uint32_t end = SDL_GetTicks() + uint32_t(ms);
  for (;;) {
    drain_events();
    uint32_t until_frame = present_if_due();
    uint32_t now = SDL_GetTicks();
    if (int32_t(end - now) <= 0) return;
    uint32_t slice = end - now;
    if (until_frame > 0) slice = std::min(slice, until_frame);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::max<uint32_t>(slice, 1)))) handle(e);
  }
}

int open_audio() {
  if (g_sdl.audio) return 1;
  if (g_sdl.audio_failed) return 0;
  g_sdl.audio_failed = 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = k_audio_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  g_sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_sdl.audio) return 0;
  g_sdl.audio_failed = 0;
  SDL_PauseAudioDevice(g_sdl.audio, 0);
  return 1;
}

void sdl_tone(int hz, int ms) {
  if (hz > 0 && ms > 0 && open_audio()) {
    uint32_t backlog = SDL_GetQueuedAudioSize(g_sdl.audio) / 2 * 1000 / k_audio_rate;
    if (backlog > k_audio_backlog_ms) SDL_ClearQueuedAudio(g_sdl.audio);
    std::vector<int16_t> samples(size_t(k_audio_rate) * size_t(ms) / 1000);
    double half_period = double(k_audio_rate) / (2.0 * hz);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = (int64_t(double(i) / half_period) % 2) ? -k_tone_amplitude : k_tone_amplitude;
    SDL_QueueAudio(g_sdl.audio, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
  }
  sdl_wait(ms);
}

uint32_t sdl_now() { return SDL_GetTicks(); }

void sdl_pointer_moved() {
  if (SDL_GetMouseFocus() != g_sdl.window) return;
  int dest[4];
  current_rect(dest);
  // Aim at the middle of the surface pixel, so that the motion this causes maps back to it.
  int wx = dest[0] + (2 * g_device.x + 1) * dest[2] / (2 * k_frame_width);
  int wy = dest[1] + (2 * g_device.y + 1) * dest[3] / (2 * k_frame_height);
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(g_sdl.renderer, &out_w, &out_h);
  SDL_GetWindowSize(g_sdl.window, &win_w, &win_h);
  if (out_w > 0 && out_h > 0)
    SDL_WarpMouseInWindow(g_sdl.window, wx * win_w / out_w, wy * win_h / out_h);
}

int sdl_input_ended() { return 0; }

void sdl_shutdown() {
  if (g_sdl.audio) SDL_CloseAudioDevice(g_sdl.audio);
  if (g_sdl.scaled) SDL_DestroyTexture(g_sdl.scaled);
  if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
  if (g_sdl.renderer) SDL_DestroyRenderer(g_sdl.renderer);
  if (g_sdl.window) SDL_DestroyWindow(g_sdl.window);
  SDL_Quit();
  g_sdl = SdlState{};
}

// The largest whole scale whose window fits comfortably on the desktop, at least 1.
int fitting_scale(int aspect) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
  int shape_h = aspect ? 480 : k_frame_height;
  int scale = std::min(mode.w * 9 / 10 / k_frame_width, mode.h * 8 / 10 / shape_h);
  return std::clamp(scale, 1, 8);
}

constexpr Backend k_sdl = {"sdl",   sdl_pump,          sdl_wait,        sdl_tone,
                           sdl_now, sdl_pointer_moved, sdl_input_ended, sdl_shutdown};

// What the video drivers and the libraries under them print on stderr while SDL tries them one
// by one (the Wayland library complains about XDG_RUNTIME_DIR even where X is meant): kept for
// the failure message instead of reaching the user as noise.
std::string g_driver_talk;

// Runs SDL's video initialisation with stderr caught in a temporary file.
int init_video_quietly() {
  std::fflush(stderr);
  FILE* caught = std::tmpfile();
  int saved = caught ? ::dup(STDERR_FILENO) : -1;
  if (saved < 0 || ::dup2(::fileno(caught), STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (caught) std::fclose(caught);
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  int result = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  g_driver_talk.clear();
  std::rewind(caught);
  char line[256];
  while (std::fgets(line, sizeof line, caught)) {
    std::string_view text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) continue;
    if (!g_driver_talk.empty()) g_driver_talk += "; ";
    g_driver_talk += text;
  }
  std::fclose(caught);
  return result;
}

bool is_set(const char* value) { return value && *value; }

// Why SDL found no display to open a window on. DISPLAY is named as missing only when it is.
std::string no_display_reason() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!is_set(x) && !is_set(wayland)) return "no display (DISPLAY is not set)";
  std::string reason;
  if (is_set(x)) reason = std::string("the X display \"") + x + "\" (DISPLAY) cannot be opened";
  if (is_set(wayland)) {
    if (!reason.empty()) reason += "; ";
    reason += std::string("the Wayland display \"") + wayland + "\" cannot be used";
    if (!g_driver_talk.empty()) reason += " (" + g_driver_talk + ")";
  }
  return reason;
}

// Without a display SDL falls back to its invisible drivers; a window nobody can see or close
// would wait for ever, so those count only when asked for by name (as the tests do).
int has_real_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return 0;
  std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return 1;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return wanted && name == wanted;
}

}  // namespace

void sdl_picture_rect(int window_w, int window_h, int aspect, int dest[4]) {
  int shape_h = aspect ? 480 : k_frame_height;
  int scale = std::min(window_w / k_frame_width, window_h / shape_h);
  int w, h;
  if (scale >= 1) {
    w = k_frame_width * scale;
    h = shape_h * scale;
  } else {
    // Smaller than the picture: the largest rectangle of its shape.
    w = std::min(window_w, window_h * k_frame_width / shape_h);
    h = w * shape_h / k_frame_width;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  dest[0] = (window_w - w) / 2;
  dest[1] = (window_h - h) / 2;
  dest[2] = w;
  dest[3] = h;
}

void sdl_window_to_surface(const int dest[4], int wx, int wy, int& sx, int& sy) {
  int dx = wx - dest[0], dy = wy - dest[1];
  sx = int(std::floor(double(dx) * k_frame_width / dest[2]));
  sy = int(std::floor(double(dy) * k_frame_height / dest[3]));
}

int sdl_install(const WindowOptions& options, std::string& error) {
  set_backend(nullptr);  // closes a window opened before
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window shows one small page scaled by whole steps, which the software renderer draws
  // at once; an OpenGL context costs a tenth of a second to start where no GPU does the work.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (init_video_quietly() != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    if (!g_driver_talk.empty()) error += " (" + g_driver_talk + ")";
    return 0;
  }
  if (!has_real_display()) {
    sdl_shutdown();
    error = "cannot open a window: " + no_display_reason();
    return 0;
  }
  g_sdl = SdlState{};
  g_sdl.options = options;
  int scale = options.scale > 0 ? std::clamp(options.scale, 1, 8) : fitting_scale(options.aspect);
  int h = (options.aspect ? 480 : k_frame_height) * scale;
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  g_sdl.window = SDL_CreateWindow("Canvora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  k_frame_width * scale, h, flags);
  if (g_sdl.window) g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (g_sdl.window && !g_sdl.renderer) g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, 0);
  if (g_sdl.renderer)
    g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, k_frame_width, k_frame_height);
  if (!g_sdl.texture) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    sdl_shutdown();
    return 0;
  }
  SDL_SetWindowMinimumSize(g_sdl.window, k_frame_width / 2, k_frame_height / 2);
  SDL_ShowCursor(SDL_DISABLE);
  g_sdl.indices.resize(size_t(k_frame_width) * k_frame_height);
  g_sdl.rgb.resize(size_t(k_frame_width) * k_frame_height);
  g_sdl.force_present = 1;
  g_sdl.last_present = SDL_GetTicks() - k_frame_interval_ms;
  g_sdl.last_activity = SDL_GetTicks();
  set_backend(&k_sdl);
  return 1;
}

}  // namespace platform
