#include "session/session_script.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "render/toolbox.h"
#include "shell/key_dispatch.h"
#include "ui/menubar.h"

namespace session {

namespace {

using shell::Cmd;
using shell::CommandRef;

// The drawing area the random points fall in: below the menubar's strip, so that a right click
// there opens the bar over no title and picks nothing.
constexpr int k_area_top = 24;
constexpr int k_area_bottom = 340;
constexpr int k_area_left = 4;
constexpr int k_area_right = 635;

// The letters of the PC keyboard's rows by scan code.
constexpr std::string_view k_row_q = "qwertyuiop";  // 16-25
constexpr std::string_view k_row_a = "asdfghjkl";   // 30-38
constexpr std::string_view k_row_z = "zxcvbnm";     // 44-50

// The play name of the key with scan code scan alone, or "" for one the tables do not use.
std::string key_of_scan(int scan) {
  if (scan >= 16 && scan <= 25) return std::string(1, k_row_q[scan - 16]);
  if (scan >= 30 && scan <= 38) return std::string(1, k_row_a[scan - 30]);
  if (scan >= 44 && scan <= 50) return std::string(1, k_row_z[scan - 44]);
  if (scan >= 59 && scan <= 68) return "F" + std::to_string(scan - 58);
  if (scan >= 84 && scan <= 93) return "shift+F" + std::to_string(scan - 83);
  if (scan >= 94 && scan <= 103) return "ctrl+F" + std::to_string(scan - 93);
  if (scan >= 104 && scan <= 113) return "alt+F" + std::to_string(scan - 103);
  if (scan >= 120 && scan <= 129) return "alt+" + std::to_string((scan - 119) % 10);
  return "";
}

// The play name of a stage 3 character.
std::string key_of_char(int ch) {
  if (ch == '\t') return "Tab";
  if (ch == ' ') return "Space";
  if (ch >= 'A' && ch <= 'Z') return std::string(1, char(ch - 'A' + 'a'));
  return std::string(1, char(ch));
}

// A key of one of the three stages and the command it runs.
struct KeyChoice {
  std::string name;
  CommandRef command;
};

// The commands that end the session: kept for its end.
bool ends_the_editor(Cmd cmd) { return cmd == Cmd::exit || cmd == Cmd::save_and_exit; }

std::vector<KeyChoice> stage_keys() {
  std::vector<KeyChoice> out;
  auto add = [&](const std::string& name, CommandRef command) {
    if (!name.empty() && command.cmd != Cmd::none && !ends_the_editor(command.cmd))
      out.push_back({name, command});
  };
  for (const shell::Stage1Row& row : shell::stage1_rows()) {
    const std::string base = key_of_scan(row.scan);
    if (base.find('+') != std::string::npos) {  // Alt-F7 and its kin are scan codes of their own
      add(base, row.alt);
      continue;
    }
    add("alt+" + base, row.alt);
    add("ctrl+" + base, row.ctrl);
    add("ctrl+shift+" + base, row.ctrl_shift);
    if (row.both_with_alt_ctrl) add("ctrl+alt+" + base, row.alt);  // the Ctrl command follows
  }
  for (const shell::Stage2Row& row : shell::stage2_rows()) add(key_of_scan(row.scan), row.command);
  for (const shell::Stage3Row& row : shell::stage3_rows()) add(key_of_char(row.ch), row.command);
  return out;
}

// A menu item as the drag that picks it.
struct MenuChoice {
  int x0, y0, x1, y1;
  CommandRef command;
};

std::vector<MenuChoice> menu_picks() {
  gfx::initgraph();
  ui::menubar_reset();
  ui::menu_layout();
  std::vector<MenuChoice> out;
  for (int m = 0; m < ui::menu_count; ++m) {
    const ui::MenuTitle& t = ui::menubar[m];
    const std::span<const CommandRef> rows = shell::menu_rows(m);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].cmd == Cmd::none || ends_the_editor(rows[i].cmd)) continue;
      const int x = t.title_box[0] + 10;
      const int y = t.drop_box[1] + int(i) * (ui::menu_char_height() + 4) + 7;
      out.push_back({x, 5, x + 10, y, rows[i]});
    }
  }
  return out;
}

