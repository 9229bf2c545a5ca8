// The SDL2 library is opened when the window backend first calls it, not when a program starts.
// Mapping SDL and the sixty libraries it depends on at start-up would cost vgx more time than
// rendering a whole screen, and only the window backend needs them. Each SDL function the
// program uses is defined here and forwards to the library's own; when the library cannot be
// opened, initialisation fails with a message and every other call does nothing.

#include <SDL.h>
#include <dlfcn.h>

namespace {

void* sdl_library() {
  static void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The library's definition of the function named name, of the same type as ours; null without
// the library.
template <typename F>
F library_function(F, const char* name) {
  void* handle = sdl_library();
  return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

// What a missing function returns: zero, null, SDL_FALSE, or nothing.
template <typename T>
T nothing() {
  return T();
}

}  // namespace

// Defines name (returning type, with the parameters and the argument list that passes them) as
// a call of the library's name, or as returning type's zero value when it is missing.
#define SDL_FORWARD(type, name, params, args)                \
  extern "C" type name params {                              \
    static const auto real = library_function(&name, #name); \
    if (!real) return nothing<type>();                       \
    return real args;                                        \
  }

// clang-format off
SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(void, SDL_Quit, (void), ())
SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_FORWARD(Uint32, SDL_GetTicks, (void), ())
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event* event), (event))
SDL_FORWARD(int, SDL_PushEvent, (SDL_Event* event), (event))
SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event* event, int timeout), (event, timeout))
SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_ShowWindow, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window))
SDL_FORWARD(void, SDL_SetWindowMinimumSize, (SDL_Window* window, int min_w, int min_h), (window, min_w, min_h))
SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window* window, Uint32 flags), (window, flags))
SDL_FORWARD(int, SDL_GetDesktopDisplayMode, (int display_index, SDL_DisplayMode* mode), (display_index, mode))
SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (void), ())
SDL_FORWARD(void, SDL_WarpMouseInWindow, (SDL_Window* window, int x, int y), (window, x, y))
SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))
SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags))
SDL_FORWARD(void, SDL_DestroyRenderer, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer* renderer, int* w, int* h), (renderer, w, h))
SDL_FORWARD(int, SDL_SetRenderTarget, (SDL_Renderer* renderer, SDL_Texture* texture), (renderer, texture))
SDL_FORWARD(int, SDL_SetRenderDrawColor, (SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(int, SDL_RenderCopy, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect), (renderer, texture, srcrect, dstrect))
SDL_FORWARD(void, SDL_RenderPresent, (SDL_Renderer* renderer), (renderer))
SDL_FORWARD(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer* renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
SDL_FORWARD(void, SDL_DestroyTexture, (SDL_Texture* texture), (texture))
SDL_FORWARD(int, SDL_UpdateTexture, (SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch), (texture, rect, pixels, pitch))
SDL_FORWARD(int, SDL_SetTextureScaleMode, (SDL_Texture* texture, SDL_ScaleMode mode), (texture, mode))
SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice, (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes), (device, iscapture, desired, obtained, allowed_changes))
SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_FORWARD(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len))
SDL_FORWARD(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev))
SDL_FORWARD(void, SDL_ClearQueuedAudio, (SDL_AudioDeviceID dev), (dev))
// clang-format on

// Initialising reports failure without the library, so GetError must then say why.
extern "C" const char* SDL_GetError(void) {
  static const auto real = library_function(&SDL_GetError, "SDL_GetError");
  return real ? real() : "the SDL2 library (libSDL2-2.0.so.0) could not be loaded";
}
