#pragma once
// The resource images of CANVORA.RES: every bitmap of the user interface (toolbox faces, check
// boxes, chooser cells, arrows, the menu check mark, the designer's cells, the intro bricks).
// The file has no directory of its own: 118 images in the surface's image layout stored back to
// back; this table names them and gives their sizes, and each offset is the sum of the sizes
// before it. 97 images are loaded once at start-up; the button designer loads its 21 on demand.
// The module belongs to the toolkit, but sits here below it because the renderer's step prompt
// and the toolbox draw these images too.
// Every failure while loading is fatal to the editor: the loader reports it and returns it, and
// start-up ends the program with the exit code the failure names (80, or 75 when the file
// cannot be opened at start-up).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ui {

// The exit codes with which start-up ends when the images cannot be loaded; the loaders
// return them, 0 meaning loaded.
inline constexpr int exit_no_resource_file = 75;  // CANVORA.RES opens nowhere
inline constexpr int exit_bad_resource = 80;      // an image is missing, cut short or damaged

// name, bytes: the images in file order, one run of equal size and use per line. The
// designer's images are entries 76-96.
// clang-format off
#define CANVORA_RESOURCES(X) \
  X(SAVEREPL, 426) \
  X(DOWN_ARROW, 186) X(UP_ARROW, 186) X(LEFT_ARROW, 186) X(RIGHT_ARROW, 186) \
  X(SAVEMASK, 426) X(SAVE_ICON, 426) \
  X(BAR, 210) X(BOX, 210) X(LINE, 210) X(CIRCLE, 210) X(ELLIPSE, 210) X(ARC, 210) \
  X(POLYGON, 210) X(FILL, 210) X(ZOOM, 210) X(COPY, 210) X(PASTE, 210) X(PATTERN, 210) \
  X(PIXEL, 210) X(LINESTYLE, 210) X(GRIDSNAP, 210) X(COLOR, 210) X(FILLCOLOR, 210) \
  X(BORDERCOLOR, 210) \
  X(CLOSEBOX, 62) \
  X(NEWBUT, 426) \
  X(PICK_DOWN_ARROW, 86) \
  X(PICK_UP_ARROW, 86) \
  X(CHECKMARK, 78) \
  X(COL01, 222) X(COL02, 222) X(COL03, 222) X(COL04, 222) X(COL05, 222) X(COL06, 222) \
  X(COL07, 222) X(COL08, 222) X(COL09, 222) X(COL10, 222) X(COL11, 222) X(COL12, 222) \
  X(COL13, 222) X(COL14, 222) X(COL15, 222) X(COL16, 222) \
  X(PAT01, 374) X(PAT02, 374) X(PAT03, 374) X(PAT04, 374) X(PAT05, 374) X(PAT06, 374) \
  X(PAT07, 374) X(PAT08, 374) X(PAT09, 374) X(PAT10, 374) X(PAT11, 374) X(PAT12, 374) \
  X(LOADBUT, 426) X(SAVEBUTB, 426) \
  X(BUTTON, 210) \
  X(XBUTTON, 210) \
  X(SMBUTTON, 174) \
  X(GRAYBRIK, 286) \
  X(LEFTBRIK, 174) X(RGHTBRIK, 174) \
  X(BLANKBUT, 210) \
  X(BUTZOOM, 210) X(TEXTBUT, 210) X(PATREDIT, 210) \
  X(BIGBUT, 566) \
  X(LG_LEFT, 546) X(LG_RIGHT, 546) \
  X(LGREVBUT, 566) \
  X(PULLPAGE, 234) X(PULLMASK, 234) \
  X(TOP, 798) X(LEFT, 798) X(CENTER, 798) X(RIGHT, 798) X(BOTTOM, 798) \
  X(BCOL00, 210) X(BCOL01, 210) X(BCOL02, 210) X(BCOL03, 210) X(BCOL04, 210) X(BCOL05, 210) \
  X(BCOL06, 210) X(BCOL07, 210) X(BCOL08, 210) X(BCOL09, 210) X(BCOL10, 210) X(BCOL11, 210) \
  X(BCOL12, 210) X(BCOL13, 210) X(BCOL14, 210) X(BCOL15, 210) \
  X(PIESLICE, 210) X(EPISLICE, 210) X(TBMOUSE, 210) X(TBBUT, 210) X(EARC, 210) X(BEZIER, 210) \
  X(IMPTEXT, 210) X(MBLEFT, 210) X(MBRIGHT, 210) X(MBTOP, 210) X(MBBOTTOM, 210) \
  X(MBRELEAS, 210) X(EDITPAL, 210) X(OBJLIST, 210) X(CLIPEDIT, 210) X(CLIPMOVE, 210) \
  X(CLIPSTYL, 210) X(CLIPFTYP, 210) X(CLIPFSIZ, 210) X(CLIPUNDO, 210) X(CLIPDISP, 210)
