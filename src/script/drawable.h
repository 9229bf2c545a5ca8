#pragma once
// Which objects the scene replay acts on: every kind's action demands an exact value count
// (polygons an odd count of at least 3, text blocks a minimum), and text actions a text.
// Objects that fail are skipped by the replay without a message; vgx check reports them.

#include "scene/scene.h"

// 1 when the replay performs the object's action (or the kind has none to perform), 0 when it
// skips the object for its value count or a missing text.
int object_drawable(const SceneObject* object);
