#pragma once
// The help compiler: reads the help sources in assets/help/ and builds CANVORA.HLP from them,
// refusing any screen the viewer could not show whole.
//
// Source format, one or more screens per file:
//   == 211: Line tool          a screen: topic number(s), a colon, the title
//   == 466, 470: X0            several topics showing the same screen
//   text lines                 drawn as written; "~text~214" links to topic 214, "~~" is a tilde
//   ---                        a line of its own: an etched rule across the screen
//   // remark                  left out
// Trailing empty lines of a screen are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int help_max_line_chars = 75;   // characters that fit between the frame edges
inline constexpr int help_max_title_chars = 70;  // characters that fit on the title bar
inline constexpr int help_max_lines = 33;        // text lines above the buttons
inline constexpr int help_max_links = 50;        // links the viewer records on one screen
inline constexpr int help_max_topic = 999;

// One screen as written in a source file.
struct HelpSource {
  std::vector<int> topics;
  std::string title;
  std::vector<std::string> lines;  // as they go into the file ("---" already made a rule)
  std::string where;               // "file:line" of the header, for messages
};

// Appends the screens of one source text to out. Returns 1, or 0 with "where: what" in error.
int help_read_source(std::string_view text, const std::string& file_name,
                     std::vector<HelpSource>& out, std::string& error);

// Builds message i of the file for every topic i that has a screen (others stay empty) and
// checks every screen. Returns 1, or 0 with one "topic N: what" line per fault in errors.
int help_build_messages(const std::vector<HelpSource>& screens, std::vector<std::string>& messages,
                        std::vector<std::string>& errors);

// The bytes of CANVORA.HLP holding messages 0 .. size - 1, each ending with a zero byte.
std::vector<uint8_t> help_file_image(const std::vector<std::string>& messages);

// The number of characters a help line shows (link targets and decorations take no room).
int help_line_width(std::string_view line);
