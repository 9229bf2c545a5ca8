// Reads arbitrary bytes as a script, saves the scene, reads the saved file again and demands the
// same objects: the reader must survive any input and the writer must write every object it
// reads in a form that reads back unchanged, apart from what the format cannot hold: a value too
// wide for its field (a plain text line far right) reads back as the nearest value the field
// holds, and an empty text as " ".

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/message_hook.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "script/reader.h"
#include "script/syntax.h"
#include "script/writer.h"

namespace {

struct Object {
  int kind;
  int count;
  std::vector<int16_t> values;
  std::string text;
  bool has_text;
  bool operator==(const Object&) const = default;
};

std::vector<Object> snapshot() {
  std::vector<Object> out;
  for (ListNode* n = Scene.head; n; n = n->next) {
    const SceneObject* o = static_cast<const SceneObject*>(n->payload);
    Object copy{o->kind, o->count, {}, o->text ? o->text : "", o->text != nullptr};
    if (o->values) copy.values.assign(o->values, o->values + o->count);
    out.push_back(copy);
  }
  return out;
}

// A value as a field of width keeps it: itself when it fits, else the nearest value it holds.
int16_t as_written(int16_t value, int width) {
  char digits[8];
  base36_write(value, width, digits);
  return base36_read(digits, width);
}

// The objects as a saved file holds them: every value as its template field keeps it.
std::vector<Object> as_saved(std::vector<Object> objects) {
  for (Object& o : objects) {
    ParsedTemplate templ;
    if (!parse_template(CommandDefTable[o.kind].templ, &templ)) std::abort();
    size_t next = 0;
    for (int f = 0; f < templ.field_count; ++f) {
      const TemplateField& field = templ.fields[f];
      bool repeats = field.kind == FieldKind::repeat;
      if (field.kind == FieldKind::text) {
        // An empty text field reads as " ": a text that ended in an escaping backslash, read
        // as nothing, can only be written so.
        if (o.text.empty()) {
          o.text = " ";
          o.has_text = true;
        }
        continue;
      }
      do {
        if (next == o.values.size()) break;
        o.values[next] = as_written(o.values[next], field.width);
        ++next;
      } while (repeats);
    }
  }
  return objects;
}

void quiet_box(int, const char*) {}
void quiet_error(const char*) {}
void quiet_sys_error(const char*, const char*) {}

std::string g_dir;

void remove_work_dir() {
  std::remove((g_dir + "/in.vgx").c_str());
  std::remove((g_dir + "/out.vgx").c_str());
  rmdir(g_dir.c_str());
}

const std::string& work_dir() {
  if (g_dir.empty()) {
    // A memory-backed folder makes runs faster; /tmp serves where there is none.
    char in_memory[] = "/dev/shm/canvora_fuzz_reader_XXXXXX";
    char on_disk[] = "/tmp/canvora_fuzz_reader_XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (!made) made = mkdtemp(on_disk);
    if (!made) std::abort();
    g_dir = made;
    std::atexit(remove_work_dir);
  }
  return g_dir;
}

void fail(const char* what) {
  std::fprintf(stderr, "round trip failed: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::set_message_output({quiet_box, quiet_error, quiet_sys_error});
  std::string in = work_dir() + "/in.vgx";
  std::string out = work_dir() + "/out.vgx";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  scene_clear();
  setup = SetupRecord{};
  reader = ScriptReader{};
  if (load_script_file(in.c_str()) != 1) fail("reading the input");
  std::vector<Object> first = snapshot();
  SetupRecord read_options = setup;

  // The output options vary with the input, so every grouping and wrapping gets exercised.
  uint8_t shape = size > 0 ? data[size - 1] : 0;
  set_auto_optimize(setup, false);
  setup.one_per_line = shape & 1;
  wrap_width = (shape & 6) == 0 ? 0 : uint16_t(10 + shape % 90);
  if (!save_scene_to(out.c_str())) fail("saving");

  scene_clear();
  setup = SetupRecord{};
  if (load_script_file(out.c_str()) != 1) fail("reading the saved file");
  if (snapshot() != as_saved(first)) fail("the objects differ");
  if (setup.form_feed != read_options.form_feed ||
      setup.reset_windows != read_options.reset_windows ||
      kill_fields_on(setup) != kill_fields_on(read_options))
    fail("the head options differ");
  scene_clear();
  return 0;
}
