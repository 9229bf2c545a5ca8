/*
 * Shows the scene as a pick list and hands each picked row to the object editor. The list works
 * directly on the Scene's nodes, painting each one through lister_draw_row, and edit_row passes
 * the editor's answer back to it. Whether the scene must be redrawn at the end is read from
 * object_editing.scene_changed, which the editor sets.
 */
#include "objedit/lister.h"

#include <cstdio>
#include <cstring>

#include "objedit/describe.h"
#include "objedit/object_editor.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "ui/dialog.h"
#include "ui/pick_list.h"

namespace {

constexpr int k_topic_nothing_to_view = 316;
constexpr int k_topic_lister = 229;
constexpr int k_x = 30, k_y = 30, k_width = 588, k_height = 220;
constexpr int k_scan_o = 0x18, k_scan_c = 0x2E;
constexpr int k_left = 12, k_top = 24, k_right = 24, k_bottom = 44;

ui::Control button(int x, const char* label, int scan, int is_default) {
  return ui::plain_button(x, -36, label, 1, scan, is_default);
}

ui::Control title() {
  ui::Control c{};
  c.x = k_left;
  c.y = 9;
  c.style = ui::control_plain_label;
  c.label = "Object Lister";
  c.frame_colour = 0;
  c.help_topic = -1;
  return c;
}

void paint_row(int chars, const char* payload, int x, int y) {
  lister_draw_row(chars, payload, x, y);
}

int edit_row(ui::PickList*, ListNode* node) {
  return EditObject(&Scene, node, EditorForm::lister) == 2 ? 2 : 0;
}

}  // namespace

void lister_draw_row(int chars, const void* object, int x, int y) {
  char line[80];
  // A description holding a "%" is passed as an argument, not as the format. The buffer cuts it at
  // 79 characters even when chars is larger.
  std::snprintf(line, sizeof line, "%.*s", chars < 0 ? 0 : chars,
                Describe(static_cast<const SceneObject*>(object)));
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(x, y, x + chars * gfx::textwidth("W") - 1, y + gfx::textheight("W") - 1);
  // Tested on the cut line, so a "%" beyond the cut leaves the row black.
  gfx::setcolor(std::strchr(line, '%') ? 1 : 0);
  gfx::outtextxy(x, y, line);
}

void OpenLister() {
  // Cleared first, so that the test after the list has run sees only edits made from this list.
  object_editing.scene_changed = 0;
  if (Scene.count == 0) {
    platform::msg_box(k_topic_nothing_to_view, "There is nothing to view");
    return;
  }
  // Otherwise the first row picked would carry out a MOVE left from an earlier run instead of
  // opening its dialog.
  object_editing.pending_move = nullptr;
  object_editing.pending_object = nullptr;
  ui::Control controls[3] = {button(21, "  ~O~K  ", k_scan_o, 1),
                             button(95, "~C~ANCEL", k_scan_c, 0), title()};
  // Rows are picked through the editor alone: its answer rebuilds the list, never ends it.
  ui::PickList* list = ui::pick_list_create(
      k_x, k_y, k_width, k_height, k_left, k_top, k_right, k_bottom, 0, &Scene,
      ui::pick_flag_no_row_pick, paint_row, edit_row, controls, 3, nullptr, k_topic_lister);
  if (!list) return;
  ui::pick_list_run(list);
  if (object_editing.scene_changed) RedrawScene(0);
  ui::pick_list_free(list);
}
