/*
 * Reads images out of one resource file into heap blocks, using ResourceDirectory to turn a name
 * into an offset and size. The table resource_images owns the blocks by id; its toolbox, colour
 * and pattern arrays merely point into that set. A failed load is reported, then handed to the
 * exit hook, and the code after each hook call still cleans up in case the hook returns. The
 * designer images are loaded and freed as a separate group, and a missing file there just gives 0.
 */
#include "ui/resource.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/data_dir.h"
#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "shell/directories.h"

namespace ui {

ResourceImages resource_images{};

namespace {

constexpr int k_exit_no_file = 75;
constexpr int k_exit_bad_resource = 80;
constexpr size_t k_path_size = 256;

void exit_process(int code) { std::exit(code); }

ResourceExitHook g_exit_hook = exit_process;

// Every image is stored with a size, so a zero-sized entry cannot be asked for.
constexpr bool all_sizes_positive() {
  for (const ResourceEntry& entry : ResourceDirectory)
    if (entry.size == 0) return false;
  return true;
}
static_assert(all_sizes_positive());

// After the failure was reported. The hook should not return; when it does (tests), the loader
// gives up and keeps no partial set.
void end_program(int code) { g_exit_hook(code); }

// Low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300.
int word_at(const uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

// Exact, case-sensitive match by linear search; the first of two equal names would win, and -1
// means no match.
int resource_find(std::string_view name) {
  for (int i = 0; i < resource_count; ++i)
    if (name == ResourceDirectory[i].name) return i;
  return -1;
}

// The header stores each dimension less one, so a stored 31 means 32 pixels.
int resource_width(const uint8_t* image) { return word_at(image) + 1; }
int resource_height(const uint8_t* image) { return word_at(image + 2) + 1; }

// Null puts the real exit back. The previous hook is returned so that a caller can restore it
// later.
ResourceExitHook set_resource_exit_hook(ResourceExitHook hook) {
  ResourceExitHook old = g_exit_hook;
  g_exit_hook = hook ? hook : exit_process;
  return old;
}

// The caller owns the returned block and must release it with delete[]. The pointer behind out is
// written only on success, so after a failure it keeps its former value.
uint8_t* resource_load(FILE* file, const char* name, uint8_t** out) {
  int index = resource_find(name);
  if (index < 0) {
    platform::report_error("Resource \"%s\" not found\n", name);
    end_program(k_exit_bad_resource);
    return nullptr;
  }
  const ResourceEntry& entry = ResourceDirectory[index];
  auto* block = new (std::nothrow) uint8_t[entry.size];
  if (!block) {
    platform::report_error("Insufficient Memory for resource \"%s\"!\n", name);
    end_program(k_exit_bad_resource);
    return nullptr;
  }
  // Offsets count from the start of the file, so images can be loaded in any order whatever the
  // last read left behind.
  if (std::fseek(file, long(entry.offset), SEEK_SET) != 0) {
    platform::report_sys_error("Could not seek to resource \"%s\"!\n", name);
    delete[] block;
    end_program(k_exit_bad_resource);
    return nullptr;
  }
  if (!platform::dos_read_exact(file, block, entry.size)) {
    platform::report_sys_error("Could not read resource \"%s\"!\n", name);
    delete[] block;
    end_program(k_exit_bad_resource);
    return nullptr;
  }
  if (out) *out = block;
  return block;
}

void resource_load_all_from(FILE* file) {
  for (res::Id id : resource_startup_order) {
    uint8_t*& slot = resource_images.image[id];
    delete[] slot;  // a second load replaces the first
    slot = nullptr;
    if (!resource_load(file, ResourceDirectory[id].name, &slot)) {
      // The slot was nulled before the load, so freeing the whole set here cannot delete the
      // replaced block twice.
      resource_free_all();
      return;
    }
  }
  // These are borrowed pointers, filled in only after the whole startup set is loaded. Reloading
  // replaces the blocks, so the copies must be taken again each time.
  for (int i = 0; i < 42; ++i) resource_images.toolbox[i] = resource_images.image[toolbox_faces[i]];
  for (int i = 0; i < 16; ++i)
    resource_images.color_cell[i] = resource_images.image[res::COL01 + i];
  for (int i = 0; i < 12; ++i)
    resource_images.pattern_cell[i] = resource_images.image[res::PAT01 + i];
}

FILE* resource_open_file() {
  const LinkedList* search = &search_lists[dir_config];
  if (search->head) {
    char name[k_path_size] = "CANVORA.RES";
    return open_regular_on_search_path(search, name, sizeof name, "rb");
  }
  // Programs that never read the configuration (vgx) use its default list: the current
  // directory, then the directory of the data files.
  if (FILE* f = platform::dos_fopen_regular("CANVORA.RES", "rb")) return f;
  return platform::host_fopen_regular(platform::data_file_path("CANVORA.RES"), "rb");
}

void resource_load_all() {
  FILE* file = resource_open_file();
  if (!file) {
    platform::report_sys_error("Unable to open file CANVORA.RES to load resource images");
    end_program(k_exit_no_file);
    return;
  }
  // The host has one heap; the long-lived blocks need no placement of their own.
  resource_load_all_from(file);
  std::fclose(file);
}

void resource_free(res::Id id) {
  delete[] resource_images.image[id];
  resource_images.image[id] = nullptr;
}

void resource_free_all() {
  // Ids between PULLMASK and PIESLICE are left alone by these two loops.
  for (int i = 0; i <= res::PULLMASK; ++i) resource_free(res::Id(i));
  for (int i = res::PIESLICE; i < resource_count; ++i) resource_free(res::Id(i));
  // Only nulled, not deleted: the blocks belonged to the image table.
  for (auto& p : resource_images.toolbox) p = nullptr;
  for (auto& p : resource_images.color_cell) p = nullptr;
  for (auto& p : resource_images.pattern_cell) p = nullptr;
}

int resource_load_designer() {
  FILE* file = platform::dos_fopen_regular("canvora.res", "rb");
  if (!file) return 0;
  for (res::Id id : resource_designer_order) {
    // Freeing first lets a repeated call replace the earlier images without leaking them.
    resource_free(id);
    if (!resource_load(file, ResourceDirectory[id].name, &resource_images.image[id])) {
      // Drops the images already loaded too, so the caller gets the whole group or none of it.
      resource_free_designer();
      std::fclose(file);
      return 0;
    }
  }
  std::fclose(file);
  return 1;
}

void resource_free_designer() {
  for (res::Id id : resource_designer_order) resource_free(id);
}

}  // namespace ui
