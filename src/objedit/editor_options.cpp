#include "objedit/editor_options.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "elements/button_style.h"
#include "objedit/object_editor.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "scene/command_table.h"
#include "styles/line_style_dialog.h"
#include "styles/pattern_editor.h"
#include "tools/button_designer.h"
#include "ui/choosers.h"
#include "ui/message_box.h"

int16_t ObjectDeleted = 0;
int16_t ObjectChanged = 0;

namespace {

constexpr int k_topic_menu = 602;
constexpr int k_topic_delete = 390;
constexpr int k_topic_border_color = 30;
constexpr int k_max_attribute_values = 14;  // the most one attribute edits: a "1B"'s values

constexpr int label_length(const char* label) { return int(std::string_view(label).size()); }

struct AttributeItem {
  uint16_t mask_bit;  // the kind's attribute bit that offers the item
  EditorMenuItem item;
};

constexpr EditorMenuItem k_fixed_items[] = {
    {"  ~E~xit             ", action_exit},
    {"  Du~p~licate        ", action_duplicate},
    {"  ~K~ill object      ", action_kill},
    {"  ~C~ommand Values   ", action_command_values},
};
constexpr EditorMenuItem k_border_item = {"  ~B~order Color     ", action_border_color};
constexpr EditorMenuItem k_button_style_item = {"  Button St~y~le     ", action_button_style};

// In bit order; the font bit gives two items.
constexpr AttributeItem k_attribute_items[] = {
    {attr_draw_color, {"  ~D~rawing Color    ", action_drawing_color}},
    {attr_line_style, {"  ~L~ine Pattern     ", action_line_pattern}},
    {attr_fill_color, {"  ~F~ill Color       ", action_fill_color}},
    {attr_fill_pattern, {"  Fill ~P~attern     ", action_fill_pattern}},
    {attr_write_mode, {"  ~W~rite Mode       ", action_write_mode}},
    {attr_text_font, {"  Text Font ~S~ize   ", action_font_size}},
    {attr_text_font, {"  ~T~ext Font Style  ", action_font_style}},
};

constexpr bool all_labels_fit() {
  for (const EditorMenuItem& i : k_fixed_items)
    if (label_length(i.label) != k_editor_menu_label_length) return false;
  for (const AttributeItem& i : k_attribute_items)
    if (label_length(i.item.label) != k_editor_menu_label_length) return false;
  return label_length(k_border_item.label) == k_editor_menu_label_length &&
         label_length(k_button_style_item.label) == k_editor_menu_label_length;
}
static_assert(all_labels_fit());
static_assert(std::size(k_fixed_items) + 2 + std::size(k_attribute_items) == k_editor_menu_items);

SceneObject* object_of(ListNode* node) { return static_cast<SceneObject*>(node->payload); }

bool holds_values(const SceneObject& object, int first, int count) {
  return object.values && object.count >= first + count;
}

// --- Choosers of the attribute items -------------------------------------------------------
// Each starts from the base's current values and returns 1 with values replaced when the user
// chose something different.

int choose_colour(const char* title, int topic, int16_t* values) {
  int colour = values[0];
  ui::color_chooser(title, colour, 1, topic);
  if (colour == values[0]) return 0;
  values[0] = int16_t(colour);
  return 1;
}

int choose_drawing_color(int, int16_t* values) { return choose_colour("Colors", 28, values); }
int choose_fill_color(int, int16_t* values) { return choose_colour("Fill", 29, values); }

// The values are style, pattern and thickness; the dialog takes style, thickness and pattern.
int choose_line_style(int, int16_t* values) {
  int style = values[0], thickness = values[2];
  unsigned pattern = uint16_t(values[1]);
  if (!styles::LineStyleDialog(style, thickness, pattern)) return 0;
  if (style == values[0] && int16_t(pattern) == values[1] && thickness == values[2]) return 0;
  values[0] = int16_t(style);
  values[1] = int16_t(pattern);
  values[2] = int16_t(thickness);
  return 1;
}

// A fill style's pattern number from the grid; a custom fill's eight rows in the editor.
int choose_fill_pattern(int base_kind, int16_t* values) {
  if (base_kind == kind_fill_style) {
    int pattern = values[0];
    ui::pattern_chooser("Patterns", pattern);
    if (pattern == values[0]) return 0;
    values[0] = int16_t(pattern);
    return 1;
  }
  styles::Pattern rows;
  for (int i = 0; i < 8; ++i) rows[i] = uint8_t(values[i]);
  if (styles::PatternEditor(196, 40, rows, 0) != 1) return 0;
  bool changed = false;
  for (int i = 0; i < 8; ++i) changed |= rows[i] != uint8_t(values[i]);
  if (!changed) return 0;
  for (int i = 0; i < 8; ++i) values[i] = rows[i];
  return 1;
}

// A list pick: -1 (Escape, Exit) and the current value change nothing.
int take_pick(int picked, int16_t* values) {
  if (picked < 0 || picked == values[0]) return 0;
  values[0] = int16_t(picked);
  return 1;
}

int choose_write_mode(int, int16_t* values) {
  return take_pick(ui::pick_write_mode(values[0]), values);
}
int choose_font_size(int, int16_t* values) {
  return take_pick(ui::pick_font_size(values[0], ui::ListPlace::at_pointer), values);
}
int choose_font_style(int, int16_t* values) {
  return take_pick(ui::pick_font_style(values[0], ui::ListPlace::at_pointer), values);
}

// The designer on a record of the base's fourteen values, compared whole with a kept copy.
int choose_button_style(int, int16_t* values) {
  ButtonStyle record{};
  std::memcpy(&record, values, k_button_style_values * sizeof(int16_t));
  const ButtonStyle kept = record;
  if (RunDesigner(&record, 0) != 1) return 0;
  if (std::memcmp(&record, &kept, sizeof record) == 0) return 0;
  std::memcpy(values, &record, k_button_style_values * sizeof(int16_t));
  return 1;
}

// A button given a style of fixed size drops its second corner to take that size, and so does
// one given a clipboard or icon face, which brings its own; one without a second corner under
// a style that sizes by dragging gets a 100 x 25 area.
void fit_button(SceneObject& button, const int16_t* style) {
  if (!holds_values(button, 0, 4)) return;
  int16_t* v = button.values;
  const uint16_t own_size = k_bs_clipboard | k_bs_user_icon;
  if (style[0] != 0 || style[1] != 0 || (uint16_t(style[3]) & own_size)) {
    v[2] = v[3] = 0;
  } else if (v[2] == 0 || v[3] == 0) {
    v[2] = int16_t(v[0] + 100);
    v[3] = int16_t(v[1] + 25);
  }
}

// --- Attribute actions ---------------------------------------------------------------------

struct EditedValues {
  int first, count;
};

struct AttributeAction {
  EditorAction action;
  int base_a, base_b;       // the base kinds; the nearest of either is the base
  EditedValues on_a, on_b;  // the values edited on a base of kind base_a, of base_b
  uint16_t bit;
  int no_base_topic;
  const char* no_base_text;
  int (*choose)(int base_kind, int16_t* values);
  void (*fit_object)(SceneObject& object, const int16_t* new_values);  // null: none
};

// clang-format off
constexpr AttributeAction k_attribute_actions[] = {
    {action_drawing_color, kind_color, kind_color, {0, 1}, {0, 1}, attr_draw_color, 582,
     "No Base Color to work with", choose_drawing_color, nullptr},
    {action_line_pattern, kind_line_style, kind_line_style, {0, 3}, {0, 3}, attr_line_style, 585,
     "No Base Line Style to work with", choose_line_style, nullptr},
    {action_fill_color, kind_fill_style, kind_custom_fill, {1, 1}, {8, 1}, attr_fill_color, 586,
     "No Base Fill Pattern to work with", choose_fill_color, nullptr},
    {action_fill_pattern, kind_fill_style, kind_custom_fill, {0, 1}, {0, 8}, attr_fill_color,
     586, "No Base Fill Pattern to work with", choose_fill_pattern, nullptr},
    {action_write_mode, kind_write_mode, kind_write_mode, {0, 1}, {0, 1}, attr_write_mode, 583,
     "No Base Write Mode to work with", choose_write_mode, nullptr},
    {action_font_size, kind_font_style, kind_font_style, {2, 1}, {2, 1}, attr_text_font, 584,
     "No Base Font to work with", choose_font_size, nullptr},
    {action_font_style, kind_font_style, kind_font_style, {0, 1}, {0, 1}, attr_text_font, 584,
     "No Base Font to work with", choose_font_style, nullptr},
    {action_button_style, kind_button_style, kind_button_style, {0, 14}, {0, 14},
     attr_button_style, 587, "No Base Button Style to work with", choose_button_style,
     fit_button},
};
// clang-format on

const AttributeAction* attribute_action(EditorAction action) {
  for (const AttributeAction& a : k_attribute_actions)
    if (a.action == action) return &a;
  return nullptr;
}

void write_values(SceneObject& object, int first, int count, const int16_t* values) {
  std::copy(values, values + count, object.values + first);
}

// Changes one attribute for node's object: the base before it, the user's choice, the
// adjustment.
void change_attribute(LinkedList* scene, ListNode* node, const AttributeAction& a) {
  ListNode* base = find_kind(node->prev, a.base_a, a.base_b, search_backward);
  const SceneObject* base_object = base ? object_of(base) : nullptr;
  const EditedValues edited = base_object && base_object->kind == a.base_a ? a.on_a : a.on_b;
  // A base too short to hold the attribute (a malformed script) sets nothing either.
  if (!base_object || !holds_values(*base_object, edited.first, edited.count)) {
    platform::msg_box(a.no_base_topic, "%s", a.no_base_text);
    return;
  }
  int16_t old_values[k_max_attribute_values], new_values[k_max_attribute_values];
  std::copy_n(base_object->values + edited.first, edited.count, old_values);
  std::copy_n(old_values, edited.count, new_values);
  if (!a.choose(base_object->kind, new_values)) return;
  // The object is fitted only once the adjustment took place, so that a failed one leaves the
  // scene as it was.
  if (AdjustAttribute(
          scene, node, base,
          {a.base_a, a.base_b, a.bit, edited.first, edited.count, old_values, new_values}) &&
      a.fit_object)
    a.fit_object(*object_of(node), new_values);
}

// --- The other actions ---------------------------------------------------------------------

void command_values(LinkedList* scene, ListNode* node) {
  object_editing.object_deleted = 0;
  if (EditObject(scene, node, EditorForm::menu) == 2) ObjectChanged = 1;
  if (object_editing.object_deleted) ObjectDeleted = 1;
  object_editing.object_deleted = 0;
}

// A failed copy is silent; the flag then only costs a redraw.
void duplicate(LinkedList* scene, ListNode* node) {
  if (object_duplicate(scene, node)) scene_modified = 1;
  ObjectChanged = 1;
}

void kill_object(LinkedList* scene, ListNode* node) {
  if (ui::ask_yes_no(40, 20, "Delete this from the Scene?", 1, k_topic_delete) != 1) return;
  SceneObject* object = object_of(node);
  list_remove(scene, node, 0);
  object_free(object);
  scene_modified = 1;
  ObjectDeleted = 1;
}

// The flood fill's own value 2; no other object depends on it.
void border_color(ListNode* node) {
  SceneObject& fill = *object_of(node);
  if (!holds_values(fill, 2, 1)) return;
  int colour = fill.values[2];
  ui::color_chooser("Border", colour, 1, k_topic_border_color);
  if (colour == fill.values[2]) return;
  fill.values[2] = int16_t(colour);
  scene_modified = 1;
  ObjectChanged = 1;
}

void run_action(LinkedList* scene, ListNode* node, EditorAction action) {
  switch (action) {
    case action_command_values:
      command_values(scene, node);
      return;
    case action_duplicate:
      duplicate(scene, node);
      return;
    case action_kill:
      kill_object(scene, node);
      return;
    case action_border_color:
      border_color(node);
      return;
    default:
      if (const AttributeAction* a = attribute_action(action)) change_attribute(scene, node, *a);
      return;
  }
}

// Frees the objects and nodes of a staging list.
void free_copies(LinkedList& copies) {
  for (ListNode* n = copies.head; n; n = n->next) object_free(object_of(n));
  list_clear(&copies, 0);
}

}  // namespace

