#pragma once
// The scene renderer: the screen is rebuilt by clearing it and replaying every SceneObject in
// order. A replay also rebuilds the emitted state, text window, viewport, clipboard, mouse
// regions and button style from the scene.

#include "scene/scene.h"

// Options and flags of the renderer.
struct RendererState {
  int show_invisible_points;  // Show Invisible Points (Alt-F7): mark points shapes do not draw
  int has_invisible_points;   // the last replay met an object with an invisible point
  int replaying;              // set while ReplayScene runs
  const SceneObject* replay_object;  // the object being replayed, null outside a replay
  int replay_number;                 // its place in the Scene, from 1
  int icon_modified;  // the zoom icon editor's edits are on the screen only; a replay clears it
};

extern RendererState renderer;

// Waits at the step prompt for a left click (and its release) or a key; returns 1 when the key
// was Escape. The default waits through the platform's mouse and keyboard.
using StepWait = int (*)();
// Installs wait and returns the previous one; null makes the prompt go on at once.
StepWait set_step_wait(StepWait wait);

// Installs what a redraw draws over the new picture (the editor's toolbox and status bar);
// null for nothing.
void set_redraw_overlays(void (*redraw)());

// Installs what a redraw draws under the scene (called with 1 after the clear) and over it
// (called with 0 after the replay, before the overlays): the grid lines; null for nothing.
void set_redraw_grid(void (*draw)(int under));

// Clears the screen and replays the scene inside the redraw bracket: the user's drawing
// choices are kept, the emitted state, text window and viewport are left as the scene ends.
void RedrawScene(int step);

// RedrawScene without the grid lines and the overlays, on the active page: the picture alone,
// as the grid snap's visual mode shows it on the second page.
void RedrawScenePlain();

// Installs what is told of every object a replay meets, before (done 0) and after (done 1) its
// action, and returns the previous one; null for nobody. vgx check judges the replay through it.
using ReplayObserver = void (*)(const SceneObject& object, int done);
ReplayObserver set_replay_observer(ReplayObserver observer);

// Replays every object of the Scene onto the surface as it stands; with step on, pauses after
// each object but the last (Escape at the prompt turns step off).
void ReplayScene(int step);

// Marks the points of objects that do not draw them (centres, capture corners, Bezier
// adjusters) in XOR, when the option is on and the last replay met any.
void ShowInvisiblePoints();

// Flips Show Invisible Points and redraws the scene.
void ToggleInvisiblePoints();

// The InvisiblePointMarker: five lines of five pixels centred on (x, y), in the current
// colour and write mode.
void draw_invisible_point_marker(int x, int y);
