#pragma once
// The "Editor options" menu of the Edit Region tool, on the one object the tool selected:
// duplicate, kill, the object editor, a flood fill's border colour, and every drawing attribute
// the object is drawn with. Objects carry no attributes: the nearest earlier attribute command
// of the kind (the base) sets them, so a change for one object edits that base in place or
// inserts copies of it, so that the other objects sharing the base keep what they had.

#include <cstdint>

#include "scene/scene.h"

// Set by the menu: the object left the scene, or the scene changed in any other way. The caller
// clears both after reading them.
extern int16_t ObjectDeleted;
extern int16_t ObjectChanged;

// Opens the menu at the pointer for node's object and runs the item picked. 0 after Exit or
// Escape, 1 after any other item, whether or not it changed anything.
int EditorOptions(LinkedList* scene, ListNode* node);

// What the menu offers, in its order.
enum EditorAction : int16_t {
  action_exit = 0,
  action_command_values = 1,
  action_drawing_color = 2,
  action_line_pattern = 3,
  action_fill_color = 4,
  action_fill_pattern = 5,
  action_write_mode = 6,
  action_font_size = 7,
  action_font_style = 8,
  action_border_color = 9,
  action_button_style = 10,
  action_duplicate = 11,
  action_kill = 12,
};

inline constexpr int k_editor_menu_items = 13;         // the most a menu offers: one per action
inline constexpr int k_editor_menu_label_length = 21;  // every label, tildes included

struct EditorMenuItem {
  const char* label;  // 21 characters, the hot letter between tildes
  EditorAction action;
};

// The menu for object: Exit, Duplicate, Kill object, Command Values, Border Color for a flood
// fill, Button Style for a button, then one item per attribute of the kind's mask. Returns the
// number of items written to items.
int editor_menu(const SceneObject& object, EditorMenuItem (&items)[k_editor_menu_items]);

// One attribute change for AdjustAttribute: the values first .. first + count - 1 of the base
// become new_values for the object, while the objects that shared the base keep old_values.
struct AttributeChange {
  int stop_a, stop_b;  // kinds that end the searches for objects sharing the base
  uint16_t bit;        // the attribute bit of the kinds that depend on the base
  int first, count;    // the edited values of the base
  const int16_t* old_values;
  const int16_t* new_values;
};

// Gives object the new values of base (which holds the edited values): written into base when no
// other object depends on it between the stop kinds, otherwise through copies of base inserted
// before object and before the next dependent object. Sets ObjectChanged and returns 1; 0 after
// "Scene Adjustments" through report_no_memory when a copy cannot be made, with the scene as it
// was.
int AdjustAttribute(LinkedList* scene, ListNode* object, ListNode* base,
                    const AttributeChange& change);
