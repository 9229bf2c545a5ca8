/*
 * Runs the editor from its first console output to its exit code. run_editor calls start_editor,
 * whose steps depend on their order: global state and hooks, devices, command line, directories,
 * resources, graphics, preferences and at last the start file and first display. run_main_loop
 * then repeats the main loop until a ProgramExit is thrown; run_editor catches it, also when it
 * comes from a start-up step, and releases what the run holds. Flags set while opening the devices
 * tell the later steps whether the window serves as console and whether the backend belongs to
 * this run.
 */
#include "shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "elements/button_style.h"
#include "elements/mouse_regions.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
#include "images/clipboard.h"
#include "images/resource.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/message_hook.h"
#include "platform/mouse.h"
#include "platform/sdl_backend.h"
#include "platform/speaker.h"
#include "render/drawing_state.h"
#include "render/renderer.h"
#include "render/status_bar.h"
#include "render/text_window.h"
#include "render/toolbox.h"
#include "scene/scene.h"
#include "script/output_options.h"
#include "script/reader.h"
#include "shell/command_line.h"
#include "shell/directories.h"
#include "shell/key_dispatch.h"
#include "shell/leave.h"
#include "shell/main_loop.h"
#include "shell/project_commands.h"
#include "shell/scene_files.h"
#include "shell/setup_file.h"
#include "styles/grid_snap.h"
#include "tools/button_designer.h"
#include "tools/clipboard_commands.h"
#include "tools/tool_framework.h"
#include "tools/zoom_editor.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/file_selector.h"
#include "ui/help_hook.h"
#include "ui/menubar.h"
#include "ui/message_box.h"
#include "ui/pick_list.h"
#include "ui/text_field.h"
#include "ui/window.h"

StartupState startup_state{0, 1};

