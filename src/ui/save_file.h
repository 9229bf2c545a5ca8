#pragma once
// Saving a file the user named: the name checked, the question before an existing file is
// replaced, the bytes written through a temporary file that takes the old one's place only when
// complete, and the failure reported.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// Writes size bytes as the whole file at path (a DOS path); prefix names the temporary file.
// An empty or device name gives topic 634 "That is not a valid filename", a path that is no
// regular file topic 634 with the reason; an existing file is replaced only after Yes to
// "Overwrite file NAME?" (topic 386); a failed write (topic 306 "Error writing file NAME")
// leaves the old file whole and nothing beside it. 1 when written; 0 after a message or No.
int save_user_file(const std::string& path, std::string_view prefix, const void* bytes,
                   size_t size);

}  // namespace ui
