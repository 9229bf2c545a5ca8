// Started without a terminal, the editor asks its directory questions in its window: the text
// console is drawn there and the answer is typed there. A real window on a virtual X server,
// typed into with xdotool.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_process.h"
#include "support/scratch_dir.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

bool have(const char* program) {
  return test_support::run_command(std::string("command -v ") + program).exit_code == 0;
}

TEST(WindowConsole, TheLayoutQuestionIsAnsweredInTheWindow) {
  if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing";
  test_support::ScratchDir work;
  for (const char* d : test_support::k_directory_layout)
    if (std::string(d) != "ICONS") fs::create_directory(fs::path(work.root) / d);
  const std::string canvora = std::string(CANVORA_BINARY_DIR) + "/canvora";
  // Under the sanitizers the libraries SDL loads for X keep memory past the end; their leaks are
  // not ours and would turn the exit code into 1.
  const std::string session =
      "cd " + work.root +
      " && export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0; " +
      canvora +
      " -n </dev/null >out.txt 2>&1 & pid=$!; "
      "w=$(xdotool search --sync --onlyvisible --name Canvora | head -1); "
      "xdotool windowfocus --sync $w; "
      // A key sent before the window reads its keys is lost: send it until it was taken.
      "for i in $(seq 20); do xdotool key --window $w c; sleep 0.5; [ -d ICONS ] && break; done; "
      "xdotool key --window $w alt+x; wait $pid; echo status=$?";
  test_support::ProcessResult r =
      test_support::run_command("timeout 60 xvfb-run -a sh -c '" + session + "'");
  EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_directory(fs::path(work.root) / "ICONS"));
  std::string out = work.get("out.txt");
  EXPECT_NE(out.find("         ICONS\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Thank you for using Canvora"), std::string::npos) << out;
}

}  // namespace