namespace {

constexpr int k_yellow = 14;
constexpr int k_light_red = 12;

// --- The text console in the window, for a run without a terminal -----------------------

constexpr int k_console_columns = 80;
constexpr int k_console_rows = 43;  // 350 / 8

struct ConsoleCursor {
  int column, row;
};
// Counted in character cells of 8 by 8 pixels, not in pixels.
ConsoleCursor g_console_cursor{0, 0};

void window_console_clear() {
  gfx::setactivepage(0);
  gfx::setvisualpage(0);
  gfx::cleardevice();
  g_console_cursor = {0, 0};
}

void window_console_put(char c) {
  char cell[2] = {c, '\0'};
  // The cell is blanked first, since drawing text leaves the pixels around the glyph as they were
  // and an older character would show through. Column 3, row 2 covers x 24 to 31 and y 16 to 23.
  gfx::setfillstyle(gfx::SOLID_FILL, 0);
  int x = g_console_cursor.column * 8, y = g_console_cursor.row * 8;
  gfx::bar(x, y, x + 7, y + 7);
  gfx::setcolor(platform::console_color());
  gfx::outtextxy(x, y, cell);
}

// The text goes to its stream as on a terminal, and into the window.
void window_console_write(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
  for (char c : text) {
    if (c == '\r') {
      g_console_cursor.column = 0;
      continue;
    }
    // The wrap waits for the next character: after the 80th the column stands at 80 and the row is
    // unchanged. A newline that follows a full line therefore moves down one row, not two.
    if (c == '\n' || g_console_cursor.column == k_console_columns) {
      g_console_cursor.column = 0;
      // A full screen starts again at the top: the console's questions each clear it first.
      if (++g_console_cursor.row == k_console_rows) window_console_clear();
      if (c == '\n') continue;
    }
    window_console_put(c);
    ++g_console_cursor.column;
  }
  platform::time_wait_ms(0);
}

// A key typed in the window: its character, or -1 when the window is closing.
int window_console_wait_key() {
  uint16_t key = platform::bios_key_read();
  // The low byte of a BIOS key is its character and the high byte its scan code, so Enter, 0x1C0D,
  // gives 13.
  return key == 0 ? -1 : key & 0xFF;
}

// --- Start-up steps --------------------------------------------------------------------------

// The devices: the current backend, or the window when none is installed. A window that cannot
// open is reported when the graphics start (step 9); until then a device stand-in answers.
std::string g_graphics_error;
// Set when open_devices chose the backend itself; release_editor_run then removes it, but leaves
// one that was installed before the run.
int g_own_backend = 0;
// Set while the console hooks point into the window. start_graphics takes them out, or
// release_editor_run if the run ends before that.
int g_window_console = 0;

void open_devices() {
  g_graphics_error.clear();
  g_own_backend = 0;
  g_window_console = 0;
  if (std::string(platform::current_backend().name) != "idle") return;
  g_own_backend = 1;
  platform::WindowOptions options{0, 0, 0};
  if (!platform::sdl_install(options, g_graphics_error)) {
    // start_graphics recognizes the failure by a text that is not empty, so one is supplied when
    // the backend gave none.
    if (g_graphics_error.empty()) g_graphics_error = "no window could be opened";
    platform::headless_install();
    return;
  }
  // With a terminal on standard input the console stays there, and the window is not used for
  // questions.
  if (isatty(STDIN_FILENO)) return;
  platform::set_console_hooks(
      {window_console_write, window_console_clear, window_console_wait_key});
  g_window_console = 1;
}

void check_mouse() {
  platform::toolkit_state_reset();
  if (!platform::mouse_reset()) {
    platform::console_clear(stderr);
    platform::console_write(stderr, "\nNo mouse was found.\n\n");
    platform::console_write(stderr, "Hit any key to quit: ");
    platform::console_wait_key();
    end_program_now(exit_no_mouse);
  }
  platform::mouse_off();
}

void read_directories() {
  // A code other than 0 is passed on as the program's exit code.
  if (int code = read_directory_config(); code != 0) leave_program(code);
  if (!check_directories()) {
    platform::beep_error();
    platform::console_clear(stdout);
    platform::console_set_color(k_yellow);
    platform::console_write(stdout, "\n\r\n\rCanvora ");
    platform::console_set_color(k_light_red);
    platform::console_write(
        stdout, "cannot be loaded.  Directory \"setup\" layout non-existant.\n\r\n\r\n\r");
    leave_program(exit_no_layout);
  }
}

void load_help_and_resources() {
  if (!help_open("CANVORA.HLP")) leave_program(exit_no_graphics);
  ui::set_help_text_source(help_load_message);
  help_viewer_install();
  if (int code = ui::resource_load_all(); code != 0) leave_program(code);
}

// A buffer of the graphics start-up could not be had: the surface closes, then the message.
[[noreturn]] void fail_with_graphics_up(const char* message) {
  gfx::cleardevice();
  ui::graphics_active = false;
  platform::report_error("%s", message);
  leave_program(exit_no_memory);
}

void start_graphics() {
  if (!g_graphics_error.empty()) {
    platform::console_clear(stdout);
    platform::report_error("Graphics error - %s\n\r", g_graphics_error.c_str());
    end_program_now(exit_no_graphics);
  }
  // The window belongs to the graphics from here on, so console text must no longer be drawn into
  // it. Clearing the flag keeps release_editor_run from removing the hooks again.
  if (g_window_console) platform::set_console_hooks({});
  g_window_console = 0;
  gfx::initgraph();
  ui::graphics_active = true;
  restore_default_palette();
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::setlinestyle(gfx::SOLID_LINE, 0xFFFF, gfx::NORM_WIDTH);
  platform::mouse_off();
  reset_drawing_state();
  apply_all_state();
  if (!ui::menubar_alloc()) fail_with_graphics_up("Insufficient Memory for menubar");
  ui::menu_layout();
  // The pen starts three pixels below a line of text, at y 11 with the 8-pixel default font.
  gfx::moveto(0, gfx::textheight("W") + 3);
  if (!ui::clipbuf_create())
    fail_with_graphics_up("Insufficient Memory for global Clip Region Buffer");
}

void load_start_file() {
  std::string name = resolve_start_file();
  // Without a name, or with a file that does not open, the editor starts with an empty scene and
  // scene_files keeps its empty names.
  if (name.empty()) return;
  FILE* file = open_script(name.c_str());
  if (!file) return;
  read_with_loading_window(file, name.c_str());
  std::snprintf(scene_files.name, sizeof scene_files.name, "%s", name.c_str());
  std::snprintf(scene_files.loaded, sizeof scene_files.loaded, "%s", name.c_str());
}

void first_display() {
  platform::mouse_off();
  // The mouse stays barred until the scene, the frame, the toolbox and the status bar are drawn,
  // in that order, so that the later parts lie over the scene.
  platform::g_toolkit.mouse_allowed = 0;
  if (Scene.count > 0) ReplayScene(0);
  if (show_borders) DrawTextWindowFrame();
  ShowToolbox();
  startup_state.starting = 0;
  RefreshStatusBar();
  platform::g_toolkit.mouse_allowed = 1;
  platform::mouse_on();
}

int read_no_text_window() { return setup.no_text_window; }

void set_zooming_windows(int on) {
  ui::g_toolkit_drawing.zoom_windows = on ? 1 : 0;
  ui::menu_check(ui::menu_options, ui::options_menu::zooming_windows,
                 ui::g_toolkit_drawing.zoom_windows);
}

}  // namespace

