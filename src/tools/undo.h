#pragma once
// Undo: takes back the most recent addition to the Scene, which is always its last object
// (every tool appends at the tail). A text block ("1T", its "1t" lines, "1E") goes as a whole.
// Reached by F9, Alt-U, the Options menu and the toolbox.

// Removes the last object (a whole text block when it ends in "1E") and redraws the scene;
// releases the region table's last entry for a "1M" or "1U"; the single object of a scene
// goes with "Last Object Removed!" and clears scene_modified. An empty scene gives "Nothing
// to UNDO!" and 0. Returns 1 when something was removed.
int undo_last();

// Removes the text block that ends at the tail: every object from the tail back to and
// including the nearest "1T" before it, or the tail alone when there is none. Returns 1.
int undo_text_block();
