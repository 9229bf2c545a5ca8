#pragma once
// The graphics surface: a software 640 x 350, 16-colour EGA screen with two pages, driven by free
// functions under the names and signatures of the graphics library the program was written for.
//
// Conventions every caller can rely on:
// - Drawing coordinates and the current position (CP) are relative to the viewport's top-left
//   corner; with clipping on, nothing is written outside the viewport.
// - Rectangles, bars and image areas include both corner pixels.
// - Only line, lineto, linerel, rectangle and drawpoly honour the XOR write mode; everything else
//   draws as COPY.
// - Fill patterns tile on absolute screen coordinates: pixel (x, y) uses bit 7 - (x mod 8) of row
//   y mod 8. A 1 bit writes the fill colour, a 0 bit writes 0.
// - The line pattern (style 4 only) restarts with its high bit at the first pixel of every line and
//   of every edge of rectangle and drawpoly; 1 bits draw, 0 bits leave the pixel alone.
#include <cstddef>
#include <cstdint>

namespace gfx {

constexpr int k_screen_width = 640;
constexpr int k_screen_height = 350;
constexpr int k_page_count = 2;
constexpr int k_palette_size = 16;

enum LineStyle {
  SOLID_LINE = 0,
  DOTTED_LINE = 1,
  CENTER_LINE = 2,
  DASHED_LINE = 3,
  USERBIT_LINE = 4
};
enum LineWidth { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum FillStyle {
  EMPTY_FILL = 0,
  SOLID_FILL,
  LINE_FILL,
  LTSLASH_FILL,
  SLASH_FILL,
  BKSLASH_FILL,
  LTBKSLASH_FILL,
  HATCH_FILL,
  XHATCH_FILL,
  INTERLEAVE_FILL,
  WIDE_DOT_FILL,
  CLOSE_DOT_FILL,
  USER_FILL
};
enum PutOp { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
enum Font {
  DEFAULT_FONT = 0,
  TRIPLEX_FONT = 1,
  SMALL_FONT = 2,
  SANS_SERIF_FONT = 3,
  GOTHIC_FONT = 4
};
enum Direction { HORIZ_DIR = 0, VERT_DIR = 1 };
enum Justify { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

struct viewporttype {
  int left, top, right, bottom;  // absolute screen corners, inclusive
  int clip;                      // 1 clipping on
};
struct palettetype {
  unsigned char size;                  // always 16
  signed char colors[k_palette_size];  // 6-bit EGA values
};
struct linesettingstype {
  int linestyle;
  unsigned upattern;
  int thickness;
};
struct fillsettingstype {
  int pattern;  // fill style 0-12
  int color;
};
struct textsettingstype {
  int font, direction, charsize, horiz, vert;
};
struct pointtype {
  int x, y;
};

// Start-up state: both pages cleared to 0, page 0 active and visible, every attribute at its
// default.
void initgraph();
// Resets the attributes (viewport, CP, colours, palette, styles, text) without touching the pages.
void graphdefaults();

// Metrics.
int getmaxx();                              // 639
int getmaxy();                              // 349
int getmaxcolor();                          // 15
void getaspectratio(int* xasp, int* yasp);  // 7750, 10000

// Attributes.
void setcolor(int color);  // colour 0-15 for lines, outlines, pixels of shapes and text
int getcolor();
// Entry 0 takes the value of entry color; setbkcolor(0) gives entry 0 back its own value.
void setbkcolor(int color);
int getbkcolor();
void setwritemode(int mode);  // 0 COPY, 1 XOR
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(linesettingstype* settings);
void setfillstyle(int pattern, int color);  // pattern 0-11; 12 selects the last user pattern
void setfillpattern(const char* upattern, int color);  // 8 rows, top first; selects style 12
void getfillpattern(char* upattern);                   // copies out the user pattern
void getfillsettings(fillsettingstype* settings);
void settextstyle(int font, int direction, int charsize);  // charsize 0: the user size
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
void gettextsettings(textsettingstype* settings);
void setpalette(int colornum,
                int color);  // entry 0-15 takes the 6-bit value; pixels stay as they are
void getpalette(palettetype* palette);
palettetype* getdefaultpalette();
void setallpalette(const palettetype* palette);  // entries with value -1 keep their value

// Viewport.
void setviewport(int left, int top, int right, int bottom,
                 int clip);  // absolute corners; CP to (0, 0)
void getviewsettings(viewporttype* viewport);
void clearviewport();  // fills the viewport with 0, CP to (0, 0)
void cleardevice();    // fills the active page with 0, CP to (0, 0)

// Current position and lines.
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();
void line(int x1, int y1, int x2, int y2);  // both end points lit; CP unchanged
void lineto(int x, int y);                  // from the CP, which moves to (x, y)
void linerel(int dx, int dy);
void rectangle(int left, int top, int right, int bottom);
void drawpoly(int numpoints, const int* polypoints);  // open: x, y pairs; repeat the first to close

// Filled shapes: fill pattern and fill colour; outlines in the drawing colour.
void bar(int left, int top, int right, int bottom);  // no outline
void fillpoly(int numpoints,
              const int* polypoints);  // closed, even-odd rule, outlined like drawpoly
void fillellipse(int x, int y, int xradius, int yradius);
void pieslice(int x, int y, int stangle, int endangle,
              int radius);  // radius corrected by the aspect
void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
void floodfill(int x, int y, int border);  // 4-connected region up to pixels of colour border

// Curves: solid, in the drawing colour and line thickness; angles in degrees counter-clockwise from
// 3 o'clock, an end below the start runs through 360. The vertical radius of circle, arc and
// pieslice is trunc(radius x 7750 / 10000).
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);

// Pixels.
void putpixel(int x, int y, int color);  // always COPY
unsigned getpixel(int x, int y);         // from the active page; 0 outside the screen

// Text: font 0 draws 8 x 8 cells times the size; fonts 1-4 are stroked. Only left-justified
// horizontal outtext advances the CP (by textwidth).
void outtext(const char* text);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);  // font 0: 8 x size; stroked: the box down to the baseline

// Images in the planar layout of icon files: word width - 1, word height - 1, then per row the
// intensity, red, green and blue planes of ceil(width / 8) bytes, leftmost pixel in the high bit,
// then a zero word.
unsigned imagesize(int left, int top, int right, int bottom);  // bytes, 0xFFFF when over 16 bits
void getimage(int left, int top, int right, int bottom, void* bitmap);  // from the active page
void putimage(int left, int top, const void* bitmap, int op);           // op: PutOp, clipped
// putimage for a buffer of known length: draws nothing and returns 0 when size is shorter than the
// image its header describes; returns 1 when drawn.
int putimage_checked(int left, int top, const void* bitmap, size_t size, int op);

// Pages.
void setactivepage(int page);  // 0 or 1: where drawing, getimage and getpixel go
void setvisualpage(int page);  // 0 or 1: what is shown
int getactivepage();
int getvisualpage();

// For the backends and the PNG writers.
const uint8_t* page_pixels(int page);  // 640 x 350 colour indices, row-major, top row first
uint32_t ega_rgb(int value);           // 6-bit EGA value as 0xRRGGBB

}  // namespace gfx
