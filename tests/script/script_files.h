#pragma once
// Test support for the reader and writer: a fresh directory, a clean Scene and setup record,
// and the Scene written out as one short line per object.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_hook.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "script/reader.h"
#include "support/scratch_dir.h"

namespace script_test {

namespace fs = std::filesystem;

// "kind count v0 v1 ... [text]" for every object of the Scene.
inline std::vector<std::string> scene_lines() {
  std::vector<std::string> out;
  for (ListNode* n = Scene.head; n; n = n->next) {
    const SceneObject* o = static_cast<const SceneObject*>(n->payload);
    std::string line = std::to_string(o->kind) + " " + std::to_string(o->count);
    for (int i = 0; o->values && i < o->count; ++i) line += " " + std::to_string(o->values[i]);
    if (o->text) line += std::string(" [") + o->text + "]";
    out.push_back(line);
  }
  return out;
}

inline std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}

// "topic text", and " (detail)" when the message has one.
inline void record_box(int topic, const char* text) {
  std::string detail = platform::message_detail();
  messages().push_back(std::to_string(topic) + " " + text +
                       (detail.empty() ? "" : " (" + detail + ")"));
}
inline void record_error(const char* text) { messages().push_back(text); }
inline void record_sys_error(const char* text, const char*) { messages().push_back(text); }

class ScriptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty()) << "no scratch folder";
    scene_clear();
    setup = SetupRecord{};
    reader = ScriptReader{};
    messages().clear();
    old_output = platform::set_message_output({record_box, record_error, record_sys_error});
  }
  void TearDown() override {
    platform::set_message_output(old_output);
    scene_clear();
  }

  std::string path(const std::string& name) const { return root + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const { scratch.put(name, bytes); }
  std::string get(const std::string& name) const { return scratch.get(name); }
  // Reads bytes as a script into the Scene; returns read_script's result.
  int read_bytes(const std::string& bytes) {
    put("in.vgx", bytes);
    return load_script_file(path("in.vgx").c_str());
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::ScratchDir scratch;
  const std::string& root = scratch.root;
  platform::MessageOutput old_output{};
};

}  // namespace script_test
