// The Mouse Field tool, Field Info, Show Fields and Kill Fields.

#include "tools/mouse_fields.h"

#include <cstdlib>
#include <cstring>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "scene/command_table.h"
#include "scene/scene.h"
#include "tools/tool_framework.h"
#include "ui/message_box.h"
#include "util/utility.h"

namespace {

constexpr int k_command_length = 60;
constexpr unsigned k_invert_image_limit = 0x7FFF;

constexpr const char* k_host_question = "Send what text command to the Host if this field clicked?";
constexpr const char* k_invert_question =
    "Should the image area be 'inverted' while being clicked? ";
constexpr const char* k_reset_question =
    "Reset all Windows & clear screen after region clicked?   ";

// Corners are ordered on copies, since an entry may hold them either way round. Points on an edge
// do not count: with a region spanning x 10 to 50, a corner at x = 50 is outside, so neighbouring
// fields may share an edge.
int strictly_inside(const MouseRegion& r, int x, int y) {
  int x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  order_corners(x0, y0, x1, y1);
  return x0 < x && x < x1 && y0 < y && y < y1;
}

// The press or the release corner inside a region in use: only these two corners count.
int corner_overlaps(int x0, int y0, int x1, int y1) {
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    if (strictly_inside(r, x0, y0) || strictly_inside(r, x1, y1)) return 1;
  }
  return 0;
}

// The questions of the commit; 0 when one was answered with Escape.
struct RegionAnswers {
  char command[k_command_length + 1];
  // Both become 0 or 1 once answered; a negative answer is Escape and makes ask_region return 0.
  // When the invert question is not offered, invert stays 0.
  int invert, reset;
};
int ask_region(int offer_invert, RegionAnswers& a) {
  a.command[0] = '\0';
  if (!ui::prompt_text(50, 40, a.command, k_command_length, k_host_question, 342)) return 0;
  trim_right(a.command);
  a.invert = 0;
  if (offer_invert) {
    a.invert = ui::ask_yes_no(50, 40, k_invert_question, 0, 189);
    if (a.invert < 0) return 0;
  }
  a.reset = ui::ask_yes_no(50, 40, k_reset_question, 1, 113);
  return a.reset >= 0;
}

// Drawing the same outline again removes it, which is how mouse_field_tool takes back a rejected
// field.
void outline(int x0, int y0, int x1, int y1) {
  platform::mouse_off();
  draw_region_outline(x0, y0, x1, y1);
  platform::mouse_on();
}

// The entry owns its own copy of the command, which edit_region later frees. If that copy fails
// the region is still added with a null command, so readers of the table must test for null. The
// zeroed entry leaves is_button at 0, which keeps the field open to pick_region.
void add_region_entry(int x0, int y0, int x1, int y1, const RegionAnswers& a) {
  MouseRegion entry{};
  entry.x0 = int16_t(x0);
  entry.y0 = int16_t(y0);
  entry.x1 = int16_t(x1);
  entry.y1 = int16_t(y1);
  entry.invert = int16_t(a.invert);
  entry.reset = int16_t(a.reset);
  entry.command = copy_region_command(a.command);
  if (!entry.command) {
    platform::beep_error();
    report_no_memory(long(std::strlen(a.command) + 1), "Host Command");
  }
  mouse_region_add(entry);
}

}  // namespace

