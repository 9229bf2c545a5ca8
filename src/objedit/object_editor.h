#pragma once
// The object editor ("Object Editor Dialog"): one modal dialog for every command kind, its
// entry fields taken from the field descriptors of the object's row, with the object's text,
// Delete, Duplicate and Move. The lister and the editor menu open it.

#include <cstdint>

#include "scene/scene.h"

// What the editor shares with its callers across dialog runs.
struct ObjectEditing {
  ListNode* pending_move;       // node remembered by MOVE, or null
  SceneObject* pending_object;  // its object, to tell a node that left the scene
  int scene_changed;            // set by every change; the lister clears and reads it
  int object_deleted;           // set by a delete in the menu form
};
extern ObjectEditing object_editing;

// Who opened the editor: the lister (a delete marks the scene modified) or the editor menu (a
// delete sets object_deleted).
enum class EditorForm { lister, menu };

inline constexpr int k_editor_max_fields = 16;
inline constexpr int k_editor_x = 54, k_editor_y = 20, k_editor_width = 482;
inline constexpr int k_editor_title_length = 50;

// The editable fields the dialog shows for object: the row's count (0 when negative or when
// the row has no descriptors), at most 16 and never more than the values the object holds.
int editor_field_count(const SceneObject& object);

// The dialog's height for n fields: 93 with none, 301 from 15 fields on.
int editor_height(int n);

// Where entry field i of n sits, relative to the window: the first half (rounded up) in the
// left column at x 151, the rest at x 360, 26 pixels apart from y 40.
struct EditorFieldPlace {
  int x, y;
};
EditorFieldPlace editor_field_place(int i, int n);

// An entry's text as the value it stands for: the decimal number's low 16 bits, unsigned.
uint16_t editor_parse_value(const char* text);

// Edits the object of node (in scene). 2 when the scene changed (values written, object moved,
// duplicated or deleted: node is then freed), 0 otherwise. With a pending MOVE of another node
// that node is put before this one instead, without a dialog.
int EditObject(LinkedList* scene, ListNode* node, EditorForm form);
