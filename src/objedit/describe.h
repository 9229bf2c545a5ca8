#pragma once
// One-line, human-readable descriptions of scene objects, as the object lister shows them and
// the object editor uses as its title.

#include "scene/scene.h"

// At most 79 characters and the terminator. Bytes above 127 are code page 437 (0xF8 is the
// degree sign of the arc formats).
struct ObjectDescription {
  char text[80];
};

// The description of object: a static string valid until the next call. "" for null;
// " <UNKNOWN> : *** UNKNOWN OBJECT ***" for a kind outside the table. Values the object lacks
// read as 0. A "1U" shows its second corner while the current button style has no fixed size.
const char* Describe(const SceneObject* object);