// How the user answers what a command may have opened before the next thing.
enum class Follow { nothing, answer, click_then_answer, text_window, dismiss };

Follow follow_of(Cmd cmd) {
  switch (cmd) {
    case Cmd::tool:
      return Follow::nothing;
    case Cmd::set_left_border:
    case Cmd::set_right_border:
    case Cmd::set_top_border:
    case Cmd::set_bottom_border:
      return Follow::click_then_answer;
    case Cmd::resize_text:
      return Follow::text_window;
    // The output options stay as they are, so that no size limit refuses the final save.
    case Cmd::scene_options:
      return Follow::dismiss;
    default:
      return Follow::answer;
  }
}

// How a drawing tool is used until it has committed or given up, back at the main loop.
enum class Gesture {
  shape,       // a drag or a click
  two_stages,  // a drag, then a second drag for the angles (it reads no key)
  vertices,    // a drag, clicks, then right clicks: they alone end it (it reads no key)
  text,        // a click, typing, Escape
  prompted,    // a drag, then questions that read keys alone
  window,      // a drag that may open a window of its own
};

struct ToolUse {
  const char* key;  // the key that selects it
  Gesture gesture;
};

constexpr ToolUse k_tool_uses[] = {
    {"l", Gesture::shape},          {"r", Gesture::shape},          {"b", Gesture::shape},
    {"c", Gesture::shape},          {"o", Gesture::shape},          {"x", Gesture::shape},
    {"f", Gesture::shape},          {"g", Gesture::shape},          {"a", Gesture::two_stages},
    {"alt+y", Gesture::two_stages}, {"alt+d", Gesture::two_stages}, {"alt+v", Gesture::two_stages},
    {"p", Gesture::vertices},       {"alt+r", Gesture::vertices},   {"t", Gesture::text},
    {"u", Gesture::prompted},       {"alt+q", Gesture::prompted},   {"i", Gesture::window},
    {"m", Gesture::window},         {"z", Gesture::window},         {"alt+i", Gesture::window},
    {"ctrl+m", Gesture::window},
};

// The toolbox where it starts, with a margin: drawing gestures keep out of it, since a press
// there goes to its buttons.
constexpr int k_edit_region_button = 35;
static_assert(k_toolbox_tools[k_edit_region_button] == tool_edit_region);
constexpr int k_toolbox_x0 = 316, k_toolbox_y0 = 71, k_toolbox_x1 = 492, k_toolbox_y1 = 203;

// Where the designer's controls take a click, on the screen, and what they open.
enum class Control { toggle, colour, entry, style_file, default_style, ok, cancel };
struct DesignerClick {
  int x, y;
  Control control;
};
// The window's corner plus each control's corner (a negative y counts from the bottom),
// moved into the control.
constexpr int k_designer_x = 15, k_designer_y = 12, k_designer_h = 300;
constexpr DesignerClick at(int x, int y, Control control) {
  const int top = y < 0 ? k_designer_y + k_designer_h + y : k_designer_y + y;
  const bool text_button = y < 0;
  return {k_designer_x + x + (text_button ? 20 : 5), top + (text_button ? 8 : 5), control};
}
constexpr DesignerClick k_designer_clicks[] = {
    at(40, -36, Control::ok),
    at(155, -36, Control::cancel),
    at(265, -36, Control::style_file),
    at(375, -36, Control::style_file),
    at(485, -36, Control::default_style),
    at(339, 42, Control::toggle),
    at(274, 62, Control::toggle),
    at(339, 62, Control::toggle),
    at(404, 62, Control::toggle),
    at(339, 85, Control::toggle),
    at(105, 62, Control::toggle),
    at(105, 147, Control::toggle),
    at(105, 167, Control::toggle),
    at(207, 167, Control::toggle),
    at(207, 187, Control::toggle),
    at(207, 227, Control::toggle),
    at(278, 225, Control::entry),
    at(447, 132, Control::toggle),
    at(447, 152, Control::colour),
    at(447, 172, Control::colour),
    at(207, 42, Control::colour),
    at(207, 62, Control::colour),
    at(207, 82, Control::colour),
    at(567, 152, Control::toggle),
    at(105, 42, Control::toggle),
    at(105, 82, Control::toggle),
    at(400, 225, Control::entry),
    at(520, 225, Control::entry),
    at(105, 127, Control::toggle),
    at(105, 187, Control::toggle),
    at(567, 132, Control::toggle),
    at(329, 132, Control::toggle),
    at(545, 45, Control::entry),
    at(567, 70, Control::toggle),
    at(207, 207, Control::toggle),
    at(567, 90, Control::toggle),
    at(207, 102, Control::colour),
    at(207, 122, Control::colour),
    at(105, 207, Control::toggle),
    at(105, 227, Control::toggle),
    at(329, 152, Control::toggle),
    at(329, 172, Control::toggle),
};

