#pragma once
// Which objects the scene replay acts on: every kind's action demands an exact value count
// (polygons an odd count of at least 3, text blocks a minimum), and text actions a text.
// Objects that fail are skipped by the replay without a message; vgx check reports them, and
// the buttons the replay refuses because no button style came before them.

#include "scene/scene.h"

// 1 when the replay performs the object's action (or the kind has none to perform), 0 when it
// skips the object for its value count or a missing text.
int object_drawable(const SceneObject* object);

// What the objects replayed so far leave for the next one; a replay starts from zero.
struct ReplayTrace {
  int button_style_defined;  // a drawable "1B" came before
};

enum ReplayOutcome {
  replay_draws,            // the replay performs the object's action
  replay_skips_values,     // object_drawable refuses it
  replay_no_button_style,  // a button before any button style: "No Button Style defined"
};

// The outcome of replaying object after the objects trace has seen; notes the object in trace.
ReplayOutcome replay_outcome(const SceneObject* object, ReplayTrace& trace);
