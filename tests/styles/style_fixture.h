#pragma once
// The style editors on the editor's screen: clicks and keys queued on the headless backend
// before an editor runs, and the scene objects it leaves behind.

#include <string>
#include <vector>

#include "platform/headless.h"
#include "scene/scene.h"
#include "scene/search_lists.h"
#include "support/editor_fixture.h"

namespace styles_test {

// Delays long enough for a window's zoom to end and for the editor to see each change.
inline constexpr int k_settle_ms = 300, k_step_ms = 20;

inline void click(int x, int y) {
  platform::headless_move(x, y, k_settle_ms);
  platform::headless_buttons(1, k_step_ms);
  platform::headless_buttons(0, k_step_ms);
}

// A letter key with its PC scan code.
inline void letter(char c) {
  static const int scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  platform::headless_key(scans[c - 'a'], c, k_settle_ms);
}

inline void key(int scan, int ch = 0) { platform::headless_key(scan, ch, k_settle_ms); }

// A file name typed into the selector's name field over what it held, then Enter.
inline void type_file_name(const std::string& name) {
  for (int i = 0; i < 16; ++i) platform::headless_key(14, 8, i == 0 ? k_settle_ms : k_step_ms);
  for (char c : name) platform::headless_key(0x1E, c, k_step_ms);
  key(28, 13);
}

// The kind's search list holds folder alone while it lives, as CANVORA.DIR would set it.
struct OneFolderList {
  std::string folder;
  ListNode node;
  DirectoryKind kind;
  OneFolderList(DirectoryKind k, const std::string& root)
      : folder(root + "/"), node{nullptr, nullptr, folder.data()}, kind(k) {
    search_lists[kind] = LinkedList{1, &node, &node};
  }
  ~OneFolderList() { search_lists[kind] = LinkedList{}; }
};

// Each scene object as its kind and values, "kind:v1,v2,...".
inline std::vector<std::string> scene_objects() {
  std::vector<std::string> out;
  for (const ListNode* n = Scene.head; n; n = n->next) {
    const SceneObject& o = *static_cast<const SceneObject*>(n->payload);
    std::string s = std::to_string(o.kind) + ":";
    for (int i = 0; i < o.count; ++i) s += (i ? "," : "") + std::to_string(o.values[i]);
    out.push_back(s);
  }
  return out;
}

}  // namespace styles_test