class Writer {
 public:
  explicit Writer(uint32_t seed) : rng_(seed), keys_(stage_keys()), menus_(menu_picks()) {
    out_.text = "# random session, seed " + std::to_string(seed) + "\n";
  }

  SessionScript write(int events) {
    while (out_.events < events) episode();
    ending();
    return out_;
  }

 private:
  std::mt19937 rng_;
  std::vector<KeyChoice> keys_;
  std::vector<MenuChoice> menus_;
  SessionScript out_;
  struct Point {
    int x, y;
  };
  static constexpr size_t k_remembered = 48;
  std::vector<Point> drawn_;
  Point anchor_ = {k_area_left, k_area_top};
  bool pointer_safe_names_ = false;

  int below(int n) { return int(rng_() % uint32_t(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

  void line(const std::string& text) {
    out_.text += text + "\n";
    ++out_.events;
  }
  void key(const std::string& name) { line("key " + name); }
  void comment(const std::string& what) { out_.text += "# " + what + "\n"; }
  void comment(CommandRef command) { comment(shell::command_name(command.cmd)); }

  static bool in_toolbox(int x, int y) {
    return x >= k_toolbox_x0 && x <= k_toolbox_x1 && y >= k_toolbox_y0 && y <= k_toolbox_y1;
  }

  // A point of the drawing outside the toolbox, remembered: Edit Region aims near the points
  // the objects were drawn through.
  std::string point() {
    int x = 0, y = 0;
    do {
      x = between(k_area_left, k_area_right);
      y = between(k_area_top, k_area_bottom);
    } while (in_toolbox(x, y));
    remember(x, y);
    return std::to_string(x) + " " + std::to_string(y);
  }

  void remember(int x, int y) {
    if (drawn_.size() < k_remembered)
      drawn_.push_back({x, y});
    else
      drawn_[size_t(below(int(k_remembered)))] = {x, y};
  }

  // A point within a few pixels of one drawn through (a handle or a point of an object there
  // may be), or anywhere when none is remembered yet.
  std::string near_drawn_point() {
    if (drawn_.empty() || !below(5)) return point();
    anchor_ = drawn_[size_t(below(int(drawn_.size())))];
    return near_anchor();
  }

  // A point within reach of a handle or a point at the one last aimed at: the selection's
  // click lands there, so its object's points are likely close by.
  std::string near_anchor() {
    for (;;) {
      const int x = std::clamp(anchor_.x + between(-2, 2), k_area_left, k_area_right);
      const int y = std::clamp(anchor_.y + between(-2, 2), k_area_top, k_area_bottom);
      if (!in_toolbox(x, y)) return std::to_string(x) + " " + std::to_string(y);
      anchor_ = drawn_.empty() ? Point{k_area_left, k_area_top} : drawn_.front();
    }
  }

  // Where an action of the editing starts: by the selection's point or by another.
  std::string edit_point() { return below(3) ? near_anchor() : near_drawn_point(); }

  // A name to type. In the episodes whose clicks may reach the main loop unannounced, it leaves
  // out the letters of the tools that then take a click and read no key (arcs, polygons, the
  // mouse field, paste, magnify, zoom).
  std::string typed_name() {
    static constexpr std::string_view k_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr std::string_view k_pointer_safe_chars = "BCDEFGHJKLNORSTVWXY0123456789";
    const std::string_view chars = pointer_safe_names_ ? k_pointer_safe_chars : k_chars;
    std::string name = k_typed_name_prefix;
    for (int i = between(1, 4); i > 0; --i) name += chars[size_t(below(int(chars.size())))];
    return name;
  }

  void follow(Cmd cmd) {
    switch (follow_of(cmd)) {
      case Follow::nothing:
        return;
      case Follow::click_then_answer:
        // The border setter reads only the pointer. The borders go back at once, so that later
        // points are neither held off the drawing nor pushed into the toolbox.
        line("click " + point() + (below(2) ? " left" : " right"));
        stray_press_ended();
        key("alt+5");
        answer();
        return;
      case Follow::answer:
        answer();
        return;
      case Follow::dismiss:
        for (int i = 0; i < 3; ++i) key("Esc");
        return;
      case Follow::text_window:
        // A font from the list, then a drag that only the pointer gives, then chop or wrap.
        key("Enter");
        line("drag " + point() + " " + point());
        key(below(2) ? "c" : "w");
        answer();
        return;
    }
  }

  // What a question, message, chooser or dialog is answered with, keys alone, then Escapes for
  // the windows it may have opened in turn (an editor, its file selector, a field being typed).
  // Where nothing is open the keys reach the main loop: tool letters, character sizes, and Escape,
  // which does nothing there.
  void answer() {
    answer_once();
    for (int i = 0; i < 4; ++i) key("Esc");
  }

  // The answer alone, for a chooser whose window stays open under it.
  void answer_once() {
    static constexpr const char* k_moves[] = {"Tab",  "Up",  "Down", "Left", "Right",    "Space",
                                              "Home", "End", "PgUp", "PgDn", "Backspace"};
    switch (below(6)) {
      case 0:
        key("Esc");
        break;
      case 1:
        key("Enter");
        break;
      case 2:
        key(below(2) ? "y" : "n");
        break;
      case 3:
        line("type " + typed_name());
        key(below(3) ? "Enter" : "Esc");
        break;
      case 4:
        for (int i = between(1, 4); i > 0; --i) key(k_moves[below(int(std::size(k_moves)))]);
        key(below(2) ? "Enter" : "Esc");
        break;
      default:
        line("wait " + std::to_string(between(1, 400)));
        key("Esc");
        break;
    }
  }

  void stage_key() {
    const KeyChoice& k = keys_[size_t(below(int(keys_.size())))];
    comment(k.command);
    key(k.name);
    follow(k.command.cmd);
  }

  void menu_pick() {
    const MenuChoice& m = menus_[size_t(below(int(menus_.size())))];
    comment(m.command);
    line("drag " + std::to_string(m.x0) + " " + std::to_string(m.y0) + " " + std::to_string(m.x1) +
         " " + std::to_string(m.y1) + " right");
    follow(m.command.cmd);
  }

  // A button of the toolbox where it starts. Line is chosen first, so that when the toolbox
  // is hidden the click draws a point instead of starting a tool that waits for more.
  void toolbox_button(int button) {
    key("l");
    toolbox.left = 320;
    toolbox.top = 75;
    const ButtonRect r = toolbox_button_rect(button);
    comment(shell::toolbox_rows()[size_t(button)]);
    line("click " + std::to_string((r.x0 + r.x1) / 2) + " " + std::to_string((r.y0 + r.y1) / 2));
    stray_press_ended();
  }

  void toolbox_click() {
    const int button = below(k_toolbox_buttons);
    toolbox_button(button);
    follow(shell::toolbox_rows()[size_t(button)].cmd);
  }

  // The toolbox can move (its title strip is dragged along with the drawing), so a click meant
  // for the drawing may land on a button. A right click ends what the mouse border buttons
  // start (they read only the pointer), and at the main loop it opens the menubar over no
  // title and picks nothing.
  void stray_press_ended() { line("click " + point() + " right"); }

  void drag_or_click() {
    if (below(3)) {
      line("drag " + point() + " " + point());
    } else {
      line("click " + point());
    }
  }

  // A tool chosen by its key and used the way it ends.
  void drawing() {
    const ToolUse& use = k_tool_uses[size_t(below(int(std::size(k_tool_uses))))];
    comment(std::string("draw with ") + use.key);
    key(use.key);
    switch (use.gesture) {
      case Gesture::shape:
        drag_or_click();
        stray_press_ended();
        break;
      case Gesture::two_stages:
        // The right clicks end an angle step still waiting, else they pick nothing.
        line("drag " + point() + " " + point());
        line("drag " + point() + " " + point());
        line("click " + point() + " right");
        line("click " + point() + " right");
        break;
      case Gesture::vertices:
        line("drag " + point() + " " + point());
        for (int i = below(4); i > 0; --i) line("click " + point());
        line("click " + point() + " right");
        line("click " + point() + " right");
        break;
      case Gesture::text:
        // Enter starts the next line of the text; Escape ends it.
        line("click " + point());
        line("type " + typed_name());
        if (below(2)) key("Enter");
        key("Esc");
        break;
      case Gesture::prompted:
        line("drag " + point() + " " + point());
        line("type " + typed_name());
        key("Enter");
        answer();
        break;
      case Gesture::window:
        line("drag " + point() + " " + point());
        answer();
        break;
    }
  }

  // --- Edit Region

  // A tool chosen by its key. Modifications of the icon held make the choice ask twice whether
  // to discard them; yes to both, since the clicks that follow are meant for the chosen tool.
  // Where nothing asks, Y does nothing.
  void select_by_key(const char* name) {
    key(name);
    key("y");
    key("y");
  }

  void hold(const char* mods) { line(std::string("hold ") + mods); }

  // The Editor options menu, answered by an item's hot letter or by moving to an item, then
  // the chooser, editor, question or designer the item opens.
  void editor_options_answer() {
    // Not P nor T: should the menu be closed, the letter reaches the main loop, and there the
    // polygon or the text it selects would take the clicks that follow.
    static constexpr const char* k_hot_letters[] = {"e", "k", "c", "b", "y",
                                                    "d", "l", "f", "w", "s"};
    switch (below(4)) {
      case 0:
        key("Esc");
        return;
      case 1:
        for (int i = below(13); i > 0; --i) key("Down");
        key("Enter");
        break;
      default:
        key(k_hot_letters[below(int(std::size(k_hot_letters)))]);
        break;
    }
    if (!below(4)) {
      designer_controls(false);  // Button Style's designer, when the object is a button
    } else if (below(2)) {
      // A choice moved off the current one and taken, so that the attribute changes.
      for (int i = between(1, 3); i > 0; --i) key(below(2) ? "Right" : "Down");
      key("Enter");
      for (int i = 0; i < 3; ++i) key("Esc");
    } else {
      answer();
    }
  }

  // One thing done to the selected object: a drag from near a point or a handle (with a
  // modifier held or not), a click, a key of the tool's table, or the right button held while
  // the left is clicked.
  void edit_action() {
    static constexpr const char* k_holds[] = {"shift", "ctrl", "alt"};
    static constexpr const char* k_plain_keys[] = {"Ins", "Del", "F1", "alt+h", "Home"};
    switch (below(10)) {
      case 0:
      case 1:
      case 2: {
        const bool held = below(2);
        if (held) hold(k_holds[below(3)]);
        line("drag " + edit_point() + " " + point());
        if (held) hold("none");
        break;
      }
      case 3: {
        const bool held = below(2);
        if (held) hold(k_holds[below(3)]);
        line("click " + edit_point());
        if (held) hold("none");
        break;
      }
      case 4:
        key(k_plain_keys[below(int(std::size(k_plain_keys)))]);
        key("Esc");  // closes the help; a second Escape would end the editing
        break;
      case 5:
        key("Backspace");
        key(below(2) ? "y" : "n");
        break;
      case 6:
        // Should the editing have ended, Alt-D selects a tool of two drags that reads no key:
        // the two drags and right clicks end it, and the tool is selected again.
        key("alt+d");
        line("drag " + edit_point() + " " + point());
        line("drag " + point() + " " + point());
        line("click " + point() + " right");
        line("click " + point() + " right");
        key("Esc");  // the menubar, should a right click have left it open
        select_by_key("ctrl+e");
        line("click " + edit_point());
        break;
      case 7:
        key("alt+e");
        editor_options_answer();
        break;
      case 8:
        line("move " + edit_point());
        line("press right");
        line("click " + edit_point());
        line("release right");
        editor_options_answer();
        break;
      default:
        // Insert or Delete, then the vertex they act on.
        key(below(2) ? "Ins" : "Del");
        line("click " + edit_point());
        break;
    }
  }

  void edit_region() {
    comment("edit region");
    pointer_safe_names_ = true;
    if (below(3)) {
      select_by_key("ctrl+e");
    } else {
      select_by_key("l");
      toolbox_button(k_edit_region_button);
    }
    line("click " + near_drawn_point());
    for (int i = below(6); i > 0; --i) edit_action();
    // A right click ends the editing, a second one a tool of the main loop that waits for the
    // pointer; Escapes close a "No Objects to edit" left open.
    line("click " + point() + " right");
    line("click " + point() + " right");
    key("Esc");
    key("Esc");
    pointer_safe_names_ = false;
  }

  // --- The button style designer

  void designer_click(const DesignerClick& c) {
    line("click " + std::to_string(c.x) + " " + std::to_string(c.y));
    switch (c.control) {
      case Control::colour:
      case Control::style_file:
        answer_once();  // the colour chooser or the style file's selector
        break;
      case Control::entry:
        line("type " + std::to_string(below(1200)));
        key(below(2) ? "Tab" : "Enter");
        break;
      default:
        break;
    }
  }

  // Clicks on the designer's controls, then OK, CANCEL or Escape; Escapes close what a click
  // that missed may have left open.
  // Unless the designer surely opened, the clicks keep off the toolbox, whose buttons may start
  // what reads the pointer alone.
  void designer_controls(bool surely_open) {
    for (int i = between(1, 8); i > 0; --i) {
      const DesignerClick& c = k_designer_clicks[size_t(below(int(std::size(k_designer_clicks))))];
      if (c.control == Control::ok || c.control == Control::cancel) continue;
      if (!surely_open && in_toolbox(c.x, c.y)) continue;
      designer_click(c);
    }
    switch (below(3)) {
      case 0:
        designer_click(k_designer_clicks[0]);
        break;
      case 1:
        designer_click(k_designer_clicks[1]);
        break;
      default:
        key("Esc");
        break;
    }
    for (int i = 0; i < 3; ++i) key("Esc");
  }

  void button_designer() {
    comment("button designer");
    // Line first: should the designer be closed early, the clicks meant for it draw points
    // rather than start a tool that waits for the pointer alone.
    select_by_key("l");
    key("alt+t");
    pointer_safe_names_ = true;
    designer_controls(true);
    pointer_safe_names_ = false;
  }

  // Undo, then Redo of what it took back, or Redo with nothing to redo.
  void undo_redo() {
    comment("undo and redo");
    if (below(2)) key("F9");
    key("shift+F9");
    answer();
  }

  void episode() {
    const int roll = below(100);
    if (roll < 30) {
      stage_key();
    } else if (roll < 45) {
      menu_pick();
    } else if (roll < 60) {
      toolbox_click();
    } else if (roll < 80) {
      drawing();
    } else if (roll < 86) {
      edit_region();
    } else if (roll < 88) {
      button_designer();
    } else if (roll < 90) {
      undo_redo();
    } else if (roll < 93) {
      key("Esc");
    } else if (roll < 97) {
      line("type " + typed_name());
      key("Esc");
    } else {
      line("wait " + std::to_string(between(1, 2000)));
    }
  }

  // Whatever is open is closed, the mouse borders are reset and a line is drawn (so that the
  // scene is not empty and Exit asks "Exit to DOS?"), the scene is saved under a name of its
  // own, the held scene is written and Exit leaves.
  void ending() {
    comment("the end: close, save, write the held scene, exit");
    for (int i = 0; i < 4; ++i) key("Esc");
    key("alt+5");
    key("l");
    line("drag 30 150 230 250");
    key("alt+s");
    for (int i = 0; i < 16; ++i) key("Backspace");
    line("type ENDSAVE");
    key("Enter");
    // Read only once the save (which optimizes the scene first) is back at the main loop.
    key("Esc");
    line(std::string("scene ") + k_held_scene);
    key("alt+x");
    key("y");
  }
};

}  // namespace

SessionScript random_session(uint32_t seed, int events) { return Writer(seed).write(events); }

}  // namespace session
