#include "tools/undo.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "elements/mouse_regions.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "scene/scene.h"

namespace {

constexpr int k_topic_last_removed = 314;
constexpr int k_topic_nothing = 315;
constexpr int k_topic_nothing_to_redo = 861;

// What the Undos took back, for Redo. objects holds them in the order they left the Scene, so
// that its tail is the first object Redo puts back; group_sizes says how many each Undo took,
// oldest Undo first.
struct RedoStack {
  LinkedList objects;
  std::vector<uint32_t> group_sizes;
  uint64_t fingerprint;  // the Scene as the last Undo or Redo left it
  bool keeping;          // the running Undo's objects are being kept
};

RedoStack g_redo{};

int tail_kind() { return static_cast<const SceneObject*>(Scene.tail->payload)->kind; }

// The Scene as an Undo or Redo leaves it, after its redraw: a replay may rewrite an object
// (an icon button's file name found along the icon directories).
void note_scene() { g_redo.fingerprint = scene_fingerprint(&Scene); }

// What was kept can only be put back onto the Scene it was taken from.
void forget_if_changed() {
  if (!g_redo.group_sizes.empty() && scene_fingerprint(&Scene) != g_redo.fingerprint) redo_forget();
}

void begin_undo() {
  forget_if_changed();
  g_redo.group_sizes.push_back(0);
  g_redo.keeping = true;
}

void end_undo() {
  if (!g_redo.group_sizes.empty() && g_redo.group_sizes.back() == 0) g_redo.group_sizes.pop_back();
  note_scene();
}

// Takes the tail object out of the Scene, keeping it for Redo. An Undo that cannot be kept
// whole (no memory for the list node) cannot be redone, and neither can the older ones.
void remove_tail() {
  ListNode* tail = Scene.tail;
  if (g_redo.keeping && list_append(&g_redo.objects, tail->payload)) {
    ++g_redo.group_sizes.back();
  } else {
    object_free(static_cast<SceneObject*>(tail->payload));
    redo_forget();
  }
  list_remove(&Scene, tail, 0);
}

// The region table's last entry belongs to the "1M" or "1U" being taken back.
void release_last_region() {
  if (mouse_regions.count == 0) return;
  MouseRegion& last = mouse_regions.entries[mouse_regions.count - 1];
  std::free(last.command);
  last = MouseRegion{};
  --mouse_regions.count;
}

// Moves up to count objects from the tail of the kept objects to the Scene's tail; returns
// how many were moved (fewer when memory ran out, which is reported).
uint32_t put_back(uint32_t count) {
  uint32_t moved = 0;
  for (; moved < count; ++moved) {
    ListNode* kept = g_redo.objects.tail;
    if (!list_append(&Scene, kept->payload)) {
      report_no_memory(0, "Graphics Object");
      break;
    }
    list_remove(&g_redo.objects, kept, 0);
  }
  return moved;
}

}  // namespace

int undo_text_block() {
  begin_undo();
  ListNode* header =
      Scene.tail ? find_kind(Scene.tail->prev, kind_text_block, search_backward) : nullptr;
  if (header) {
    while (Scene.tail != header) remove_tail();
  }
  if (Scene.tail) remove_tail();
  end_undo();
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
    const bool last_object = Scene.count == 1;
    begin_undo();
    remove_tail();
    end_undo();
    if (last_object) {
      platform::msg_box(k_topic_last_removed, "Last Object Removed!");
      scene_modified = 0;
    }
  }
  RedrawScene(0);
  note_scene();
  return 1;
}

int redo_last() {
  forget_if_changed();
  if (g_redo.group_sizes.empty()) {
    platform::msg_box(k_topic_nothing_to_redo, "Nothing to REDO!");
    return 0;
  }
  uint32_t& size = g_redo.group_sizes.back();
  const uint32_t moved = put_back(size);
  size -= moved;
  if (size == 0) g_redo.group_sizes.pop_back();
  if (moved == 0) return 0;
  scene_modified = 1;
  RedrawScene(0);
  note_scene();
  return 1;
}

void redo_forget() {
  for (ListNode* node = g_redo.objects.head; node; node = node->next)
    object_free(static_cast<SceneObject*>(node->payload));
  list_clear(&g_redo.objects, 0);
  g_redo.group_sizes.clear();
  g_redo.keeping = false;
}
