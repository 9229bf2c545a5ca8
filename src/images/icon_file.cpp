/*
 * Loads icon files and draws them at the position a scene object gives. ReplayIcon drives the
 * sequence: open the file, check its length, read and pad the image, optionally copy it to the
 * clipboard, then draw it. A file that is nowhere to be found yields a drawn box, while a bad or
 * unreadable one yields a message with a detail text. Files and clipboard contents are untrusted
 * only up to icon_read, which makes the buffer match its header before putimage sees it.
 */
#include "images/icon_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "images/clipboard.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "util/utility.h"

namespace {

int header_word(const uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

// The copy is made before the old text is freed, so a failed allocation leaves the object with a
// valid name.
void replace_object_text(SceneObject& object, const std::string& text) {
  char* copy = static_cast<char*>(store_alloc(text.size() + 1));
  if (!copy) return;  // the old name still finds the file, it is only looked up again
  std::memcpy(copy, text.c_str(), text.size() + 1);
  store_free(object.text);
  object.text = copy;
}

FILE* icon_open(std::string& name, int* from_dirs) {
  *from_dirs = 0;
  if (FILE* f = platform::dos_fopen_regular(name, "rb")) return f;
  const std::string base = name_only(name);
  for (const ListNode* n = search_lists[dir_icons].head; n; n = n->next) {
    // The directory and the name are joined as they stand, so each list entry must already end in
    // its separator.
    std::string path = static_cast<const char*>(n->payload) + base;
    if (FILE* f = platform::dos_fopen_regular(path, "rb")) {
      name = path;
      *from_dirs = 1;
      return f;
    }
  }
  return nullptr;
}

long icon_file_length(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(f);
  // Back to the start, since icon_read reads from the current position.
  std::rewind(f);
  return length;
}

std::string icon_length_problem(const std::string& path, long length) {
  if (length < 0) return path + ": its length cannot be found";
  const std::string bytes = path + ": " + std::to_string(length) + " bytes, ";
  if (length < k_icon_min_length) return bytes + "too short for an image";
  return bytes + "more than an image of the whole screen holds, " +
         std::to_string(k_icon_max_length);
}

std::string icon_read_problem(const std::string& path, const std::vector<uint8_t>& image,
                              int error_number) {
  if (error_number != 0) return path + ": " + platform::dos_error_text(error_number);
  return path + ": its header claims a " + std::to_string(header_word(image.data()) + 1) + " x " +
         std::to_string(header_word(image.data() + 2) + 1) + " image, larger than the screen";
}

// Each row takes whole bytes in each of four planes. For 320 x 200 that is 6 + 4 * 200 * 40 =
// 32006 bytes; a width of 321 needs 41 bytes per row and plane.
long icon_image_size(const uint8_t* header) {
  const long w = header_word(header) + 1;
  const long h = header_word(header + 2) + 1;
  return 6 + 4 * h * ((w + 7) / 8);
}

int icon_read(FILE* f, long length, std::vector<uint8_t>& image) {
  image.assign(size_t(length), 0);
  if (!platform::dos_read_exact(f, image.data(), image.size())) return 0;
  if (length < 4) return 1;
  const long promised = icon_image_size(image.data());
  // A tiny file may claim 65536 x 65536 pixels: no screen image is that large, and padding it
  // would take gigabytes.
  if (promised > length && promised > k_icon_max_length) {
    // An errno of 0 tells icon_read_problem that the header is at fault and not the read.
    errno = 0;
    return 0;
  }
  // Example: a 100-byte file whose header says 16 x 16 promises 6 + 4 * 16 * 2 = 134 bytes, so 34
  // zero bytes are added. A longer file keeps its extra bytes.
  image.resize(size_t(std::max(length, promised)), 0);
  return 1;
}

void ReplayIcon(SceneObject& object) {
  const int16_t* v = object.values;
  std::string name = add_default_ext(object.text, ".ICN");
  if (is_device_name(name.c_str())) {
    platform::beep_short();
    return;
  }
  name = upper_case(name);
  int from_dirs = 0;
  FILE* f = icon_open(name, &from_dirs);
  if (!f) {
    DrawNotAvailable(v[0], v[1], "Icon", object.text);
    return;
  }
  if (from_dirs) replace_object_text(object, name);
  const long length = icon_file_length(f);
  if (length < k_icon_min_length || length > k_icon_max_length) {
    const std::string detail = icon_length_problem(name, length);
    platform::msg_box_detail(detail.c_str(), 305, "Image is not a correct Icon format");
    std::fclose(f);
    return;
  }
  std::vector<uint8_t> image;
  const int read_ok = icon_read(f, length, image);
  // Copied before fclose, which may change errno.
  const int read_error = errno;
  std::fclose(f);
  if (!read_ok) {
    const std::string detail = icon_read_problem(name, image, read_error);
    platform::msg_box_detail(detail.c_str(), 306, "Error reading file");
    return;
  }
  const uint8_t* source = image.data();
  if (v[3] == 1) {
    // The clipboard's block size is 16 bits: an image beyond that cannot be held.
    if (image.size() > 0xFFFF || !clipboard_reserve(uint32_t(image.size()))) {
      report_no_memory(length, "New Clip Buffer");
      return;
    }
    std::memcpy(clipboard.buffer, image.data(), image.size());
    source = clipboard.buffer;
  }
  gfx::putimage(v[0], v[1], source, v[2]);
}

void DrawNotAvailable(int x, int y, const char* kind, const char* name) {
  gfx::setcolor(12);
  gfx::setlinestyle(1, 0, 1);
  gfx::settextstyle(2, 0, 4);
  gfx::settextjustify(0, 2);
  const std::string t1 = std::string(kind) + " " + (name ? name : "");
  const char* t2 = "not available";
  const int w1 = gfx::textwidth(t1.c_str()), w2 = gfx::textwidth(t2);
  const int h1 = gfx::textheight(t1.c_str()), h2 = gfx::textheight(t2);
  // The wider text gets about 12 pixels on either side, and the other is centred in the same
  // width. With both texts 8 high they start at y + 6 and y + 19, and the frame ends at y + 35.
  const int w = std::max(w1, w2) + 25;
  gfx::rectangle(x, y, x + w - 1, y + h1 + h2 + 19);
  gfx::outtextxy(x + (w - w1) / 2, y + 6, t1.c_str());
  gfx::outtextxy(x + (w - w2) / 2, y + h1 + 11, t2);
  // The values come from drawing_state, not from what the graphics library held on entry.
  gfx::setcolor(drawing_state.colour);
  gfx::setlinestyle(0, 0, 1);
  gfx::settextstyle(drawing_state.font, 0, drawing_state.char_size);
}