void mouse_field_tool(int x0, int y0, int x1, int y1, int commit) {
  if (!commit) {
    gfx::rectangle(x0, y0, x1, y1);
    return;
  }
  outline(x0, y0, x1, y1);
  if (corner_overlaps(x0, y0, x1, y1)) {
    platform::msg_box(418, "Mouse Fields may not overlap");
    outline(x0, y0, x1, y1);
    commit_done();
    return;
  }
  // imagesize answers 0xFFFF for an area too large to measure. Such areas, and those above the
  // limit, skip the invert question and are stored with invert 0.
  const unsigned size = gfx::imagesize(x0, y0, x1, y1);
  const int offer_invert = size != 0xFFFF && size <= k_invert_image_limit;
  RegionAnswers answers{};
  if (!ask_region(offer_invert, answers)) {
    outline(x0, y0, x1, y1);
    commit_done();
    return;
  }
  // While fields are shown the outline stays, as the mark of the new field; otherwise it is
  // removed here.
  if (!show_fields) outline(x0, y0, x1, y1);
  order_corners(x0, y0, x1, y1);
  // The first value is the index the new entry is about to get, so it has to be taken before
  // add_region_entry: with three regions in use it is 3. region_object later finds the scene
  // object by this number, and update_region_object rewrites values 5 and 6, the invert and reset
  // flags.
  const int16_t values[9] = {int16_t(mouse_regions.count), int16_t(x0), int16_t(y0),
                             int16_t(x1), int16_t(y1), int16_t(answers.invert),
                             int16_t(answers.reset), 0, 0};
  scene_add_command(kind_mouse_area, 9, values, answers.command);
  add_region_entry(x0, y0, x1, y1, answers);
  // With the table full, the tool is changed so that the next drag does not start another field.
  if (mouse_regions.count == k_max_mouse_regions) {
    platform::msg_box(304, "All %d Mouse Regions now in use; switching to LINE mode",
                      k_max_mouse_regions);
    select_tool_by_id(tool_line);
  }
  commit_done();
}

void field_info() { platform::msg_box(190, "Total Fields in use: %d", mouse_regions.count); }

void outline_all_regions() {
  platform::mouse_off();
  const int aside = overlays_aside();
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    draw_region_outline(r.x0, r.y0, r.x1, r.y1);
  }
  if (aside) overlays_back();
  platform::mouse_on();
}

// One pass over the table serves both directions, because outlining a region a second time removes
// its outline.
void toggle_show_fields() {
  show_fields = !show_fields;
  outline_all_regions();
}

namespace {

// Unlinks every "1M" and every "1U" met while the last "1B" so far has Mouse Area.
void strip_regions() {
  int mouse_area = 0;
  ListNode* node = Scene.head;
  while (node) {
    // The successor is fetched first, since the node may be unlinked below.
    ListNode* next = node->next;
    const SceneObject* o = static_cast<const SceneObject*>(node->payload);
    // Button styles are followed in scene order: a button after a style with the bit set is
    // removed, and one after a later style without it is kept. A style too short to hold values[3]
    // leaves the previous setting in force.
    if (o->kind == kind_button_style && o->count > 3)
      mouse_area = (uint16_t(o->values[3]) & k_bs_mouse_area) != 0;
    if (o->kind == kind_mouse_area || (o->kind == kind_button && mouse_area)) {
      // Unlinking the node and freeing its object are separate steps here; the object is not used
      // after them.
      list_remove(&Scene, node, 0);
      object_free(const_cast<SceneObject*>(o));
      scene_modified = 1;
    }
    node = next;
  }
}

}  // namespace

void kill_fields(int (*confirm_discard)()) {
  const int choice = ui::ask_choice(50, 40,
                                    "Strip mouse fields from scene, or add \"Kill Fields\" command?",
                                    "~S~TRIP", "~C~OMMAND", 31, 46, -1, 844);
  // Escape gives a negative choice, 0 strips the scene and 1 appends the command instead.
  if (choice < 0) return;
  if (choice == 1) {
    scene_add_bare(kind_kill_fields);
    return;
  }
  // Both No and Escape end here, and confirm_discard can still refuse before anything is removed.
  if (ui::ask_yes_no(50, 40, "Strip ALL Mouse Regions?", 1, 345) != 1) return;
  if (!confirm_discard()) return;
  strip_regions();
  ClearMouseRegions();
  // The redraw comes last so that it works from the stripped scene and the emptied region table.
  RedrawScene(0);
}

