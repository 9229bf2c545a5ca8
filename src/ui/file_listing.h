#pragma once
// The file selector's directory listing: one row text per file, read through the DOS file
// services, and the rules for the names the user types into the selector's fields.
//
// Names on this host: a file whose name is a DOS name (at most 8 characters, a dot and at most
// 3, of the characters DOS allows, no device name) and whose capitalised spelling leads back to
// it is listed in capitals, as DOS lists it, and chosen under that spelling. Any other host
// file (a long name, a space or another character DOS forbids, a second spelling of a name
// that differs only in case) is a host-only name: it is listed in its own spelling with its
// case kept, characters outside printable ASCII shown as "?", and a name longer than the
// column cut to 11 characters followed by "»". Picking such a row gives the file's exact host
// name, so it opens that file and no other, and a save never lands on a shortened or
// capitalised spelling of it.

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/scene.h"

namespace ui {

// One row of the listing: " %-12.12s %8ld   %8.8s  %8.8s" with the shown name, the size, the
// date as month/day/year modulo 100 and the time as hours:minutes:seconds.
std::string file_row_text(std::string_view shown_name, uint32_t size, uint16_t date,
                          uint16_t time);

// 1 when name is a DOS name: 1-8 characters, optionally a dot and 1-3 more, of letters, digits
// and ! # $ % & ' ( ) - @ ^ _ ` { } ~, and not a device name.
int dos_plain_name(std::string_view name);

// How a host-only name is shown in the listing's 12-character column.
std::string host_only_shown_name(std::string_view host_name);

// The search specification for a directory and a pattern: the directory with a backslash
// added when missing (none for an empty directory, which is the current one) and the
// pattern's name and extension ("*.*" for an empty pattern).
std::string file_search_spec(std::string_view dir, std::string_view pattern);

// Reads the normal files matching spec into out (which must be empty), one row per file in
// ascending text order. Each payload is a block of the store holding the row text and, after
// its terminating NUL, the file's host name (file_row_host_name); free them with
// file_listing_free. The pointer shows the watch meanwhile. Returns 1, 0 after
// report_no_memory ("Filename", "Filename Node" or "Directory"; out is then empty), or -1 when
// the directory cannot be read (out empty, nothing reported).
int file_listing_read(std::string_view spec, LinkedList& out);

// Frees the rows of a listing and empties it.
void file_listing_free(LinkedList& listing);

// The host name stored after a row's text, and whether the row shows a host-only name.
const char* file_row_host_name(const char* row_text);
int file_row_is_host_only(const char* row_text);

// 1 when the text holds a DOS wildcard ("*" or "?").
int has_wildcards(std::string_view text);

// A plain typed name completed for the selector: the path's drive and directory put in front
// when the name has neither, the pattern's extension added when the name has none and that
// extension holds no wildcard.
std::string complete_file_name(std::string_view name, std::string_view path,
                               std::string_view pattern);

// Leading and trailing blanks (spaces and tabs) removed.
std::string trim_blanks(std::string_view text);

// The directory as a prefix of a file name: a backslash added when missing, none when empty.
std::string dir_prefix(std::string_view dir);

}  // namespace ui
