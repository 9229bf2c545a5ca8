#pragma once
// Icon files (.ICN, .HIC): an image exactly as getimage lays it out. The "1I" replay, the
// lookup through the icon directories and the box drawn for a missing icon.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SceneObject;

// Files shorter than this are not icons.
inline constexpr long k_icon_min_length = 5;
// Nor are files longer than a getimage of the whole 640 x 350 screen.
inline constexpr long k_icon_max_length = 6 + 4L * 350 * 80;

// Opens name for reading; when that fails, looks for its name without directory in each icon
// directory in turn. On success name becomes the path opened and *from_dirs tells whether an
// icon directory supplied it. Null when found nowhere.
FILE* icon_open(std::string& name, int* from_dirs);

// The length of an open file in bytes, or -1.
long icon_file_length(FILE* f);

// Reads length bytes of f into image, zero-padded to at least the size its header promises so
// that putimage never reads past the end. 1, or 0 on a short read (errno says why) or when the
// header promises more than k_icon_max_length bytes the file does not hold (errno 0).
int icon_read(FILE* f, long length, std::vector<uint8_t>& image);

// Details for the icon messages: why a file of length bytes (-1: unknown) is no icon, and why
// icon_read failed on the file at path (the errno it left, or with 0 the header that claims
// too much).
std::string icon_length_problem(const std::string& path, long length);
std::string icon_read_problem(const std::string& path, const std::vector<uint8_t>& image,
                              int error_number);

// Bytes an image of the header's width and height occupies (6 + 4 x h x ceil(w / 8)).
long icon_image_size(const uint8_t* header);

// Gives object a copy of text in place of its old text; keeps the old one when out of memory.
void replace_object_text(SceneObject& object, const std::string& text);

// Replay of a "1I" with 6 values and a text: draws the icon at (#0, #1) with putimage
// operation #2, onto the clipboard too when #3 is 1. A missing file draws the "not available"
// box; a file found in an icon directory rewrites the object's text to that path.
void ReplayIcon(SceneObject& object);

// The box drawn in place of a missing icon: kind ("Icon", "Button Icon") and name, then
// "not available", light red and dotted. Restores colour, line style, font and size.
void DrawNotAvailable(int x, int y, const char* kind, const char* name);