namespace {

// The first entry whose rectangle holds (x, y), edges included; -1 for none.
int region_at(int x, int y) {
  for (int i = 0; i < mouse_regions.count; ++i) {
    const MouseRegion& r = mouse_regions.entries[i];
    int x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    order_corners(x0, y0, x1, y1);
    if (x0 <= x && x <= x1 && y0 <= y && y <= y1) return i;
  }
  return -1;
}

// XOR colour 13, dotted: the same call marks and unmarks the entry being edited.
void mark_region(const MouseRegion& r) {
  platform::mouse_off();
  gfx::setwritemode(gfx::XOR_PUT);
  gfx::setcolor(13);
  gfx::setlinestyle(gfx::DOTTED_LINE, 0, gfx::NORM_WIDTH);
  gfx::rectangle(r.x0, r.y0, r.x1, r.y1);
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  gfx::setwritemode(gfx::COPY_PUT);
  platform::mouse_on();
}

// Requiring seven values guarantees that the caller may write values[5] and values[6].
SceneObject* region_object(int index) {
  for (ListNode* n = Scene.head; n; n = n->next) {
    SceneObject* o = static_cast<SceneObject*>(n->payload);
    if (o->kind == kind_mouse_area && o->count >= 7 && o->values[0] == index) return o;
  }
  return nullptr;
}

// The scene's "1M" for entry index takes the entry's command and flags.
void update_region_object(int index) {
  const MouseRegion& r = mouse_regions.entries[index];
  SceneObject* o = region_object(index);
  // The scene object gets a copy separate from the entry's, as each frees its own text. It is made
  // before the object is touched, so a failure leaves the object as it was.
  char* copy = o ? copy_region_command(r.command ? r.command : "") : nullptr;
  if (o && !copy) report_no_memory(long(std::strlen(r.command ? r.command : "") + 1), "Host Command");
  if (!copy) {
    platform::msg_box(423, "Could not locate Region #%d in Scene - ERROR!", index);
    return;
  }
  o->values[5] = r.invert;
  o->values[6] = r.reset;
  std::free(o->text);
  o->text = copy;
  scene_modified = 1;
  platform::msg_box(422, "Mouse Region #%d updated", index);
}

// Steps 5-9 for one picked entry.
void edit_region(int index) {
  MouseRegion& r = mouse_regions.entries[index];
  char command[k_command_length + 1] = "";
  if (r.command) {
    // The buffer is zeroed and one byte longer than the limit, so a command of 60 characters or
    // more is cut but still terminated.
    std::strncpy(command, r.command, k_command_length);
  } else {
    platform::beep_tune();
  }
  if (!ui::prompt_text(50, 40, command, k_command_length, k_host_question, 342)) return;
  if (!*command) {
    platform::msg_box(421, "You must specify some text command!");
    return;
  }
  const int invert = ui::ask_yes_no(50, 40, k_invert_question, 1, 189);
  if (invert < 0) return;
  const int reset = ui::ask_yes_no(50, 40, k_reset_question, 0, 113);
  if (reset < 0) return;
  // Nothing is stored until the command and both flags are answered, so Escape at any question
  // leaves the entry unchanged.
  r.invert = int16_t(invert);
  r.reset = int16_t(reset);
  char* copy = copy_region_command(command);
  if (!copy) {
    report_no_memory(long(std::strlen(command) + 1), "Host Command");
    return;
  }
  // The old text is released only now that its replacement exists.
  std::free(r.command);
  r.command = copy;
  update_region_object(index);
}

void pick_region(int x, int y) {
  const int index = region_at(x, y);
  if (index < 0) {
    platform::msg_box(420, "That is not a Mouse Region.  Please try again.");
    return;
  }
  // Editing ends in update_region_object, which looks for a Mouse Area object and would not find a
  // button.
  if (mouse_regions.entries[index].is_button) {
    platform::msg_box(656, "You cannot edit a BUTTON mouse region");
    return;
  }
  // The rectangle is copied so that the second mark_region call draws exactly what the first did
  // and thereby erases it.
  const MouseRegion marked = mouse_regions.entries[index];
  mark_region(marked);
  edit_region(index);
  mark_region(marked);
}

}  // namespace

// Repeats until Escape or the end of input, so several fields can be edited in one visit. Other
// keys beep, and clicks without the left button are ignored.
void FieldEditMode() {
  if (mouse_regions.count == 0) {
    platform::msg_box(419, "No Mouse Regions defined");
    return;
  }
  StatusMessage("Select Mouse Field to edit or <ESC> to quit Field Edit Mode");
  for (;;) {
    if (platform::input_over()) break;
    if (platform::bios_key_waiting()) {
      if (platform::key_read_upper()) break;
      platform::beep_error();
      continue;
    }
    int x = 0, y = 0;
    if (!(ReadSnappedMouse(x, y) & platform::k_button_left)) {
      platform::wait_idle();
      continue;
    }
    // The release is awaited before any dialog opens, so the picking click cannot carry over into
    // it; x and y keep the position of the press.
    platform::wait_left_release();
    pick_region(x, y);
  }
  RefreshStatusBar();
}
