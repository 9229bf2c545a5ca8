#pragma once
// A seeded writer of long random editor sessions as vgx play scripts. The events are random but
// each is one a user could give where it lands: keys of the three dispatch stages, menu picks
// dragged from a title to an item, toolbox clicks, drags and clicks in the drawing area, and
// the answers the opened questions and dialogs take. Exit and Save & Exit are left to the end:
// every script closes what may still be open, saves the scene under k_final_save, writes the
// scene the editor then holds to k_held_scene (vgx play's scene line) and leaves with Exit.

#include <cstdint>
#include <string>

namespace session {

// The scene the last save writes, in the work folder, and the held scene's dump beside it.
inline constexpr const char* k_final_save = "VGX/ENDSAVE.VGX";
inline constexpr const char* k_held_scene = "held.txt";
// Every name the sessions type into a file selector starts with this, so that the files a
// run saves on purpose are told from any other.
inline constexpr const char* k_typed_name_prefix = "RS";

struct SessionScript {
  std::string text;  // the script, one event a line
  int events = 0;    // lines that are events (comments not counted)
};

// The script of seed with about events events (never fewer).
SessionScript random_session(uint32_t seed, int events);

}  // namespace session
