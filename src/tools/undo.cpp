#include "tools/undo.h"

#include <cstdlib>

#include "elements/mouse_regions.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/scene.h"

namespace {

constexpr int k_topic_last_removed = 314;
constexpr int k_topic_nothing = 315;

int tail_kind() { return static_cast<const SceneObject*>(Scene.tail->payload)->kind; }

void remove_tail() {
  object_free(static_cast<SceneObject*>(Scene.tail->payload));
  list_remove(&Scene, Scene.tail, 0);
}

// The region table's last entry belongs to the "1M" or "1U" being taken back.
void release_last_region() {
  if (mouse_regions.count == 0) return;
  MouseRegion& last = mouse_regions.entries[mouse_regions.count - 1];
  std::free(last.command);
  last = MouseRegion{};
  --mouse_regions.count;
}

}  // namespace

int undo_text_block() {
  ListNode* header =
      Scene.tail ? find_kind(Scene.tail->prev, kind_text_block, search_backward) : nullptr;
  if (!header) {
    remove_tail();
    return 1;
  }
  while (Scene.tail != header) remove_tail();
  remove_tail();
  return 1;
}

int undo_last() {
  if (Scene.count == 0 || !Scene.tail) {
    platform::msg_box(k_topic_nothing, "Nothing to UNDO!");
    return 0;
  }
  if (tail_kind() == kind_text_block_end) {
    undo_text_block();
  } else {
    if (tail_kind() == kind_mouse_area || tail_kind() == kind_button) release_last_region();
    if (Scene.count == 1) {
      scene_clear();
      platform::msg_box(k_topic_last_removed, "Last Object Removed!");
      scene_modified = 0;
    } else {
      remove_tail();
    }
  }
  RedrawScene(0);
  return 1;
}
