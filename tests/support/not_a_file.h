#pragma once
// What can stand under a name where the program expects a data file, for tests that put one
// there: a FIFO (whose opening waits for a writer), a directory, a link to a device, or a device
// node of its own (only root can make one; tests pass over it elsewhere).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

enum class NotAFile { fifo, directory, link_to_device, device_node };

inline constexpr NotAFile k_not_files[] = {NotAFile::fifo, NotAFile::directory,
                                           NotAFile::link_to_device, NotAFile::device_node};

// Makes kind at path; 1 when made. The device is that of /dev/zero, whose reading never ends.
inline int make_not_a_file(const std::string& path, NotAFile kind) {
  switch (kind) {
    case NotAFile::fifo:
      return mkfifo(path.c_str(), 0644) == 0;
    case NotAFile::directory:
      return std::filesystem::create_directory(path) ? 1 : 0;
    case NotAFile::link_to_device:
      return symlink("/dev/zero", path.c_str()) == 0;
    case NotAFile::device_node:
      return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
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
    case NotAFile::device_node:
      return "device node";
  }
  return "";
}

// Makes kind at path for a test: 1 when made, 0 for a device node this user cannot make.
// Anything else that cannot be made fails the test.
inline int make_not_a_file_or_pass(const std::string& path, NotAFile kind) {
  if (make_not_a_file(path, kind)) return 1;
  EXPECT_EQ(kind, NotAFile::device_node) << "could not make a " << not_a_file_name(kind);
  return 0;
}

}  // namespace test_support
