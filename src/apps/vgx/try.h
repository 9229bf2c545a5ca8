#pragma once
// vgx try: a screen used as a graphical terminal's user uses it. The pointer over a mouse region
// or button outlines it and names its host command in a line at the bottom edge; a click on it
// or the button's hot key sends the command (it is shown and logged, as escape_controls shows
// it); text variable queries ask their questions as the terminal does. Escape or a close
// request ends it. Keys: Escape, and every key with a character as a hot key.

#include <string>

namespace vgx {

// Takes one line of what the terminal would send or store ("sent: COMMAND", "query: COMMAND",
// "variable NAME: VALUE"), already made safe and in UTF-8.
using TryLog = void (*)(const std::string& line);

// Loads path as vgx view does (CANVORA.DIR of the current directory), shows it as a terminal
// draws it (no outlines, no frame) and lets the user try it on the current backend until
// Escape or a close request. exit_ok, or exit_usage after a message on stderr.
int try_file(const std::string& path, TryLog log);

// What a try that ended inside an input call leaves: the message boxes are taken out again.
void release_try_run();

}  // namespace vgx