// Also runs after a start that stopped halfway, so it must cope with steps that never took place.
// The console hooks go before the backend they draw through.
void release_editor_run() {
  ui::file_selector_abandon();
  ui::pick_list_free_all();
  ui::window_free_all();
  ui::resource_free_all();
  ui::set_help_text_source(nullptr);
  ui::set_help_hook(nullptr);
  help_close();
  clear_directory_config();
  scene_clear();
  DestroyClipboard();
  ui::menubar_free();
  ui::background_remove_temp_files();
  ui::graphics_active = false;
  platform::set_message_output({});
  if (g_window_console) platform::set_console_hooks({});
  if (g_own_backend) platform::set_backend(nullptr);
  g_own_backend = 0;
}

namespace {

// --- The intro screen ------------------------------------------------------------------------

constexpr int k_brick_row_step = 14;
constexpr int k_brick_step = 40;
constexpr int k_bricks_per_row = 16;

void draw_bricks() {
  const ui::ResourceImages& images = ui::resource_images;
  const uint8_t* gray = images.image[ui::res::GRAYBRIK];
  const uint8_t* left = images.image[ui::res::LEFTBRIK];
  const uint8_t* right = images.image[ui::res::RGHTBRIK];
  // Rows start every 14 pixels: a height of 350 gives 25 of them, the last at y 336. Even rows put
  // bricks at x 1, 41 and so on to 601; odd rows are shifted to 20, 60 and so on to 620, with
  // separate pieces closing the left and right edges. An image that is not loaded is skipped.
  for (int row = 0; row * k_brick_row_step < gfx::k_screen_height; ++row) {
    int y = row * k_brick_row_step;
    bool odd = row % 2 != 0;
    for (int i = 0; i < k_bricks_per_row; ++i)
      if (gray) gfx::putimage((odd ? 20 : 1) + i * k_brick_step, y, gray, gfx::COPY_PUT);
    if (odd && left) gfx::putimage(0, y, left, gfx::COPY_PUT);
    if (odd && right) gfx::putimage(620, y, right, gfx::COPY_PUT);
  }
}

// A light grey box with a light edge at the top and left and a blue one at the bottom and
// right, inside a black frame.
void draw_grey_box(int x0, int y0, int x1, int y1) {
  gfx::setfillstyle(gfx::SOLID_FILL, 7);
  gfx::bar(x0, y0, x1, y1);
  gfx::setcolor(15);
  gfx::line(x0, y0, x1, y0);
  gfx::line(x0, y0, x0, y1);
  // Blue is drawn last and so takes the two corners it shares with the light edges.
  gfx::setcolor(9);
  gfx::line(x1, y0, x1, y1);
  gfx::line(x0, y1, x1, y1);
}

void draw_logo() {
  char logo[32];
  // The version is padded or cut to seven characters, so the centred text is 16 characters long
  // for a version of any length.
  std::snprintf(logo, sizeof logo, "CANVORA v%-7.7s", program_version);
  gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 5);
  gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
  const int x = 320, y = 150;
  // Each colour is drawn twice, one pixel apart, to thicken the letters. The red pair lies four
  // pixels left of the black one and two above it, which leaves the black showing as a shadow.
  gfx::setcolor(0);
  gfx::outtextxy(x, y, logo);
  gfx::outtextxy(x + 1, y, logo);
  gfx::setcolor(4);
  gfx::outtextxy(x - 4, y - 2, logo);
  gfx::outtextxy(x - 3, y - 2, logo);
  gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
  gfx::setcolor(0);
  gfx::outtextxy(320, 289, "A graphical Script Language");
  gfx::outtextxy(320, 301, "Paint Program/Editor");
  // Other drawing places text by its top left corner, so the centring must not outlast the logo.
  gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
}

// 1 when the intro ends on this poll: a click (once released) or a key other than F1.
int intro_input() {
  // Waiting for the release keeps the held button from being taken as a press by the editor; a
  // close request ends the wait too.
  if (platform::mouse_left_down()) {
    while (platform::mouse_left_down() && !platform::close_requested()) platform::time_wait_ms(1);
    return 1;
  }
  // With no key waiting, only a closing window ends the intro.
  if (platform::bios_key_waiting() == 0) return platform::close_requested();
  platform::key_read_upper();
  // F1 has the panel drawn again and the intro goes on.
  if (platform::g_toolkit.last_key_scan != platform::k_scan_f1) return 1;
  draw_intro_panel();
  return 0;
}

}  // namespace

