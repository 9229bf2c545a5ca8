// Redo as a user meets it, through vgx play: Shift-F9 and the Options menu's "Redo" put back
// what F9 took back, and the exit question then treats the scene as changed.

#include <gtest/gtest.h>

#include <string>

#include "support/work_folder.h"

namespace {

using test_support::WorkFolder;

// Options is the fourth title; Redo is its second row.
constexpr const char* k_pick_redo = "drag 186 5 196 35 right\n";

TEST(PlayRedo, ARedoIsAChangeTheExitQuestionAsksAbout) {
  struct Case {
    const char* name;
    std::string steps;
    bool asks_to_save;
    const char* saved;  // the file after a YES to saving, or null
  } cases[] = {
      // Undo keeps the loaded scene unmodified: Exit asks only whether to leave.
      {"undo", "key F9\n", false, nullptr},
      {"undo, Shift-F9", "key F9\nwait 100\nkey shift+F9\n", true, "!|1K|c04|L0A0A5050\r\n\r\n"},
      {"undo, the menu's Redo", std::string("key F9\nwait 100\n") + k_pick_redo, true,
       "!|1K|c04|L0A0A5050\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    folder.scratch.put("VGX/RE.VGX", "!|c04|L0A0A5050\n");
    // Save (YES, the selector's name, the overwrite question) and leave; or only leave.
    const std::string answers =
        c.asks_to_save ? "key Enter\nwait 500\nkey Enter\nwait 300\nkey y\nwait 300\nkey Enter\n"
                       : "key Enter\n";
    const test_support::ProcessResult r =
        folder.play(c.steps + "wait 300\nkey alt+x\nwait 300\n" + answers, "-n VGX/RE.VGX");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("question 347: Save file before exiting?") != std::string::npos,
              c.asks_to_save)
        << r.out;
    EXPECT_NE(r.out.find("question 348"), std::string::npos) << r.out;
    if (c.saved) {
      EXPECT_EQ(folder.scratch.get("VGX/RE.VGX"), c.saved) << r.out;
    }
  }
}

}  // namespace
