#pragma once
// The status bar along the bottom edge: write mode, tool, fill toggle, character size and font,
// and swatches of the line style, fill pattern and the three colours. It saves the screen area
// it covers and puts it back when hidden.

struct StatusBarState {
  int visible;  // the user wants it shown (on at start; the setup file keeps it)
  int drawn;    // drawn now, with the area under it saved
};
extern StatusBarState status_bar;

// Draws the bar from the drawing state and the current tool when visible (saving the area under
// it first when not drawn yet); when not visible, puts the saved area back. Runs after every
// change of tool or drawing state.
void RefreshStatusBar();
// Puts the saved area back when the bar is drawn.
void HideStatusBar();
// Flips the visible flag and refreshes.
void ToggleStatusBar();
// The screen under the bar was redrawn: forget what was saved, then refresh.
void status_bar_after_redraw();
// Shows one line of text in the bar instead of its contents; hides the bar when not visible.
void StatusMessage(const char* text);
