/*
 * Reads interface bitmaps out of CANVORA.RES by name and keeps the blocks in the global
 * resource_images. A load opens the file, then for each id seeks to the directory offset, reads
 * exactly that entry's bytes, checks them against the image's own header and stores the block in
 * its slot. The image array owns the blocks; the toolbox, color_cell and pattern_cell tables only
 * borrow the same pointers and are filled once the start-up set is complete. Start-up and designer
 * images share the array but are loaded and freed separately.
 */
#include "images/resource.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/data_dir.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "scene/scene.h"
#include "scene/search_lists.h"

namespace ui {

// Starts with every pointer null, so the delete[] that precedes a first load does nothing.
ResourceImages resource_images{};

namespace {

constexpr char k_file_name[] = "CANVORA.RES";

// Every image is stored with a size, so a zero-sized entry cannot be asked for.
constexpr bool all_sizes_positive() {
  for (const ResourceEntry& entry : ResourceDirectory)
    if (entry.size == 0) return false;
  return true;
}
static_assert(all_sizes_positive());

// Joins two bytes, low byte first, whatever the host's byte order: 0x2C, 0x01 gives 44 + 256 =
// 300.
int word_at(const uint8_t* p) { return p[0] | p[1] << 8; }

// The header words are what putimage trusts: they must describe exactly the entry's bytes.
int header_fits_entry(const uint8_t* image, const char* path, const ResourceEntry& entry) {
  // The header stores the last column and row, so a stored 15 means 16 pixels, and imagesize gets
  // 15 back as its far corner.
  int w = resource_width(image), h = resource_height(image);
  if (gfx::imagesize(0, 0, w - 1, h - 1) == entry.size) return 1;
  platform::report_error(
      "%s is damaged: image \"%s\" is %u bytes, but its header gives %d x %d pixels\n", path,
      entry.name, unsigned(entry.size), w, h);
  return 0;
}

// Copies text into path (size bytes), cut to fit.
void keep_path(const char* text, char* path, size_t size) {
  if (size == 0) return;
  // strncpy adds no terminator when text fills the space, so the last byte is set separately.
  std::strncpy(path, text, size - 1);
  path[size - 1] = '\0';
}

}  // namespace

int resource_find(std::string_view name) {
  for (int i = 0; i < resource_count; ++i)
    if (name == ResourceDirectory[i].name) return i;
  return -1;
}

int resource_width(const uint8_t* image) { return word_at(image) + 1; }
int resource_height(const uint8_t* image) { return word_at(image + 2) + 1; }

uint8_t* resource_load(FILE* file, const char* path, const char* name, uint8_t** out) {
  int index = resource_find(name);
  if (index < 0) {
    platform::report_error("Resource \"%s\" not found\n", name);
    return nullptr;
  }
  const ResourceEntry& entry = ResourceDirectory[index];
  auto* block = new (std::nothrow) uint8_t[entry.size];
  if (!block) {
    platform::report_error("Insufficient Memory for resource \"%s\"!\n", name);
    return nullptr;
  }
  if (std::fseek(file, long(entry.offset), SEEK_SET) != 0) {
    platform::report_sys_error("Could not seek to resource \"%s\"!\n", name);
    delete[] block;
    return nullptr;
  }
  if (!platform::dos_read_exact(file, block, entry.size)) {
    platform::report_sys_error("Could not read resource \"%s\"!\n", name);
    delete[] block;
    return nullptr;
  }
  if (!header_fits_entry(block, path, entry)) {
    delete[] block;
    return nullptr;
  }
  // out is written only on success. The loaders here clear their slot first, so a failed load
  // leaves null there and not a freed block.
  if (out) *out = block;
  return block;
}

int resource_load_all_from(FILE* file, const char* path) {
  for (res::Id id : resource_startup_order) {
    uint8_t*& slot = resource_images.image[id];
    delete[] slot;  // a second load replaces the first
    slot = nullptr;
    if (!resource_load(file, path, ResourceDirectory[id].name, &slot)) {
      // Drops the blocks loaded earlier in this loop too, so a failure leaves no partial start-up
      // set.
      resource_free_all();
      return exit_bad_resource;
    }
  }
  // Copies pointers, not pixels, so it has to follow the loop above: toolbox[0] gets the block of
  // LINE, the first of toolbox_faces.
  for (int i = 0; i < 42; ++i) resource_images.toolbox[i] = resource_images.image[toolbox_faces[i]];
  for (int i = 0; i < 16; ++i)
    resource_images.color_cell[i] = resource_images.image[res::COL01 + i];
  for (int i = 0; i < 12; ++i)
    resource_images.pattern_cell[i] = resource_images.image[res::PAT01 + i];
  return 0;
}

FILE* resource_open_file(char* path, size_t size) {
  // path holds the bare name before the search starts, and keeps it when the current directory
  // supplies the file.
  keep_path(k_file_name, path, size);
  const LinkedList* search = &search_lists[dir_config];
  if (search->head) return open_regular_on_search_path(search, path, size, "rb");
  // Programs that never read the configuration (vgx) use its default list: the current
  // directory, then the directory of the data files.
  if (FILE* f = platform::dos_fopen_regular(k_file_name, "rb")) return f;
  std::string in_data_dir = platform::data_file_path(k_file_name);
  FILE* f = platform::host_fopen_regular(in_data_dir, "rb");
  if (f) keep_path(in_data_dir.c_str(), path, size);
  return f;
}

int resource_load_all() {
  char path[256];
  FILE* file = resource_open_file(path, sizeof path);
  if (!file) {
    platform::report_sys_error("Unable to open file CANVORA.RES to load resource images");
    return exit_no_resource_file;
  }
  // The host has one heap; the long-lived blocks need no placement of their own.
  int code = resource_load_all_from(file, path);
  std::fclose(file);
  return code;
}

void resource_free(res::Id id) {
  delete[] resource_images.image[id];
  resource_images.image[id] = nullptr;
}

void resource_free_all() {
  // The two ranges step around entries 76 to 96, the designer's images, which have their own free
  // function.
  for (int i = 0; i <= res::PULLMASK; ++i) resource_free(res::Id(i));
  for (int i = res::PIESLICE; i < resource_count; ++i) resource_free(res::Id(i));
  for (auto& p : resource_images.toolbox) p = nullptr;
  for (auto& p : resource_images.color_cell) p = nullptr;
  for (auto& p : resource_images.pattern_cell) p = nullptr;
}

int resource_load_designer() {
  const char* path = "canvora.res";
  FILE* file = platform::dos_fopen_regular(path, "rb");
  if (!file) return exit_no_resource_file;
  int code = 0;
  for (res::Id id : resource_designer_order) {
    resource_free(id);
    if (!resource_load(file, path, ResourceDirectory[id].name, &resource_images.image[id])) {
      // Covers all 21 slots, including those this loop has not reached; deleting a null pointer is
      // harmless.
      resource_free_designer();
      code = exit_bad_resource;
      break;
    }
  }
  std::fclose(file);
  return code;
}

void resource_free_designer() {
  for (res::Id id : resource_designer_order) resource_free(id);
}

}  // namespace ui
