/*
 * Runs the modal dialog that edits one scene object's values and text, and can delete, duplicate
 * or move it. EditObject copies the values into an EditorRun, builds the controls over it and
 * loops in run_dialog until an action closes the window. Field edits stay in the run until accept
 * writes them back, while a new text or a deletion takes effect at once. MOVE spans two calls: the
 * first records the object in object_editing, the next puts it before the object then chosen.
 */
#include "objedit/object_editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "objedit/describe.h"
#include "platform/graphics.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "render/renderer.h"
#include "scene/command_table.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/help_hook.h"
#include "ui/message_box.h"
#include "ui/modal_input.h"
#include "ui/window.h"

ObjectEditing object_editing{};

namespace {

// Five characters hold 65535, the largest value show_entry can print.
constexpr int k_field_length = 5;
constexpr int k_text_limit = 70;  // the prompt edits this many; a longer text is refused
constexpr int k_topic_text_too_long = 641;
constexpr int k_topic_new_text = 660;
constexpr int k_topic_delete = 390;
constexpr int k_topic_icon_changes = 111;
constexpr int k_button_y = -35;
constexpr int k_button_x[] = {21, 95, 169, 243, 317, 391};

// The order is shared by k_labels, k_button_x, k_button_actions, k_button_letters and the first
// controls of a run, so a new button needs an entry in each. The title's control sits at index
// button_count.
enum Button { ok, cancel, remove, dupe, text, move, button_count };
constexpr const char* k_labels[button_count] = {"  ~O~K  ", "~C~ANCEL", "~D~ELETE",
                                                " DU~P~E ", " ~T~EXT ", " ~M~OVE "};
constexpr const char* k_no_text_label = " ---- ";

// What one dialog run works on.
struct EditorRun {
  ListNode* node;
  SceneObject* object;
  const CommandDef* row;
  int n;
  // Working copies, unsigned like the limits in FieldDesc; the object keeps its own values until
  // accept.
  uint16_t values[k_editor_max_fields];
  // The entry controls point into these buffers and field_of_control recognises them by address,
  // so a run must stay where it is once build_controls has filled it.
  char entries[k_editor_max_fields][k_field_length + 3];
  // Buttons, the title, then per field its entry and its label.
  ui::Control controls[button_count + 1 + 2 * k_editor_max_fields];
  int control_count;
  char title[k_editor_title_length + 1];
  ui::Window* window;
  bool text_changed, duplicated;
};

int first_field_control() { return button_count + 1; }

ui::Control button(int index, const char* label) {
  return ui::plain_button(k_button_x[index], k_button_y, label, 0, 0, 0);
}

ui::Control static_text(int x, int y, const char* text) {
  ui::Control c{};
  c.x = int16_t(x);
  c.y = int16_t(y);
  c.style = ui::control_plain_label;
  c.label = text;
  c.frame_colour = 0;
  c.help_topic = -1;
  return c;
}

// Sets the text style first because textwidth measures in the current one; the style stays set
// afterwards.
int default_text_width(const char* text) {
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  return gfx::textwidth(text);
}

void build_title(EditorRun& run) {
  std::snprintf(run.title, sizeof run.title, "%.*s", k_editor_title_length, Describe(run.object));
  run.controls[button_count] =
      static_text((k_editor_width - default_text_width(run.title)) / 2, 14, run.title);
}

// A negative value shows in its unsigned form: -1 appears as 65535.
void show_entry(EditorRun& run, int i) {
  std::snprintf(run.entries[i], sizeof run.entries[i], "%u", unsigned(run.values[i]));
}

void build_controls(EditorRun& run) {
  for (int b = 0; b < button_count; ++b) run.controls[b] = button(b, k_labels[b]);
  if (!run.row->has_text) run.controls[text].label = k_no_text_label;
  build_title(run);
  int next = first_field_control();
  for (int i = 0; i < run.n; ++i) {
    const FieldDesc& field = run.row->fields[size_t(i)];
    const EditorFieldPlace at = editor_field_place(i, run.n);
    show_entry(run, i);
    ui::Control& entry = run.controls[next++];
    entry = ui::Control{};
    entry.x = int16_t(at.x);
    entry.y = int16_t(at.y);
    entry.field_length = k_field_length;
    entry.field_buffer = run.entries[i];
    entry.frame_colour = ui::k_no_frame;
    entry.active = 1;
    entry.latching = 1;
    entry.help_topic = field.help;
    // A field without a label takes one control instead of two, so a control's index can't be
    // computed from its field number.
    if (field.label)
      run.controls[next++] =
          static_text(at.x - default_text_width(field.label) - 8, at.y + 6, field.label);
  }
  run.control_count = next;
}

// The field of an entry control, or -1 for another control.
int field_of_control(const EditorRun& run, int index) {
  for (int i = 0; i < run.n; ++i)
    if (run.controls[index].field_buffer == run.entries[i]) return i;
  return -1;
}

void draw_groove(const ui::Window& w) {
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  ui::draw_etched_line(w.x + 8, w.x + w.width - 9, w.y + 27);
}

void draw_dialog(EditorRun& run) {
  ui::dialog_draw(run.window, run.control_count, run.controls);
  platform::mouse_off();
  const ui::SurfaceAttributes saved = ui::surface_attributes_enter();
  draw_groove(*run.window);
  ui::surface_attributes_leave(saved);
  platform::mouse_on();
}

void redraw_title(EditorRun& run) {
  const ui::Window& w = *run.window;
  platform::mouse_off();
  const ui::SurfaceAttributes saved = ui::surface_attributes_enter();
  // Wipes the old title, which may be wider than the new one. The strip ends at y + 26, one row
  // above the groove that draw_dialog drew at y + 27.
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(w.x + 10, w.y + 8, w.x + w.width - 11, w.y + 26);
  ui::surface_attributes_leave(saved);
  build_title(run);
  ui::control_draw(run.window, button_count, run.controls);
}

// Every entry is checked, so that one left by Tab is not missed.
void validate_fields(EditorRun& run) {
  for (int i = 0; i < run.n; ++i) {
    const FieldDesc& field = run.row->fields[size_t(i)];
    // accept writes run.values and not the entries, so typed text counts only once it has been
    // parsed here.
    const uint16_t value = editor_parse_value(run.entries[i]);
    if (value >= field.minimum && value <= field.maximum) {
      run.values[i] = value;
      continue;
    }
    platform::msg_box(field.help, "%s must be in the range %u-%u", field.label ? field.label : "",
                      unsigned(field.minimum), unsigned(field.maximum));
    // Puts back the last accepted value, since run.values[i] was not touched. An entry that passes
    // keeps its text as typed.
    show_entry(run, i);
  }
  for (int c = first_field_control(); c < run.control_count; ++c) {
    if (field_of_control(run, c) < 0) continue;
    run.controls[c].state = 0;
    ui::control_draw(run.window, c, run.controls);
  }
}

// Changes the object's text; 1 when it was replaced.
int text_question(EditorRun& run) {
  SceneObject* object = run.object;
  if (!run.row->has_text) {
    platform::beep_short();
    return 0;
  }
  if (object->text && std::strlen(object->text) > size_t(k_text_limit)) {
    platform::msg_box(k_topic_text_too_long,
                      "Text String is too long.  Use a Text Editor to modify it.");
    return 0;
  }
  char buffer[80] = {};
  if (object->text) std::snprintf(buffer, sizeof buffer, "%s", object->text);
  if (!ui::prompt_text(8, 40, buffer, k_text_limit, "Enter the new text data for this command",
                       k_topic_new_text))
    return 0;
  const size_t length = std::strlen(buffer);
  // The new text is allocated before the old one is freed, so that running out of memory leaves
  // the object's text intact.
  auto* copy = static_cast<char*>(store_alloc(length + 1));
  if (!copy) {
    report_no_memory(long(length + 1), "new Text String");
    return 0;
  }
  std::memcpy(copy, buffer, length + 1);
  store_free(object->text);
  object->text = copy;
  redraw_title(run);
  run.text_changed = true;
  // Set here and not left to accept, because Cancel does not undo a new text and the lister must
  // still redraw.
  object_editing.scene_changed = 1;
  scene_modified = 1;
  return 1;
}

bool values_differ(const EditorRun& run) {
  // The object stores signed values; without the cast a stored -1 would compare unequal to its own
  // copy, 65535.
  for (int i = 0; i < run.n; ++i)
    if (uint16_t(run.object->values[i]) != run.values[i]) return true;
  return false;
}

// Returns 2 when the object was edited or duplicated, 0 when there is nothing to write. The values
// were range-checked by validate_fields or come unchanged from the object.
int accept(EditorRun& run) {
  ui::window_close(run.window);
  if (!run.text_changed && !run.duplicated && !values_differ(run)) return 0;
  for (int i = 0; i < run.n; ++i) run.object->values[i] = int16_t(run.values[i]);
  object_editing.scene_changed = 1;
  scene_modified = 1;
  return 2;
}

// 1 when the user confirmed and the object is gone.
bool delete_flow(LinkedList* scene, EditorRun& run, EditorForm form) {
  // Any answer but 1, to this or to the icon question, leaves the dialog open and the object in
  // place.
  if (ui::ask_yes_no(40, 20, "Delete this from the Scene?", 1, k_topic_delete) != 1) return false;
  if (renderer.icon_modified &&
      ui::ask_yes_no(40, 20, "Icon modifications will be lost.  Are you sure??", 1,
                     k_topic_icon_changes) != 1)
    return false;
  ui::window_close(run.window);
  object_editing.scene_changed = 1;
  list_remove(scene, run.node, 0);
  object_free(run.object);
  scene_modified = 1;
  // Tells the menu's caller that its node is gone; command_values in the options menu turns this
  // into ObjectDeleted.
  if (form == EditorForm::menu) object_editing.object_deleted = 1;
  return true;
}

// The node may have been deleted since it was recorded, so it is only compared by address until
// the walk finds it. The payload test catches a node address that now belongs to another object.
bool in_scene(const LinkedList* scene, const ListNode* node, const SceneObject* object) {
  for (const ListNode* n = scene->head; n; n = n->next)
    if (n == node) return n->payload == object;
  return false;
}

// Step 1 of a run: a pending MOVE of another object is carried out instead of the dialog.
bool carry_out_pending_move(LinkedList* scene, ListNode* node) {
  ListNode* pending = object_editing.pending_move;
  SceneObject* pending_object = object_editing.pending_object;
  // Forgotten before the checks, so a pending MOVE lasts for one call whether or not it can be
  // carried out. Choosing the pending object itself drops the move and opens its dialog.
  object_editing.pending_move = nullptr;
  object_editing.pending_object = nullptr;
  if (!pending || pending == node || !in_scene(scene, pending, pending_object)) return false;
  // The object lands just before the chosen one: in a scene A B C, MOVE on C and then choosing A
  // gives C A B.
  list_move_before(scene, pending, scene, node);
  object_editing.scene_changed = 1;
  scene_modified = 1;
  return true;
}

enum class Action { none, accept, cancel, remove, dupe, text, move, help, field };

// The buttons in table order, and the letter of each (compared upper-cased).
constexpr Action k_button_actions[button_count] = {Action::accept, Action::cancel, Action::remove,
                                                   Action::dupe,   Action::text,   Action::move};
constexpr char k_button_letters[button_count] = {'O', 'C', 'D', 'P', 'T', 'M'};

// The key holds the scan code in its high byte and the character in its low byte. F1 and Enter are
// matched by scan code, Escape and the button letters by character.
Action action_of_key(uint16_t key) {
  const int scan = key >> 8, ch = std::toupper(key & 0xFF);
  if (scan == platform::k_scan_f1) return Action::help;
  if (ch == platform::k_char_escape) return Action::cancel;
  if (scan == platform::k_scan_enter) return Action::accept;
  for (int b = 0; b < button_count; ++b)
    if (ch == k_button_letters[b]) return k_button_actions[b];
  return Action::none;
}

// The next thing the user did: a control (through the dialog's hit test) or a key.
Action next_action(EditorRun& run) {
  for (;;) {
    int x = -1, y = -1;
    if (platform::mouse_read(x, y) & platform::k_button_left) {
      // A click acts where the button comes up, so that a field starts editing after it.
      platform::wait_left_release();
      // Read again for the position at release; the first reading is where the button went down.
      platform::mouse_read(x, y);
      const int index = ui::dialog_poll(run.window, x, y, run.control_count, run.controls);
      if (index >= 0 && index < button_count) return k_button_actions[index];
      if (index >= 0 && field_of_control(run, index) >= 0) return Action::field;
      if (platform::input_over()) return Action::cancel;
      continue;
    }
    if (const uint16_t key = platform::bios_key_waiting()) {
      platform::bios_key_read();
      const Action action = action_of_key(key);
      if (action != Action::none) return action;
      platform::beep_short();
      continue;
    }
    // Without this test the loop would spin forever once the input has ended; ending counts as
    // Cancel, so pending field edits are dropped.
    if (platform::input_over()) return Action::cancel;
  }
}

// Each path that returns has closed the window already, in accept, in delete_flow or under cancel.
// After a deletion the run's node and object are gone, so the loop must not continue.
int run_dialog(LinkedList* scene, EditorRun& run, EditorForm form) {
  for (;;) {
    switch (next_action(run)) {
      case Action::accept:
        return accept(run);
      case Action::cancel:
        ui::window_close(run.window);
        return 0;
      case Action::remove:
        if (delete_flow(scene, run, form)) return 2;
        break;
      // The copy is made before accept writes the edited values, so the edits go to the original
      // object alone.
      case Action::dupe:
        // A failed copy is silent; the edit is still accepted.
        run.duplicated = object_duplicate(scene, run.node) != 0;
        return accept(run);
      case Action::text:
        text_question(run);
        break;
      case Action::move:
        // The node and its object are recorded together for in_scene to check later. The move
        // stays pending even when accept finds nothing changed and returns 0.
        object_editing.pending_move = run.node;
        object_editing.pending_object = run.object;
        return accept(run);
      case Action::help:
        ui::show_help_topic(run.row->help);
        break;
      case Action::field:
        validate_fields(run);
        break;
      case Action::none:
        break;
    }
  }
}

}  // namespace

