#pragma once
// The Edit Region tool: a click selects the object with a point nearest to the pointer and
// frames it with an XOR selection box of eight handles and point markers; the user then moves
// the object, stretches it by a handle, drags single points, inserts or deletes polygon
// vertices, deletes it, steps to the next object or opens the editor options. Every change is
// followed by a full redraw of the scene.

#include "scene/scene.h"

// A rectangle of the screen, corners included; a search area of all -1 is absent.
struct EditBox {
  int x0, y0, x1, y1;
};

inline constexpr EditBox k_no_search_area = {-1, -1, -1, -1};

// The points of an object in their plain form, as value indexes: point k is (values[i],
// values[i + 1]) with i = object_point_index(object, k), k from 0 to object_point_count - 1.
int object_point_count(const SceneObject& object);
int object_point_index(const SceneObject& object, int k);

// The object from start to the end of the Scene with a point (selection form) nearest to
// (x, y), only points inside area counting when it is set; the earlier object wins a tie.
// Null when no object has such a point.
ListNode* FindNearestObject(int x, int y, ListNode* start, EditBox area = k_no_search_area);

// The bounding box of node's object; "@" and "1U" measure with the "Y" and "1B" before it.
EditBox ObjectBox(const ListNode* node);

// 1 when the box is a single point.
int box_degenerate(const EditBox& box);

// Handle h (0-7: top-left, top middle, top-right, middle left, middle right, bottom-left,
// bottom middle, bottom-right) of box.
void box_handle(const EditBox& box, int h, int& x, int& y);

// Maps (x, y) from box a to box b, the corners onto the corners.
void MapToBox(int& x, int& y, const EditBox& a, const EditBox& b);

// Maps the points of object from box a to box b as a resize by a handle does.
void map_object_to_box(SceneObject& object, const EditBox& a, const EditBox& b);

// Adds (dx, dy) to every point of the object, each coordinate clamped to the screen.
void move_object(SceneObject& object, int dx, int dy);

// Removes vertex k of a polygon ("P" or "p"); refuses (topic 588) below 3 vertices. 1 when done.
int DeleteVertex(SceneObject& polygon, int vertex);
// Inserts a vertex after vertex k at the midpoint to the next (topic 589 from 255 vertices
// on). 1 when done.
int InsertVertex(SceneObject& polygon, int vertex);

// The XOR selection box of object with box: the box in colour 13, the handles (not for a
// degenerate box) and the point markers in colour 2. A second call removes it.
void SelectionBox(const SceneObject& object, const EditBox& box, int degenerate);

// Edits the object nearest to (x, y) until the user ends; "No Objects to edit" (topic 590)
// when there is none.
void EditAt(int x, int y);

// The tool's DragHandler: nothing on previews, EditAt at the commit's release point.
void edit_region_tool(int x0, int y0, int x1, int y1, int commit);
