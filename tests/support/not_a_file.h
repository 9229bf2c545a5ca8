#pragma once
// What can stand under a name where the program expects a data file, for tests that put one
// there: a FIFO (whose opening waits for a writer), a directory, or a link to a device.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

enum class NotAFile { fifo, directory, link_to_device };

inline constexpr NotAFile k_not_files[] = {NotAFile::fifo, NotAFile::directory,
                                           NotAFile::link_to_device};

// Makes kind at path; 1 when made. The device is /dev/zero, whose reading never ends.
inline int make_not_a_file(const std::string& path, NotAFile kind) {
  switch (kind) {
    case NotAFile::fifo:
      return mkfifo(path.c_str(), 0644) == 0;
    case NotAFile::directory:
      return std::filesystem::create_directory(path) ? 1 : 0;
    case NotAFile::link_to_device:
      return symlink("/dev/zero", path.c_str()) == 0;
  }
  return 0;
}

inline const char* not_a_file_name(NotAFile kind) {
  switch (kind) {
    case NotAFile::fifo:
      return "FIFO";
    case NotAFile::directory:
      return "directory";
    case NotAFile::link_to_device:
      return "link to a device";
  }
  return "";
}

}  // namespace test_support
