#pragma once
// SetupRecord: the 128-byte record of CANVORA.CNF, stored as is (little-endian words). It is
// also the live storage of the scene output options, the Bezier smoothness and other settings
// while the program runs. "Inverted" fields hold 0 when their option is on, so that a zeroed
// record turns the option on.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct SetupRecord {
  uint16_t file_width;             // 0: copy of the wrapper's width (0 none), made when saving
  uint16_t zooming_windows;        // 2: copy, 1 windows zoom open and closed
  uint16_t status_bar;             // 4: copy, 1 status bar shown
  uint16_t show_fields;            // 6: copy, 1 region outlines shown
  uint16_t toolbox;                // 8: copy, 1 toolbox shown
  uint16_t show_borders;           // 10: copy, 1 window borders shown
  uint16_t bezier_segments;        // 12: segments per Bezier curve, 10-1200
  uint16_t no_wrap;                // 14: 1 word wrap off
  uint16_t reserved_16;            // 16: written as 0
  uint16_t one_per_line;           // 18: 1 one command per line
  uint16_t leading_line_end;       // 20: 1 a line end before the first line
  uint16_t no_kill_fields;         // 22: inverted kill fields ("1K" at the head)
  uint16_t reset_windows;          // 24: 1 "*" at the head
  int32_t max_size;                // 26: largest file in bytes; 0 or less none
  uint16_t show_invisible_points;  // 30: 1 markers for invisible points
  uint16_t no_auto_optimize;       // 32: inverted auto-optimize before saving
  uint16_t form_feed;              // 34: 1 a form feed starts the file ("Add CLS")
  uint16_t no_text_window;         // 36: 1 the attribute emitter adds no "w"
  uint8_t reserved[90];            // 38: kept as read
};
#pragma pack(pop)
static_assert(sizeof(SetupRecord) == 128);
static_assert(offsetof(SetupRecord, max_size) == 26);
static_assert(offsetof(SetupRecord, no_text_window) == 36);
static_assert(offsetof(SetupRecord, reserved) == 38);

// The program's one setup record; zero (every inverted option on) until a setup file is read.
extern SetupRecord setup;

inline bool word_wrap_on(const SetupRecord& s) { return s.no_wrap == 0; }
inline bool kill_fields_on(const SetupRecord& s) { return s.no_kill_fields == 0; }
inline bool auto_optimize_on(const SetupRecord& s) { return s.no_auto_optimize == 0; }
inline void set_kill_fields(SetupRecord& s, bool on) { s.no_kill_fields = on ? 0 : 1; }
inline void set_auto_optimize(SetupRecord& s, bool on) { s.no_auto_optimize = on ? 0 : 1; }
inline void set_word_wrap(SetupRecord& s, bool on) { s.no_wrap = on ? 0 : 1; }
