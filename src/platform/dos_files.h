#pragma once
// The disk operating system's file services as the program expects them, mapped to the host.
//
// Paths are DOS paths: "\" and "/" both separate components; "C:\..." (any drive letter) is the
// host's root, "C:NAME" is relative to the current directory. Every component is looked up
// without regard to case: an exact match wins, otherwise the first case-insensitive match in
// byte-wise sorted order. A component that does not exist keeps the spelling given, so a file
// created under a name that exists in another case replaces that file.
//
// Text mode (a mode without "b"): reading turns each CR LF pair into LF and ends the file at the
// first Ctrl-Z (26); writing turns each LF into CR LF. Text streams have no meaningful position:
// only rewinding is supported. Update modes ("r+", "w+", "a+") are always binary.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The four parts of a DOS path, each empty when absent. drive holds the letter and colon
// ("C:"), dir keeps its trailing separator ("\WORK\"), ext keeps its dot (".VGX").
struct DosPathParts {
  std::string drive;
  std::string dir;
  std::string name;
  std::string ext;
};

// Splits a path into drive, directory, name and extension (the extension starts at the last dot
// of the last component; a component of only dots has no extension).
DosPathParts dos_split(std::string_view path);

// Joins the parts again: drive + dir + name + ext.
std::string dos_merge(const DosPathParts& parts);

// The host path for a DOS path, with every existing component resolved as described above.
std::string dos_host_path(std::string_view dos_path);

// 1 when the path's base name (directory and extension dropped, upper-cased, cut to 8
// characters) names a character device: CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3, CLOCK$.
int dos_is_device(std::string_view path);

// Opens a file like fopen, in text mode unless mode holds "b". A device name is refused (null,
// errno dos_error_device_name) so that no host file of that name is ever made. Close with
// fclose.
FILE* dos_fopen(std::string_view dos_path, const char* mode);

// What a save will replace, found before anything is written. Every file the program saves
// goes the same way: dos_save_target, dos_create_temp beside it, write, fclose, and
// dos_replace when all of it was written (otherwise remove the temporary file), so the old
// file stays whole until the new one is complete. Renaming breaks hard links to the old file:
// its other names keep the old contents.
struct DosSaveTarget {
  std::string host;     // the host file to replace, symbolic links resolved
  std::string dir;      // host's directory: empty for the current one, else ending in "/"
  bool exists = false;  // host is an existing regular file
  uint32_t mode = 0;    // permission bits for the new file: the old file's, or new-file bits
  uint32_t uid = 0;     // the old file's owner and group, kept where the host allows it
  uint32_t gid = 0;
};

// 1 when dos_path may be saved to, with out filled in; 0 with the reason in why when it names
// something other than a regular file or a link to one, or a file this user may not write.
int dos_save_target(std::string_view dos_path, DosSaveTarget& out, std::string& why);

// The same for a host path (no DOS mapping): for files named on a host command line.
int host_save_target(const std::string& host_path, DosSaveTarget& out, std::string& why);

// Removes from target's directory what interrupted saves left there: files named prefix, a
// dot and six letters or digits (the names dos_create_temp gives) that are regular files, not
// links, owned by this user and last written more than stale_temp_seconds ago. Never touches
// a file of any other name or one a live save may still be writing. Returns the number removed.
int dos_remove_stale_temps(const DosSaveTarget& target, std::string_view prefix);
inline constexpr int stale_temp_seconds = 3600;

// From now on a write past the file-size limit fails as any write failure does (EFBIG) instead
// of ending the process. Everything that writes a file calls it first.
void dos_fail_writes_past_size_limit();

// Creates a file of a new name, prefix + "." + six random letters or digits, in target's
// directory, exclusively (an existing file or link of that name is never followed or
// replaced), with target's permissions (and owner and group where the host allows), and opens
// it for writing: text unless mode holds "b".
// First removes stale temporary files of the prefix there; from then on a write past the
// file-size limit fails as any write failure does instead of ending the process. Closing the
// stream forces its bytes onto the disk; a failed close is a failed write. Null with errno set
// on failure; host_path receives the host name of the file.
FILE* dos_create_temp(const DosSaveTarget& target, std::string_view prefix, const char* mode,
                      std::string& host_path);

