#pragma once
// Recovery after a crash. While the scene is modified, the editor keeps a copy of it as a
// script in the recovery file of the working folder: it looks every 30 s of editing (the
// backend's clock, so virtual time under vgx play) and writes when the scene changed since the
// last write, and it writes once more when ended by SIGTERM, SIGINT or SIGHUP. Each write
// replaces the file in one step (a temporary file beside it, then a rename), so the file always
// holds one whole write. At the next start in that folder the editor offers to load it.
//
// The signal handlers only note the signal; the write happens at the next poll of the input
// devices (every wait for input polls), outside the handler, with the ordinary file routines,
// and the editor then ends with code 128 + the signal's number through its one exit path.
//
// A run owns the file unless it found one it could not read or the user put the question off:
// such a file is never written over or removed by that run. An owned file is removed after a
// successful save, by New Scene and loading with erase (which discard the scene), and by Exit.

#include <cstdint>

inline constexpr const char* recovery_file_name = "CANVORA.REC";
inline constexpr const char* recovery_temp_prefix = "CANVORA$.REC";
inline constexpr uint32_t recovery_interval_ms = 30000;

// Help topics of the start-up question and the messages.
inline constexpr int topic_recovery_question = 862;
inline constexpr int topic_recovery_unreadable = 863;
inline constexpr int topic_recovery_not_written = 864;

// Outside an editor run (between recovery_start and recovery_stop) nothing here touches a file.

// Start of a run: installs the signal handlers (keeping the ones they replace) and the check
// that ends the editor after a signal, and starts the 30 s clock.
void recovery_start();

// End of a run: puts the replaced signal handlers back and removes the check.
void recovery_stop();

// At start-up, after the file named on the command line was read: when the working folder
// holds a recovery file, asks whether to load it. LOAD replaces the scene with it, nameless and
// modified; DISCARD removes the file; Escape keeps it for a later start. A file that cannot be
// read, or whose bytes give no object, is reported and kept.
void offer_recovery();

// Once per pass of the main loop: writes the scene when 30 s have passed since the last look,
// the scene is modified and it changed since the last write or that write's file is gone. A
// failed write is reported once.
void recovery_tick();

// Writes the scene to the recovery file now (in an editor run that owns it). 1 when written.
int recovery_write();

// Removes the recovery file when this run owns it: the scene it protected is saved or given up.
void recovery_discard();
