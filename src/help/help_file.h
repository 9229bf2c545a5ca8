#pragma once
// CANVORA.HLP: a numbered collection of help screens (messages) behind an index of offsets.
//
// Layout, all numbers little-endian:
//   offset 0       u16 N, the number of index entries
//   offset 2       N u32 file offsets; entry i is where message i starts, entry N - 1 is the end
//   index[i]       message i: its text bytes, ending with a zero byte
// The file holds N - 1 messages, numbered 0 to N - 2. Message 1 is the contents screen.
//
// A message's first line is its title; the lines after it are the screen's text, each ending at
// the next line feed or carriage return. Markup inside a line is read by help_parse_line.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int help_buffer_size = 2001;  // longest message, its zero byte included

// Topics the help module shows on its own.
inline constexpr int help_topic_contents = 1;
inline constexpr int help_topic_about = 7;
inline constexpr int help_topic_current_tool_base = 50;  // Current Help: 50 + the tool's id
inline constexpr int help_topic_no_screen = 327;     // "Can't view Help screen #%d!"
inline constexpr int help_topic_out_of_range = 653;  // "Help Message #%d out of range"
inline constexpr int help_topic_no_seek = 654;       // "Can't locate Help Message #%d"
inline constexpr int help_topic_no_read = 655;       // "Can't read Help Message #%d"

// The one help file, opened at start-up and kept open until shutdown.
struct HelpFile {
  std::FILE* file;
  int message_count;  // N - 1
  uint32_t* index;    // N offsets
  char* name;         // the path the file was opened under
  char* buffer;       // help_buffer_size bytes shared by every screen
  int current;        // number of the message in the buffer, -1 before the first load
};

// The record help_open made, or null before it or after help_close.
HelpFile* help_file();

// Opens the help file along the configuration search list and makes it the program's help file.
// Returns the record, or null after reporting why (the program then stops with exit code 20).
HelpFile* help_open(const char* name);

// Reads message topic into the shared buffer and returns it, or null after reporting
// (653 out of range, 654 cannot seek, 655 cannot read). Null without a help file.
const char* help_load_message(int topic);

// Closes the help file and frees the record, the index, the name and the buffer.
void help_close();

// One piece of a help line: plain text, a link, or a decoration (a box or a line).
struct HelpSpan {
  enum Kind { plain, topic_link, decoration } kind;
  std::string text;  // the characters drawn (text with "~~" made one tilde; the link text)
  int target;        // link: the topic it leads to, 0 closes the viewer
  int values[6];     // decoration: t s x1 y1 x2 y2
  bool closed;       // false for a span whose opening tilde has no closing one: the viewer
                     // draws such a link in black, yet still records it
};

// Splits one line into spans. "~~" is a literal tilde; "~text~digits" a link to the topic the
// digits give (0 without digits); "~t s x1 y1 x2 y2~" a decoration when the six integers pass
// its test. An unclosed tilde takes the rest of the line as a decoration when it is one, else
// as a link to topic 0; either span is marked not closed.
std::vector<HelpSpan> help_parse_line(std::string_view line);

// Splits a message into its title and lines: each line ends at the next line feed or carriage
// return, so a carriage return and line feed pair yields an empty line. The last line needs no
// terminator. Returns 0 when the message has no line end at all (it has no title then).
int help_split_message(std::string_view message, std::string& title,
                       std::vector<std::string_view>& lines);
