/*
 * Keeps the pixels a window covers and puts them back afterwards. background_prepare clips the
 * window to the screen, cuts it into horizontal slices and chooses store memory or a temporary
 * file; background_save then fills that storage, background_restore draws from it and
 * background_free drops it. The file route moves one slice at a time through api_clipbuf, so
 * clipbuf_create has to run before it. Temporary files are listed in g_temp, which the exit hook
 * and the signal handler read to delete them.
 */
#include "ui/background.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "util/utility.h"

namespace ui {

uint8_t* api_clipbuf = nullptr;

namespace {

// Windows nest only so deep; a file-backed window beyond this many saves nothing.
constexpr int k_temp_slots = 32;
constexpr int k_path_size = 4096;

// Every temporary file on disk, by full path, in plain arrays so that a signal handler can
// remove them without allocating.
struct TempFiles {
  char dir[k_path_size];  // the program's own folder, "" until made
  pid_t dir_owner;        // the process that made it: a forked child makes its own
  // An empty string marks a free slot.
  char paths[k_temp_slots][k_path_size];
  int exit_hooks_installed;
};

TempFiles g_temp;

constexpr int k_fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int k_ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The handling each signal had before install_exit_hooks, indexed by signal number, so that
// on_signal can hand the signal on.
struct sigaction g_previous[NSIG];

void remove_all_temp_files() {
  // A forked child inherits this table and the exit hook; without the owner check its exit would
  // delete the parent's files.
  if (!g_temp.dir[0] || g_temp.dir_owner != getpid()) return;
  for (char* path : g_temp.paths) {
    if (path[0]) unlink(path);
    path[0] = 0;
  }
  // rmdir removes only an empty folder, so the files have to go first. Clearing dir then turns a
  // repeated call into a no-op.
  rmdir(g_temp.dir);
  g_temp.dir[0] = 0;
}

bool is_fatal(int sig) {
  return std::find(std::begin(k_fatal_signals), std::end(k_fatal_signals), sig) !=
         std::end(k_fatal_signals);
}

// A fault always removes the files before it ends the program. A signal that a handler of its
// own already turns into an orderly end (the window backend's quit) is passed on, and the files
// go on the ordinary exit path.
void on_signal(int sig) {
  const struct sigaction& previous = g_previous[sig];
  const bool has_handler = previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN;
  if (is_fatal(sig) || !has_handler) remove_all_temp_files();
  if (has_handler) {
    // The signal is blocked while its handler runs, so the raised one stays pending and reaches
    // the reinstated handler once on_signal returns.
    sigaction(sig, &previous, nullptr);
    raise(sig);
    return;
  }
  if (previous.sa_handler == SIG_IGN) return;
  // With the default action back, the raised signal ends the program as that signal would have,
  // and the parent process sees the true cause.
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_exit_hooks() {
  // A second installation would store on_signal as its own predecessor, and it would then keep
  // raising the signal to itself.
  if (g_temp.exit_hooks_installed) return;
  g_temp.exit_hooks_installed = 1;
  std::atexit(remove_all_temp_files);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : k_fatal_signals) sigaction(sig, &action, &g_previous[sig]);
  for (int sig : k_ending_signals) sigaction(sig, &action, &g_previous[sig]);
}

// The folder for this process's temporary files; 0 when it cannot be made.
int ensure_temp_dir() {
  if (g_temp.dir[0] && g_temp.dir_owner == getpid()) return 1;
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  const std::string pattern = (base / "canvora-XXXXXX").string();
  if (pattern.size() >= k_path_size) return 0;
  char made[k_path_size];
  std::memcpy(made, pattern.c_str(), pattern.size() + 1);
  if (!mkdtemp(made)) return 0;
  std::memcpy(g_temp.dir, made, sizeof made);
  g_temp.dir_owner = getpid();
  // In a forked child these slots still hold the parent's paths, which must not be taken for files
  // in the new folder.
  for (char* path : g_temp.paths) path[0] = 0;
  install_exit_hooks();
  return 1;
}

// The registered path of name, or null.
char* find_temp(const char* name) {
  if (!g_temp.dir[0] || g_temp.dir_owner != getpid()) return nullptr;
  for (char* path : g_temp.paths) {
    const char* slash = std::strrchr(path, '/');
    if (path[0] && slash && std::strcmp(slash + 1, name) == 0) return path;
  }
  return nullptr;
}

// Notes a file about to be created; returns its full path, or null when there is no room.
const char* register_temp(const char* name) {
  if (!ensure_temp_dir()) return nullptr;
  // A name already registered gets its old slot again, so saving twice under one name uses one
  // slot.
  if (const char* known = find_temp(name)) return known;
  for (char* path : g_temp.paths) {
    if (path[0]) continue;
    const int n = std::snprintf(path, k_path_size, "%s/%s", g_temp.dir, name);
    // snprintf returns the length it needed, so n >= k_path_size means a truncated path; emptying
    // it leaves the slot free.
    if (n <= 0 || n >= k_path_size) {
      path[0] = 0;
      return nullptr;
    }
    return path;
  }
  return nullptr;
}

// Also clears temp_name, which is how background_save learns that save_to_file failed.
void delete_temp(Window& window) {
  if (char* path = find_temp(window.temp_name)) {
    std::remove(path);
    path[0] = 0;
  }
  window.temp_name[0] = 0;
}

void make_temp_name(Window& window) {
  std::snprintf(window.temp_name, sizeof window.temp_name, "%s", temp_name());
  // The flag stays set, so later saves and restores of this window take the file route too.
  window.style |= window_temp_file;
}

bool slice_empty(const Window& window, int i) {
  return window.slice_rows[i][1] < window.slice_rows[i][0];
}

void capture(const Window& window, int i, void* image) {
  gfx::getimage(window.slice_left, window.slice_rows[i][0], window.slice_right,
                window.slice_rows[i][1], image);
}

void free_images(Window& window) {
  for (uint8_t*& image : window.slice_images) {
    store_free(image);
    image = nullptr;
  }
}

void save_to_file(Window& window) {
  if (!api_clipbuf) {
    platform::msg_box(-1, "ERROR: Clip-Pane Buffer not created yet!");
    window.temp_name[0] = 0;
    return;
  }
  const char* path = register_temp(window.temp_name);
  FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (!file) {
    delete_temp(window);
    return;
  }
  for (int i = 0; i < k_window_slices; ++i) {
    if (slice_empty(window, i)) continue;
    capture(window, i, api_clipbuf);
    if (std::fwrite(api_clipbuf, window.slice_sizes[i], 1, file) != 1) {
      platform::msg_box(-1, "Error writing to temp file.  Count=%d", i);
      std::fclose(file);
      delete_temp(window);
      return;
    }
  }
  // Buffered data may reach the disk only at fclose, so a full disk can first show here.
  if (std::fclose(file) != 0) {
    platform::msg_box(-1, "Error writing to temp file.  Count=%d", k_window_slices);
    delete_temp(window);
  }
}

void restore_from_file(Window& window) {
  if (!window.temp_name[0]) return;
  const char* path = find_temp(window.temp_name);
  FILE* file = path && api_clipbuf ? std::fopen(path, "rb") : nullptr;
  for (int i = 0; file && i < k_window_slices; ++i) {
    if (slice_empty(window, i)) continue;
    // No offsets are stored: slices come back in the order and sizes save_to_file wrote them,
    // skipping the same empty ones.
    if (std::fread(api_clipbuf, window.slice_sizes[i], 1, file) != 1) {
      platform::msg_box(-1, "Error reading from temp-file: count=%d, actual=%d, eof=%d", i, 0,
                        std::feof(file) ? 32 : 0);
      break;
    }
    gfx::putimage(window.slice_left, window.slice_rows[i][0], api_clipbuf, gfx::COPY_PUT);
  }
  if (file) std::fclose(file);
  delete_temp(window);
}

}  // namespace

int clipbuf_create() {
  if (!api_clipbuf) api_clipbuf = static_cast<uint8_t*>(std::malloc(k_clipbuf_size));
  return api_clipbuf ? 1 : 0;
}

// Returns 0 only when a slice is too large; a failed allocation falls back to a file and still
// gives 1.
int background_prepare(Window& window) {
  free_images(window);
  window.temp_name[0] = 0;
  // Only the visible part is kept: a window at x = -5 with width 20 covers columns 0 to 14.
  const int left = std::max<int>(window.x, 0), top = std::max<int>(window.y, 0);
  const int right = std::min(window.x + window.width - 1, gfx::getmaxx());
  const int bottom = std::min(window.y + window.height - 1, gfx::getmaxy());
  window.slice_left = int16_t(left);
  window.slice_right = int16_t(right);
  const int rows = left <= right && top <= bottom ? bottom - top + 1 : 0;
  const int q = rows / k_window_slices;
  for (int i = 0; i < k_window_slices; ++i) {
    const int first = top + i * q;
    // The last slice takes the remainder. With 4 slices, 10 rows from row 20 would give q = 2 and
    // rows 20-21, 22-23, 24-25 and 26-29. With fewer rows than slices q is 0, and all but the last
    // are empty.
    const int last = i == k_window_slices - 1 ? top + rows - 1 : first + q - 1;
    window.slice_rows[i][0] = int16_t(first);
    window.slice_rows[i][1] = int16_t(last);
    const unsigned size = last < first ? 0 : gfx::imagesize(left, first, right, last);
    // Every slice must fit api_clipbuf, even for a window kept in memory, because a failed
    // allocation below sends it through that buffer.
    if (size == 0xFFFF || size > k_clipbuf_size) return 0;
    window.slice_sizes[i] = uint16_t(size);
  }
  if (rows == 0) return 1;
  if (window.style & window_temp_file) {
    make_temp_name(window);
    return 1;
  }
  for (int i = 0; i < k_window_slices; ++i) {
    if (slice_empty(window, i)) continue;
    window.slice_images[i] = static_cast<uint8_t*>(store_alloc(window.slice_sizes[i]));
    if (window.slice_images[i]) continue;
    // The background is held wholly in memory or wholly in the file, so one failed slice gives up
    // those already allocated.
    free_images(window);
    make_temp_name(window);
    return 1;
  }
  return 1;
}

void background_save(Window& window) {
  // A window drawn again over itself keeps the background it first covered.
  if ((window.style & window_no_background) || window.background_held) return;
  if (window.style & window_temp_file) {
    // The last slice is empty only when no row of the window is visible, so it answers for the
    // whole window.
    const bool on_screen = !slice_empty(window, k_window_slices - 1);
    if (on_screen && !window.temp_name[0]) make_temp_name(window);  // drawn again after a restore
    if (window.temp_name[0]) save_to_file(window);
    // A failed save leaves the name empty and the background not held, so background_restore will
    // draw nothing.
    window.background_held = window.temp_name[0] ? 1 : 0;
    return;
  }
  for (int i = 0; i < k_window_slices; ++i)
    if (window.slice_images[i]) capture(window, i, window.slice_images[i]);
  window.background_held = 1;
}

void background_restore(Window& window) {
  if ((window.style & window_no_background) || !window.background_held) return;
  // Lets the next background_save capture afresh. Memory slices stay allocated for that, while a
  // temporary file is deleted after its one restore.
  window.background_held = 0;
  if (window.style & window_temp_file) {
    restore_from_file(window);
    return;
  }
  for (int i = 0; i < k_window_slices; ++i) {
    if (window.slice_images[i])
      gfx::putimage(window.slice_left, window.slice_rows[i][0], window.slice_images[i],
                    gfx::COPY_PUT);
  }
}

void background_free(Window& window) {
  free_images(window);
  if (window.temp_name[0]) delete_temp(window);
}

// The source is read completely before anything is drawn, so the two areas may overlap. Whatever
// api_clipbuf held is overwritten.
int screen_copy(int x1, int y1, int x2, int y2, int to_x, int to_y) {
  const unsigned size = gfx::imagesize(x1, y1, x2, y2);
  if (size == 0xFFFF || size > k_screen_copy_limit) {
    platform::msg_box(-1, "Image area for api_clipbuf too large");
    return 0;
  }
  if (!api_clipbuf) {
    platform::msg_box(-1, "ERROR: Clip-Pane Buffer not created yet!");
    return 0;
  }
  gfx::getimage(x1, y1, x2, y2, api_clipbuf);
  gfx::putimage(to_x, to_y, api_clipbuf, gfx::COPY_PUT);
  return 1;
}

// A forked child gets an empty string until it makes its own folder.
const char* background_temp_dir() { return g_temp.dir_owner == getpid() ? g_temp.dir : ""; }

void background_remove_temp_files() { remove_all_temp_files(); }

}  // namespace ui
