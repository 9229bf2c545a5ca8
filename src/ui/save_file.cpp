/*
 * Saves a block of bytes under a name the user gave, going through checks that each end with a
 * message and 0. The name and target are settled before the overwrite question, so the user is not
 * asked about a file that could not be saved anyway.
 */
#include "ui/save_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "script/writer.h"
#include "ui/message_box.h"
#include "util/utility.h"

namespace ui {

namespace {

constexpr int k_topic_bad_name = 634;
constexpr int k_topic_overwrite = 386;
constexpr int k_topic_write_error = 306;
constexpr int k_no = 1;  // default button of ask_yes_no

}  // namespace

int save_user_file(const std::string& path, std::string_view prefix, const void* bytes,
                   size_t size) {
  const std::string shown = upper_case(name_only(path));
  if (shown.empty() || is_device_name(path.c_str())) {
    platform::msg_box(k_topic_bad_name, "That is not a valid filename");
    return 0;
  }
  platform::DosSaveTarget target;
  std::string why;
  if (!platform::dos_save_target(path, target, why)) {
    platform::msg_box(k_topic_bad_name, "Cannot save to %s: %s", shown.c_str(), why.c_str());
    return 0;
  }
  // The question appears only for an existing file, and any answer but 1 counts as No.
  if (target.exists &&
      ask_yes_no(75, 50, overwrite_question(path.c_str()).c_str(), k_no, k_topic_overwrite) != 1)
    return 0;
  // A short write counts as failure; a size of 0 succeeds and gives an empty file.
  const auto write_bytes = [&](FILE* file) { return std::fwrite(bytes, 1, size, file) == size; };
  if (platform::dos_save_file(target, prefix, "wb", write_bytes)) return 1;
  platform::msg_box_detail(platform::dos_error_text(errno), k_topic_write_error,
                           "Error writing file %s", shown.c_str());
  return 0;
}

}  // namespace ui
