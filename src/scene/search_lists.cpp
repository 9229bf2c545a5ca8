/*
 * Stores the per-kind directory lists and opens a data file from the first directory that yields
 * one.
 */
#include "scene/search_lists.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos_files.h"

LinkedList search_lists[directory_kind_count]{};

FILE* open_regular_on_search_path(const LinkedList* search, char* file_name, size_t size,
                                  const char* mode) {
  if (!search || !file_name) return nullptr;
  int refusal = 0;  // why a directory that holds the name did not open it, which says more
  for (const ListNode* node = search->head; node; node = node->next) {
    std::string path = static_cast<const char*>(node->payload) + std::string(file_name);
    // The 1 is the terminator: a 12-character path needs size 13 or more.
    if (path.size() + 1 > size) continue;
    if (FILE* file = platform::dos_fopen_regular(path, mode)) {
      std::memcpy(file_name, path.c_str(), path.size() + 1);
      return file;
    }
    if (!refusal && errno != ENOENT && errno != ENOTDIR) refusal = errno;
  }
  // Later directories may have overwritten errno, so the first refusal is put back.
  if (refusal) errno = refusal;
  return nullptr;
}
