#include "shell/project_commands.h"

#include "platform/speaker.h"
#include "scene/scene.h"
#include "shell/leave.h"
#include "ui/message_box.h"

int save_scene_for_exit() {
  platform::beep_short();
  return 0;
}

void exit_program() {
  constexpr int yes = 0, no = 1;
  bool declined_save = false;
  if (scene_modified) {
    int answer = ui::ask_yes_no(75, 50, "Save file before exiting?", yes, topic_save_before_exit);
    if (answer < 0) return;
    if (answer == 1 && !save_scene_for_exit()) return;
    declined_save = answer == 0;
  }
  if (Scene.count > 0 && ui::ask_yes_no(75, 50, "      Exit to DOS?       ",
                                        declined_save ? no : yes, topic_exit_to_dos) != 1)
    return;
  leave_program(0);
}
