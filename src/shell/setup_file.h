#pragma once
// CANVORA.CNF: the user's preferences between runs, one 128-byte SetupRecord stored as is. It
// is read at start-up (along the configuration search list), written once when no file is
// found, and written by "Save Setup" (always to the current directory).

#include "script/output_options.h"
#include "ui/draw.h"

inline constexpr const char* setup_file_name = "CANVORA.CNF";

// Message topics of the setup file.
inline constexpr int topic_setup_saved = 182;     // "Setup Information Saved"
inline constexpr int topic_setup_no_open = 183;   // "Unable to open file \"%s\" for output"
inline constexpr int topic_setup_no_write = 184;  // "Error writing to file \"%s\""
inline constexpr int topic_setup_no_read = 185;   // "Error reading from file \"%s\""

// Bezier segments: the range the record may hold, the value a new file gets and the value a
// file outside the range is read as.
inline constexpr int bezier_segments_min = 10;
inline constexpr int bezier_segments_max = 1200;
inline constexpr int bezier_segments_new = 50;
inline constexpr int bezier_segments_fallback = 100;

// Copies the live switches into the record and writes it as CANVORA.CNF in the current
// directory, replacing an old file only once the new one is complete. 1, or 0 after a message
// (183 cannot be created, also for a name that is no regular file; 184 the write failed).
int save_setup();

// Reads CANVORA.CNF along the configuration search list and applies it; with none found writes
// a new one from the current state (save_setup's result is returned). A file that is there but
// cannot be read, or is shorter than the record, gives 185 and 0 and is left as it is; a file
// longer than the record is read for its first 128 bytes. 1 when a file was read.
int load_setup();

// Copies the record's switches and the wrapper's width into the live flags and their menu check
// marks; Bezier segments outside 10-1200 become 100.
void apply_setup();

// The "Save Setup" menu item: save_setup, then 182 "Setup Information Saved" on success.
void save_setup_command();
