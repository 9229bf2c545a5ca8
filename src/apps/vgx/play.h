#pragma once
// vgx play: the editor driven by a script of input events on a backend of its own, with
// virtual time. One event a line:
//   key KEY         [shift+][ctrl+][alt+] a printable character or a key name (F1-F12, Enter,
//                   Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn,
//                   Ins, Del); a capital or a shifted symbol is typed with Shift
//   type TEXT       each character of the rest of the line as a key
//   move X Y | press [left|right] | release [left|right] | click X Y [left|right]
//   drag X0 Y0 X1 Y1 [left|right]   press, moves of at most 8 pixels, release
//   wait MS         virtual time passes with no input
//   hold MODS       shift, ctrl, alt joined by "+" (or none) stay down for the pointer and
//                   button events of the lines after it
//   shot NAME.png   the visual page, without the pointer, as a palette PNG
//   regions         the MouseRegionTable into the log, an entry a line
//   scene NAME.txt  the scene the editor holds, one object a line as `vgx list --values` prints
// Blank lines and lines starting with "#" are skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace vgx {

// One input event, as given to the editor. A script line may give several (type, click, drag).
struct PlayEvent {
  enum Kind { key, move, buttons, wait, shot, regions, scene } kind;
  int a, b, c;        // key: scan, character, shift bits; move: x, y; buttons: bits; wait: ms;
                      // c of move and buttons: the shift bits held
  std::string name;   // shot, scene: the file name
  int line;           // the script line it comes from, from 1
  std::string text;   // that line as written
  bool last_of_line;  // the line is taken once this event is
};

// Reads a script into events. Returns 1, or 0 with "FILE:LINE: why" (or "FILE: why") in error.
int read_play_script(const std::string& path, std::vector<PlayEvent>& out, std::string& error);

}  // namespace vgx