// Puts the closed temporary file temp_host in target's place in one step. 1, or 0 with errno.
int dos_replace(const std::string& temp_host, const DosSaveTarget& target);

// A whole save in one call: dos_create_temp with prefix and mode, fill(file) to write the
// contents (1, or 0 with errno set), closing, then dos_replace; on any failure the temporary
// file is removed and the target left as it was. 1, or 0 with errno the failure's. For saves
// that report a failure with one message; those that tell each step apart go step by step.
int dos_save_file(const DosSaveTarget& target, std::string_view prefix, const char* mode,
                  const std::function<int(FILE*)>& fill);
// errno after dos_fopen_regular refused a name that is there but is neither a regular file nor
// a directory (a FIFO, socket or device node), and after dos_read_exact met the end of the file
// before the block was complete. The host has no codes of its own for these.
inline constexpr int dos_error_not_regular = 0x10001;
inline constexpr int dos_error_ends_early = 0x10002;
// errno after a DOS device name (dos_is_device) was refused as a file name.
inline constexpr int dos_error_device_name = 0x10003;

// The text of a system error number: the host's, or ours for the codes above.
const char* dos_error_text(int error_number);

// Opens an existing regular file (or a link to one) for reading, as dos_fopen does with mode
// "r" or "rb"; anything else is refused without waiting for it (null, errno EISDIR for a
// directory, dos_error_not_regular for the rest). Data files go through here so that a FIFO
// never blocks the program and a device is never read.
FILE* dos_fopen_regular(std::string_view dos_path, const char* mode);

// The same for a host path (no DOS mapping, no device names).
FILE* host_fopen_regular(const std::string& host_path, const char* mode);

// Opens a host path to add text to its end, made when missing, as fopen mode "a" does but
// without waiting: a FIFO that no one reads gives null (errno ENXIO) instead of a hang.
FILE* host_fopen_append(const std::string& host_path);

// Reads exactly size bytes. 1 when read; 0 with errno the failure's: the host's error, or
// dos_error_ends_early when the file ended first (so no earlier errno is ever reported).
int dos_read_exact(FILE* file, void* buffer, size_t size);

int dos_remove(std::string_view dos_path);                   // 1 when deleted
int dos_rename(std::string_view from, std::string_view to);  // 1 when renamed
int dos_mkdir(std::string_view dos_path);                    // 1 when created
int dos_file_exists(std::string_view dos_path);              // 1 for a regular file
int dos_dir_exists(std::string_view dos_path);               // 1 for a directory

// Attribute bit of a directory entry that is a directory.
inline constexpr uint8_t dos_attr_directory = 0x10;

// One entry of a directory listing: the host's name, size in bytes (capped at 4 GiB - 1),
// packed date (bits 9-15 year - 1980, 5-8 month, 0-4 day) and packed time (bits 11-15 hours,
// 5-10 minutes, 0-4 seconds / 2), in local time, and the attributes.
struct DosDirEntry {
  std::string name;
  uint32_t size;
  uint16_t date;
  uint16_t time;
  uint8_t attributes;
};

// Lists the entries of the directory part of pattern whose names match its name part ("*" and
// "?" in name and extension, case-insensitive; "*.*" matches every name). Directories are
// included only when include_dirs is set; "." and ".." never are. Sorted by name. Returns the
// number of entries, or -1 when the directory cannot be read.
int dos_find(std::string_view pattern, bool include_dirs, std::vector<DosDirEntry>& out);

// 1 when name matches a DOS wildcard pattern ("*.VGX", "TMP?????.$$$"), without regard to case.
int dos_wildcard_match(std::string_view pattern, std::string_view name);

// Packs a host time (seconds since the epoch) as a DOS date and time in local time; times
// before 1980 give 1 January 1980, 00:00:00.
uint16_t dos_pack_date(int64_t host_time);
uint16_t dos_pack_time(int64_t host_time);

// Free bytes on the disk that holds the path (its directory when it is a file); -1 when the
// path cannot be examined.
int64_t dos_free_space(std::string_view dos_path);

// Free memory in bytes: what the host reports available, or less when the process's address
// space or data limit leaves less.
int64_t dos_free_memory();

}  // namespace platform