int editor_menu(const SceneObject& object, EditorMenuItem (&items)[k_editor_menu_items]) {
  int n = 0;
  for (const EditorMenuItem& i : k_fixed_items) items[n++] = i;
  if (object.kind == kind_flood_fill) items[n++] = k_border_item;
  if (object.kind == kind_button) items[n++] = k_button_style_item;
  const CommandDef* row = command_def(object.kind);
  const uint16_t mask = row ? row->attribute_mask : 0;
  for (const AttributeItem& i : k_attribute_items)
    if (mask & i.mask_bit) items[n++] = i.item;
  return n;
}

int AdjustAttribute(LinkedList* scene, ListNode* object, ListNode* base,
                    const AttributeChange& change) {
  ListNode* before =
      find_attribute(object->prev, change.stop_a, change.stop_b, change.bit, search_backward);
  ListNode* after =
      find_attribute(object->next, change.stop_a, change.stop_b, change.bit, search_forward);
  SceneObject& b = *object_of(base);
  const int copies_wanted = before && after ? 2 : before || after ? 1 : 0;
  LinkedList copies{};
  for (int i = 0; i < copies_wanted; ++i) {
    if (!object_duplicate(&copies, base)) {
      free_copies(copies);
      report_no_memory(0, "Scene Adjustments");
      return 0;
    }
  }
  if (before && after) {
    ListNode* keeps_old = copies.head;
    ListNode* takes_new = copies.tail;
    write_values(*object_of(keeps_old), change.first, change.count, change.old_values);
    write_values(*object_of(takes_new), change.first, change.count, change.new_values);
    list_move_before(&copies, takes_new, scene, object);
    list_move_before(&copies, keeps_old, scene, after);
  } else if (before) {
    write_values(*object_of(copies.head), change.first, change.count, change.new_values);
    list_move_before(&copies, copies.head, scene, object);
  } else if (after) {
    write_values(*object_of(copies.head), change.first, change.count, change.old_values);
    write_values(b, change.first, change.count, change.new_values);
    list_move_before(&copies, copies.head, scene, after);
  } else {
    write_values(b, change.first, change.count, change.new_values);
  }
  scene_modified = 1;
  ObjectChanged = 1;
  return 1;
}

int EditorOptions(LinkedList* scene, ListNode* node) {
  if (!scene || !node || !node->payload) return 0;
  EditorMenuItem items[k_editor_menu_items] = {};
  const int n = editor_menu(*object_of(node), items);
  const char* labels[k_editor_menu_items] = {};
  for (int i = 0; i < n; ++i) labels[i] = items[i].label;
  const int picked = ui::choose_from_list(-1, -1, std::span<const char* const>(labels, size_t(n)),
                                          "Editor options", -1, k_topic_menu);
  if (picked < 0 || items[picked].action == action_exit) {
    platform::mouse_full_limits();
    return 0;
  }
  run_action(scene, node, items[picked].action);
  platform::mouse_full_limits();
  return 1;
}
