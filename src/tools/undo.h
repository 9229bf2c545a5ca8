#pragma once
// Undo: takes back the most recent addition to the Scene, which is always its last object
// (every tool appends at the tail). A text block ("1T", its "1t" lines, "1E") goes as a whole.
// Reached by F9, Alt-U, the Options menu and the toolbox.
//
// Redo puts back what the last Undos took back, one Undo at a time, newest first. Undo keeps
// the objects it takes back for it instead of freeing them. They stay available only while the
// Scene is exactly as the last Undo or Redo left it (its fingerprint tells): any other change
// to the Scene, by whatever routine, makes them unreachable, and they are freed at the next
// Undo or Redo, by New Scene and loading with erase, and at the end of the run. Reached by
// Shift-F9 and the Options menu.

// Removes the last object (a whole text block when it ends in "1E") and redraws the scene;
// releases the region table's last entry for a "1M" or "1U"; the single object of a scene
// goes with "Last Object Removed!" and clears scene_modified. An empty scene gives "Nothing
// to UNDO!" and 0. Returns 1 when something was removed.
int undo_last();

// Removes the text block that ends at the tail: every object from the tail back to and
// including the nearest "1T" before it, or the tail alone when there is none. Returns 1.
int undo_text_block();

// Appends again, in their old order, the objects the last Undo took back, marks the scene
// modified and redraws it (which enters a "1M" or "1U" into the region table as the replay
// does). Without anything to put back: "Nothing to REDO!" and 0. Returns 1 when something was
// put back.
int redo_last();

// Frees everything kept for Redo.
void redo_forget();
