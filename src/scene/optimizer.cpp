/*
 * Shrinks a list of scene objects in place by deleting attribute commands that make no difference.
 * A rule table says which kinds end a command's effect and which objects use it; both scans look
 * their rule up there and leave kinds without one alone. The entry point repeats the unused scan
 * until it finds nothing, then the duplicate scan, and starts over if duplicates went. One
 * progress record runs through all scans, carrying the total and whether the first removal was
 * announced.
 */
#include "scene/optimizer.h"

#include "platform/message_hook.h"
#include "scene/command_table.h"

OptimizerHooks optimizer_hooks{};
int optimizer_passes = 0;

namespace {

// One attribute command kind: what ends its effect and which objects depend on it.
struct AttributeRule {
  int16_t kind;
  int16_t stop_a;  // the next command of these kinds replaces it
  int16_t stop_b;
  uint16_t mask;  // objects whose kind's mask shares a bit use it
};

// clang-format off
constexpr AttributeRule k_rules[] = {
  {kind_color,        kind_color,        kind_color,        attr_draw_color},
  {kind_font_style,   kind_font_style,   kind_font_style,   attr_text_font},
  {kind_write_mode,   kind_write_mode,   kind_write_mode,   attr_write_mode},
  {kind_fill_style,   kind_fill_style,   kind_custom_fill,  attr_fill_color | attr_fill_pattern},
  {kind_custom_fill,  kind_fill_style,   kind_custom_fill,  attr_fill_color | attr_fill_pattern},
  {kind_line_style,   kind_line_style,   kind_line_style,   attr_line_style},
  {kind_button_style, kind_button_style, kind_button_style, attr_button_style},
};
// clang-format on

const AttributeRule* rule_for(const ListNode* node) {
  int kind = static_cast<const SceneObject*>(node->payload)->kind;
  for (const AttributeRule& r : k_rules)
    if (r.kind == kind) return &r;
  return nullptr;
}

struct Progress {
  int32_t removed = 0;
  bool announced = false;
};

void remove_node(LinkedList* list, ListNode* node, Progress& progress) {
  // The flag is set even when no hook is installed, and it later decides whether the finished hook
  // runs.
  if (!progress.announced && optimizer_hooks.first_removal) optimizer_hooks.first_removal();
  progress.announced = true;
  object_free(static_cast<SceneObject*>(node->payload));
  // The 0 keeps list_remove from freeing the payload a second time, as object_free has just
  // released it.
  list_remove(list, node, 0);
  ++progress.removed;
}

// Removes every attribute command that no object depends on before its effect ends.
int32_t unused_scan(LinkedList* list, Progress& progress) {
  int32_t before = progress.removed;
  for (ListNode* node = list->head; node;) {
    // Taken first because remove_node frees the node.
    ListNode* next = node->next;
    const AttributeRule* r = rule_for(node);
    if (r && !find_attribute(next, r->stop_a, r->stop_b, r->mask, search_forward))
      remove_node(list, node, progress);
    node = next;
  }
  return progress.removed - before;
}

// Removes every attribute command equal to the previous one of its kind.
int32_t duplicate_scan(LinkedList* list, Progress& progress) {
  int32_t before = progress.removed;
  for (ListNode* node = list->head; node; node = node->next) {
    const AttributeRule* r = rule_for(node);
    if (!r) continue;
    ListNode* same = find_kind(node->next, r->stop_a, r->stop_b, search_forward);
    // The later command goes and node stays valid for the loop step. Four equal commands in a row
    // lose the second and fourth here, and the third on the next scan.
    if (same && object_equal(node, same)) remove_node(list, same, progress);
  }
  return progress.removed - before;
}

}  // namespace

int32_t optimize_scene(LinkedList* list, int silent) {
  optimizer_passes = 0;
  if (!silent && list->count == 0) {
    platform::msg_box(637, "There is no Scene to optimize");
    return 0;
  }
  Progress progress;
  int32_t duplicates = 0;
  do {
    while (true) {
      ++optimizer_passes;
      if (unused_scan(list, progress) == 0) break;
    }
    // Counts this round only. One duplicate pair and nothing unused gives 5 passes: 1 unused and 2
    // duplicate scans, then 1 of each.
    duplicates = 0;
    while (true) {
      ++optimizer_passes;
      int32_t n = duplicate_scan(list, progress);
      duplicates += n;
      if (n == 0) break;
    }
  } while (duplicates > 0);
  if (progress.announced && optimizer_hooks.finished) optimizer_hooks.finished();
  if (silent) return progress.removed;
  if (progress.removed > 0) {
    int passes = optimizer_passes;
    platform::msg_box(638, "%s command%s removed in %d pass%s", format_grouped(progress.removed),
                      progress.removed == 1 ? " was" : "s were", passes, passes == 1 ? "" : "es");
    if (optimizer_hooks.redraw) optimizer_hooks.redraw();
  } else {
    platform::msg_box(639, "The scene is already optimized");
  }
  return progress.removed;
}
