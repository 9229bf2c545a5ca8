#include "shell/recovery.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "script/reader.h"
#include "script/writer.h"
#include "shell/leave.h"
#include "shell/scene_files.h"
#include "ui/message_box.h"

namespace {

constexpr int k_signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int k_signal_exit_base = 128;
constexpr int k_scan_l = 38, k_scan_d = 32;

struct Recovery {
  bool running;           // between recovery_start and recovery_stop: an editor run
  bool hands_off;         // the file is one this run could not read or was told to keep
  bool holds_scene;       // the file holds a write of this run, or the drawing it loaded
  uint64_t written;       // the fingerprint of the scene the file holds
  uint32_t last_look_ms;  // when recovery_tick last looked at the scene
  bool failure_reported;  // a failed periodic write was reported in this run
};

Recovery g_recovery{};
struct sigaction g_replaced[std::size(k_signals)];
bool g_handlers_installed = false;

// Written by the handler, read by the poll: the handler does nothing else.
volatile std::sig_atomic_t g_end_signal = 0;

void note_signal(int sig) { g_end_signal = sig; }

bool may_write() { return g_recovery.running && !g_recovery.hands_off; }

int write_scene(FILE* file) { return write_objects(&Scene, file); }

// One whole write of the scene to the file; 0 with the reason in why.
int write_file(std::string& why) {
  platform::DosSaveTarget target;
  if (!platform::dos_save_target(recovery_file_name, target, why)) return 0;
  if (!platform::dos_save_file(target, recovery_temp_prefix, "w", write_scene)) {
    why = platform::dos_error_text(errno);
    return 0;
  }
  g_recovery.holds_scene = true;
  g_recovery.written = scene_fingerprint(&Scene);
  return 1;
}

// Run after every poll: once a signal was noted, the modified scene is written and the editor
// ends. Nothing of this may wait for input, so no message is shown.
void end_after_signal() {
  const int sig = g_end_signal;
  if (sig == 0) return;
  g_end_signal = 0;
  platform::set_pump_hook(nullptr);
  if (scene_modified) recovery_write();
  end_program_now(k_signal_exit_base + sig);
}

void report_unreadable(const char* why) {
  g_recovery.hands_off = true;
  platform::msg_box(topic_recovery_unreadable,
                    "Cannot read the recovery file %s: %s.  It is kept as it is.",
                    recovery_file_name, why);
}

// LOAD: the recovered drawing becomes the scene, without a name and modified. A read that
// fails leaves an empty scene and the file as it is.
void load_recovered(FILE* file) {
  scene_clear();
  forget_scene_names();
  reader.follow = FollowedState{};
  const bool has_bytes = std::fgetc(file) != EOF;
  std::rewind(file);
  const int read = read_script(file, recovery_file_name);
  // A file of some bytes that gives no object is not a drawing this editor wrote.
  const bool no_drawing = read == read_done && Scene.count == 0 && has_bytes;
  if (read != read_done || no_drawing) {
    scene_clear();
    scene_modified = 0;
    report_unreadable(no_drawing          ? "it holds no drawing"
                      : read == read_error ? "a read failed"
                                           : "not enough memory");
    return;
  }
  apply_followed_state(reader.follow);
  scene_modified = 1;
  g_recovery.holds_scene = true;
  g_recovery.written = scene_fingerprint(&Scene);
}

}  // namespace

void recovery_start() {
  g_recovery = Recovery{};
  g_recovery.running = true;
  g_recovery.last_look_ms = platform::time_now_ms();
  g_end_signal = 0;
  // Without SA_RESTART a wait in a slow call (a key at the text console) ends at the signal,
  // so that the next poll sees it; file writes are not interrupted.
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(k_signals); ++i)
    sigaction(k_signals[i], &action, &g_replaced[i]);
  g_handlers_installed = true;
  platform::set_pump_hook(end_after_signal);
}

void recovery_stop() {
  g_recovery.running = false;
  platform::set_pump_hook(nullptr);
  if (!g_handlers_installed) return;
  for (size_t i = 0; i < std::size(k_signals); ++i)
    sigaction(k_signals[i], &g_replaced[i], nullptr);
  g_handlers_installed = false;
}

void offer_recovery() {
  if (!g_recovery.running) return;
  FILE* file = platform::dos_fopen_regular(recovery_file_name, "rb");
  if (!file) {
    if (errno != ENOENT) report_unreadable(platform::dos_error_text(errno));
    return;
  }
  const int choice =
      ui::ask_choice(75, 75, "Load the drawing recovered from the last session?", "~L~OAD",
                     "~D~ISCARD", k_scan_l, k_scan_d, 0, topic_recovery_question);
  if (choice == 0) {
    load_recovered(file);
    return;
  }
  std::fclose(file);
  if (choice == 1) {
    platform::dos_remove(recovery_file_name);
  } else {
    g_recovery.hands_off = true;
  }
}

void recovery_tick() {
  const uint32_t now = platform::time_now_ms();
  if (now - g_recovery.last_look_ms < recovery_interval_ms) return;
  g_recovery.last_look_ms = now;
  if (!scene_modified || !may_write()) return;
  // A file removed from outside (another editor's DISCARD) no longer protects the scene.
  if (g_recovery.holds_scene && scene_fingerprint(&Scene) == g_recovery.written &&
      platform::dos_file_exists(recovery_file_name))
    return;
  std::string why;
  if (write_file(why) || g_recovery.failure_reported) return;
  g_recovery.failure_reported = true;
  platform::msg_box(topic_recovery_not_written, "Cannot write the recovery file %s: %s",
                    recovery_file_name, why.c_str());
}

int recovery_write() {
  if (!may_write()) return 0;
  std::string why;
  return write_file(why);
}

void recovery_discard() {
  if (!g_recovery.running || !g_recovery.holds_scene) return;
  platform::dos_remove(recovery_file_name);
  g_recovery.holds_scene = false;
}
