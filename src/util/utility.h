#pragma once
// Small routines for strings, file names, text files, dates and times, temporary names and
// plane geometry, shared by the whole program. None of them reports errors to the user.
// The in-place string routines accept a null pointer and then do nothing (returning null or 0).

#include <cstdint>
#include <string>
#include <string_view>

// --- Strings ---------------------------------------------------------------------------------

char* trim_right(char* text);      // removes trailing spaces
char* trim_left(char* text);       // removes leading spaces, moving the rest left
char* trim_both(char* text);       // trim_right, then trim_left
char* strip_line_end(char* text);  // removes a final CR or LF, then once more
int count_char(const char* text, char c);
char* replace_char(char* text, char c, char by);  // every c becomes by
// The first non-space character, or null when only spaces (or nothing) remain.
const char* skip_blanks(const char* text);
const char* skip_word(const char* text);  // the next space, or the end of the text
int count_words(const char* text);        // space-separated words
int leading_spaces(const char* text);
// Smallest number of leading spaces among lines[0..count) up to the first null line, ignoring
// empty lines: 0 as soon as a non-empty line starts without a space, 32767 when no line does.
int common_indent(int count, char* const* lines);
// Removes common_indent spaces from the start of every line (no more than a line has).
void remove_indent(int count, char* const* lines);
// Largest label length, "~" characters (hot-letter marks) not counted.
int widest_label(int count, const char* const* labels);
// table[i], or "<UNKNOWN>" when i is outside 0 .. count - 1.
const char* text_at(const char* const* table, int count, int i);
// printf-style formatting into one of four 80-character buffers used in turn.
const char* format_rotating(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- File names (DOS paths; see platform/dos_files.h) ----------------------------------------

// ext includes its dot (".VGX").
std::string add_default_ext(std::string_view path, std::string_view ext);
// A name without extension gets ext; a name without drive and directory gets dir in front.
std::string complete_path(std::string_view path, std::string_view dir, std::string_view ext);
std::string upper_case(std::string_view text);  // ASCII letters upper-cased
std::string name_only(std::string_view path);   // name and extension, no drive or directory
std::string dir_only(std::string_view path);    // drive and directory, no name or extension
int has_wildcards(std::string_view name);       // 1 when it holds "*" or "?"
int file_exists(std::string_view name);         // 1 for a regular file that opens for reading
// "TMP%05u.$$$" with a counter that starts at 0 and grows by one per call.
const char* temp_name();

// --- Text files ------------------------------------------------------------------------------

// Reads up to max_count lines of at most buffer_size - 1 characters from a text file; each
// loses its line end and trailing spaces and is stored as a malloc'd copy in lines. Returns
// the count, or 0 (nothing kept) when the file cannot be opened or read or a copy fails.
int read_lines(std::string_view path, int max_count, char** lines, char* buffer, int buffer_size);
void clear_pointers(int count, char** array);  // sets count pointers to null
void free_pointers(int count, char** array);   // frees the non-null ones and nulls them

// --- Dates and times (packed directory-entry values) -----------------------------------------

const char* date_text(uint16_t packed_date);  // "MM/DD/YY", own static buffer
const char* time_text(uint16_t packed_time);  // "HH:MM:SS", own static buffer

// --- Geometry --------------------------------------------------------------------------------

// Length of the line between the points, truncated.
int distance(int x1, int y1, int x2, int y2);
// Direction from the first point to the second in whole degrees 0-359, counter-clockwise from
// pointing right, with the screen's y axis pointing down.
int angle_of(int x1, int y1, int x2, int y2);
// x_aspect / y_aspect, the figures the graphics surface's getaspectratio gives (the caller
// asks the surface, so that these routines stay below it); 1 when y_aspect is 0.
double aspect_ratio(int x_aspect, int y_aspect);