int editor_field_count(const SceneObject& object) {
  const CommandDef* row = command_def(object.kind);
  if (!row || row->fields.empty() || row->editable <= 0) return 0;
  const int held = object.values ? std::max<int>(object.count, 0) : 0;
  // The smallest of the three keeps loops over the fields inside both the object's values and the
  // run's arrays: a kind with 4 editable fields whose object holds 2 values gives 2. Missing
  // values or a negative count give 0.
  return std::min({int(row->editable), k_editor_max_fields, held});
}

int editor_height(int n) {
  // Two fields share a row, rounded up: 5 fields need 3 rows, so the height is 301 - 5 * 26 = 171.
  // From 15 fields on it is 301.
  const int rows = (n + 1) / 2;
  return rows < 8 ? 301 - (8 - rows) * 26 : 301;
}

EditorFieldPlace editor_field_place(int i, int n) {
  // The left column fills first and takes the odd field. With 5 fields, field 2 is at (151, 92)
  // and field 3 starts the right column at (360, 40). The step of 26 must match editor_height.
  const int rows = (n + 1) / 2;
  const bool left = i < rows;
  return {left ? 151 : 360, 40 + 26 * (left ? i : i - rows)};
}

uint16_t editor_parse_value(const char* text) {
  const char* p = text;
  while (*p == ' ') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + uint32_t(*p - '0');
  // The result wraps to 16 bits: "-1" gives 65535 and "99999" gives 34463, and the caller's range
  // check sees only that. Text without digits gives 0, and anything after the digits is ignored.
  return uint16_t(negative ? 0u - value : value);
}

int EditObject(LinkedList* scene, ListNode* node, EditorForm form) {
  if (!scene || !node || !node->payload) return 0;
  // Comes before any dialog is built, since the choice of this object was only the target of the
  // move.
  if (carry_out_pending_move(scene, node)) return 2;
  EditorRun run{};
  run.node = node;
  run.object = static_cast<SceneObject*>(node->payload);
  run.row = command_def(run.object->kind);
  // editor_field_count returns 0 for an unknown kind, so the substitute row's fields are not
  // indexed; it only keeps run.row from being null.
  if (!run.row) run.row = &CommandDefTable[kind_line_home];  // no fields, no text
  run.n = editor_field_count(*run.object);
  for (int i = 0; i < run.n; ++i) run.values[i] = uint16_t(run.object->values[i]);
  build_controls(run);
  const int height = editor_height(run.n);
  run.window =
      ui::window_open(k_editor_x, k_editor_y, k_editor_width, height, 0, 7, ui::window_style_box);
  if (!run.window) {
    report_no_memory(long(k_editor_width) * height, "Object Editor Dialog");
    return 0;
  }
  draw_dialog(run);
  return run_dialog(scene, run, form);
}