void draw_intro_panel() {
  platform::mouse_off();
  gfx::setcolor(0);
  gfx::rectangle(38, 72, 601, 232);
  const int cx = 320, cy = 152, full_w = 584 - 55, full_h = 223 - 82;
  const int steps = 20;
  // The box grows from the centre in 20 steps. Step 1 has half sizes 529 / 20 / 2 = 13 and 141 /
  // 20 / 2 = 3, so it spans x 307 to 333 and y 149 to 155.
  for (int i = 1; i <= steps; ++i) {
    int half_w = full_w * i / steps / 2, half_h = full_h * i / steps / 2;
    draw_grey_box(cx - half_w, cy - half_h, cx - half_w + 2 * half_w, cy - half_h + 2 * half_h);
    platform::time_wait_ms(intro_grow_step_ms);
  }
  // Integer halving ends the last step at 56, 82 to 584, 222, so the exact box is drawn once more
  // over it.
  draw_grey_box(55, 82, 584, 223);
  gfx::setcolor(0);
  gfx::rectangle(179, 274, 460, 316);
  draw_grey_box(180, 275, 459, 315);
  draw_logo();
}

void show_intro() {
  // The bricks are drawn on page 1 while page 0 is still shown, so they appear at once and only
  // the panel is seen growing.
  gfx::setactivepage(1);
  gfx::cleardevice();
  draw_bricks();
  gfx::setvisualpage(1);
  draw_intro_panel();
  // Without input the intro ends by itself after intro_wait_count polls.
  for (int waits = 0; waits < intro_wait_count; ++waits) {
    if (intro_input()) break;
    platform::time_wait_ms(intro_wait_ms);
  }
  gfx::setactivepage(0);
  gfx::setvisualpage(0);
  gfx::cleardevice();
}

void run_main_loop() {
  while (true) {
    shell::main_loop();
    // The loop ends when the window is being closed, or when no input can arrive any more.
    if (!platform::close_requested()) leave_program(0);
    // Taken back before exit_program: if that returns, the loop starts again, and a request left
    // standing would end it at once.
    platform::g_device.close_requested = 0;
    exit_program();
  }
}

// Gives the globals their starting values, so that a further run in the same process does not
// inherit the scene, clipboard, preferences or file names of the one before.
void reset_global_state() {
  scene_clear();
  scene_modified = 0;
  reset_drawing_state();
  DestroyClipboard();
  clipboard_commands_reset();
  last_zoom = {-1, -1, -1, -1, -1, -1};
  ClearMouseRegions();
  button_style = k_default_button_style;
  button_style_defined = 0;
  button_designer_reset();
  renderer = RendererState{};
  setup = SetupRecord{};
  ui::g_toolkit_drawing.zoom_windows = 1;
  overlays_reset();
  set_select_tool_hook([](int id) { shell::select_tool(id, shell::modes_item_of_tool(id)); });
  ui::menubar_reset();
  show_fields = 0;
  show_borders = 1;
  // Marks the editor as starting until first_display clears the field.
  startup_state = StartupState{1, 1};
  scene_files = SceneFiles{};
  styles::grid_snap_reset();
}

void start_editor(int argc, char** argv) {
  platform::console_clear(stdout);
  reset_global_state();
  ui::message_boxes_install();
  ui::text_fields_install();
  scene_files_install();
  open_devices();
  check_mouse();
  print_banner();
  if (parse_command_line(argc, argv) != 0) leave_program(exit_usage);
  set_zooming_windows(command_line.zoom_off ? 0 : ui::g_toolkit_drawing.zoom_windows);
  read_directories();
  load_help_and_resources();
  start_graphics();
  // The intro is shown only when the program was given no arguments. It needs the brick images,
  // which are freed right after it whether it ran or not.
  if (argc <= 1 && command_line.intro) show_intro();
  ui::resource_free(ui::res::GRAYBRIK);
  ui::resource_free(ui::res::LEFTBRIK);
  ui::resource_free(ui::res::RGHTBRIK);
  // A function is handed over rather than a value, so the setting is read from the record when
  // asked for and follows what load_setup brings in next.
  set_no_text_window_source(read_no_text_window);
  // Comes after the graphics and the menu layout, because it sets menu marks and may show
  // messages, and before the first display, which depends on the flags it sets. Its result is not
  // needed: the editor starts without a readable file too.
  load_setup();
  if (command_line.zoom_off) set_zooming_windows(setup.zooming_windows);
  load_start_file();
  first_display();
}

// run_main_loop has no normal return, so the exit code comes from the caught ProgramExit.
int run_editor(int argc, char** argv) {
  int code = 0;
  try {
    start_editor(argc, argv);
    run_main_loop();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  release_editor_run();
  return code;
}