// clang-format on

// Index of each image in the file, named as in the file: res::CLOSEBOX is entry 25.
namespace res {
#define CANVORA_RESOURCE_ID(name, size) name,
enum Id : int { CANVORA_RESOURCES(CANVORA_RESOURCE_ID) count };
#undef CANVORA_RESOURCE_ID
}  // namespace res

struct ResourceEntry {
  const char* name;  // upper case; unique
  uint16_t size;     // bytes of the stored image
  uint32_t offset;   // from the start of the file
};

inline constexpr int resource_count = 118;
inline constexpr uint32_t resource_file_size = 31952;
static_assert(res::count == resource_count);

namespace detail {
struct ResourceRow {
  const char* name;
  uint16_t size;
};
#define CANVORA_RESOURCE_ROW(name, size) {#name, size},
inline constexpr ResourceRow resource_rows[] = {CANVORA_RESOURCES(CANVORA_RESOURCE_ROW)};
#undef CANVORA_RESOURCE_ROW

constexpr std::array<ResourceEntry, resource_count> make_directory() {
  std::array<ResourceEntry, resource_count> dir{};
  uint32_t offset = 0;
  for (int i = 0; i < resource_count; ++i) {
    dir[i] = {resource_rows[i].name, resource_rows[i].size, offset};
    offset += resource_rows[i].size;
  }
  return dir;
}
}  // namespace detail

// The built-in directory of CANVORA.RES, in file order.
inline constexpr std::array<ResourceEntry, resource_count> ResourceDirectory =
    detail::make_directory();

static_assert(std::size(detail::resource_rows) == resource_count);
static_assert(ResourceDirectory[res::DOWN_ARROW].offset == 426);
static_assert(ResourceDirectory[res::BAR].offset == 2022);
static_assert(ResourceDirectory[res::CLOSEBOX].offset == 5802);
static_assert(ResourceDirectory[res::COL01].offset == 6540);
static_assert(ResourceDirectory[res::PAT01].offset == 10092);
static_assert(ResourceDirectory[res::GRAYBRIK].offset == 16026);
static_assert(ResourceDirectory[res::BIGBUT].offset == 17500);
static_assert(ResourceDirectory[res::PULLPAGE].offset == 19724);
static_assert(ResourceDirectory[res::TOP].offset == 20192);
static_assert(ResourceDirectory[res::BCOL00].offset == 24182);
static_assert(ResourceDirectory[res::PIESLICE].offset == 27542);
static_assert(ResourceDirectory[res::CLIPDISP].offset + ResourceDirectory[res::CLIPDISP].size ==
              resource_file_size);

// The 97 start-up images in the order they are loaded (the intro bricks last, so that they can
// be freed after the intro screen).
inline constexpr res::Id resource_startup_order[] = {
    res::SAVEREPL,      res::DOWN_ARROW, res::UP_ARROW,  res::LEFT_ARROW,
    res::RIGHT_ARROW,   res::SAVEMASK,   res::SAVE_ICON, res::BAR,
    res::BOX,           res::LINE,       res::CIRCLE,    res::ELLIPSE,
    res::ARC,           res::POLYGON,    res::FILL,      res::ZOOM,
    res::COPY,          res::PASTE,      res::PATTERN,   res::PIXEL,
    res::LINESTYLE,     res::GRIDSNAP,   res::COLOR,     res::FILLCOLOR,
    res::BORDERCOLOR,   res::CLOSEBOX,   res::NEWBUT,    res::PICK_DOWN_ARROW,
    res::PICK_UP_ARROW, res::CHECKMARK,  res::COL01,     res::COL02,
    res::COL03,         res::COL04,      res::COL05,     res::COL06,
    res::COL07,         res::COL08,      res::COL09,     res::COL10,
    res::COL11,         res::COL12,      res::COL13,     res::COL14,
    res::COL15,         res::COL16,      res::PAT01,     res::PAT02,
    res::PAT03,         res::PAT04,      res::PAT05,     res::PAT06,
    res::PAT07,         res::PAT08,      res::PAT09,     res::PAT10,
    res::PAT11,         res::PAT12,      res::LOADBUT,   res::SAVEBUTB,
    res::BUTTON,        res::XBUTTON,    res::SMBUTTON,  res::BLANKBUT,
    res::BUTZOOM,       res::TEXTBUT,    res::PATREDIT,  res::BIGBUT,
    res::LG_LEFT,       res::LG_RIGHT,   res::LGREVBUT,  res::PULLPAGE,
    res::PULLMASK,      res::PIESLICE,   res::EPISLICE,  res::TBMOUSE,
    res::TBBUT,         res::EARC,       res::BEZIER,    res::IMPTEXT,
    res::MBLEFT,        res::MBRIGHT,    res::MBTOP,     res::MBBOTTOM,
    res::MBRELEAS,      res::EDITPAL,    res::OBJLIST,   res::CLIPEDIT,
    res::CLIPMOVE,      res::CLIPSTYL,   res::CLIPFTYP,  res::CLIPFSIZ,
    res::CLIPUNDO,      res::CLIPDISP,   res::GRAYBRIK,  res::LEFTBRIK,
    res::RGHTBRIK,
};
static_assert(std::size(resource_startup_order) == 97);

