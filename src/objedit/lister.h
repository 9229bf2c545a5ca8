#pragma once
// The object lister: the whole scene as a scrolling list of object descriptions, one line per
// object in scene order; picking a line opens the object editor on that object.

// The Object Lister command (Alt-O, the Options menu, the toolbox): "There is nothing to view"
// for an empty scene; otherwise the list, and a full redraw afterwards when an edit changed
// the scene. Clears a pending MOVE first.
void OpenLister();

// Draws one lister row: the object's description cut to chars, on a grey cell, in blue when it
// holds a "%", else in black. object is the row's payload, a SceneObject.
void lister_draw_row(int chars, const void* object, int x, int y);