// The designer's images, in the order they are loaded.
inline constexpr res::Id resource_designer_order[] = {
    res::TOP,    res::LEFT,   res::CENTER, res::RIGHT,  res::BOTTOM, res::BCOL00, res::BCOL01,
    res::BCOL02, res::BCOL03, res::BCOL04, res::BCOL05, res::BCOL06, res::BCOL07, res::BCOL08,
    res::BCOL09, res::BCOL10, res::BCOL11, res::BCOL12, res::BCOL13, res::BCOL14, res::BCOL15,
};
static_assert(std::size(resource_designer_order) == 21);

// Toolbox faces in button order, row by row (7 columns, 6 rows).
// clang-format off
inline constexpr res::Id toolbox_faces[] = {
    res::LINE,     res::PIXEL,    res::CIRCLE,   res::PATTERN,   res::ZOOM,     res::COLOR,       res::TEXTBUT,
    res::BOX,      res::BAR,      res::ELLIPSE,  res::LINESTYLE, res::COPY,     res::FILLCOLOR,   res::BUTZOOM,
    res::POLYGON,  res::FILL,     res::ARC,      res::GRIDSNAP,  res::PASTE,    res::BORDERCOLOR, res::PATREDIT,
    res::PIESLICE, res::BEZIER,   res::TBMOUSE,  res::MBLEFT,    res::MBTOP,    res::EDITPAL,     res::IMPTEXT,
    res::EPISLICE, res::EARC,     res::TBBUT,    res::MBRIGHT,   res::MBBOTTOM, res::MBRELEAS,    res::OBJLIST,
    res::CLIPEDIT, res::CLIPMOVE, res::CLIPSTYL, res::CLIPFTYP,  res::CLIPFSIZ, res::CLIPUNDO,    res::CLIPDISP,
};
// clang-format on
static_assert(std::size(toolbox_faces) == 42);

// The loaded images. image[i] is entry i's block, null while it is not loaded; the three tables
// are filled from it after the start-up load, in toolbox and chooser order.
struct ResourceImages {
  uint8_t* image[resource_count];
  const uint8_t* toolbox[42];       // toolbox_faces order
  const uint8_t* color_cell[16];    // COL01..COL16: colours 0..15
  const uint8_t* pattern_cell[12];  // PAT01..PAT12: fill styles 0..11
};
extern ResourceImages resource_images;

// Index of the entry called exactly name (case-sensitive), or -1.
int resource_find(std::string_view name);

// Width and height in pixels of a stored image (its header words plus one).
int resource_width(const uint8_t* image);
int resource_height(const uint8_t* image);

// Loads the image called name from file (opened under path, which messages name) into a new
// block, stores it through out (when not null) and returns it. Null after reporting why: the
// name is not in the table, no memory, the file is cut short, or the image's header describes
// another size than its entry holds (so that putimage never reads past the block).
uint8_t* resource_load(FILE* file, const char* path, const char* name, uint8_t** out);

// Opens CANVORA.RES for reading along the configuration search list; when that list is empty
// (the configuration was never read), along its default: the current directory, then the
// directory of the data files. The path opened goes to path (size bytes). Null when it is
// nowhere.
FILE* resource_open_file(char* path, size_t size);

// The start-up load: opens CANVORA.RES along the configuration search list, loads the 97
// start-up images into resource_images and fills the toolbox and chooser tables. Returns 0, or
// after reporting exit_no_resource_file or exit_bad_resource (then no image is kept).
int resource_load_all();

// The same load from a file already open under path: 0 or exit_bad_resource.
int resource_load_all_from(FILE* file, const char* path);

// Frees one image and clears its pointer (the intro bricks after the intro screen).
void resource_free(res::Id id);

// Frees the 97 start-up images (entries 0-75, then 97-117) and clears the tables.
void resource_free_all();

// Loads the designer's 21 images from "canvora.res" in the current directory. Returns 0;
// exit_no_resource_file when that file does not open (the designer tells the user and goes
// on); exit_bad_resource after reporting a failed image (none is kept; the program must end).
int resource_load_designer();

// Frees the designer's images.
void resource_free_designer();

}  // namespace ui
