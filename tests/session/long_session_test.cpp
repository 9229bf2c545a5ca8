// Random editor sessions through vgx play: each ends with Exit (status 0), prints no sanitizer
// report, saves a file that reads back to the scene the editor held, and leaves no temporary
// file in the work folder or in the program's temporary folder. The long ones (10,000 events a
// seed) carry the label long_session, which the default test command skips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/command_table.h"
#include "session/session_script.h"
#include "support/run_process.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// The path of the last file the log names as written whose name is the final save's.
std::string final_save_path(const std::string& log) {
  const std::string mark = "file written: ";
  const std::string name = fs::path(session::k_final_save).filename().string();
  std::string found;
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const size_t end = log.find('\n', at);
    const std::string path = log.substr(at + mark.size(), end - at - mark.size());
    if (fs::path(path).filename() == name) found = path;
  }
  return found;
}

// The held scene's lines with each "w" of five values (Disable Text's) as it reads back: no
// command line holds a "w" of five values, since its last field would be missing, so the
// writer gives it a sixth value 0.
std::string padded_text_windows(const std::string& held) {
  const std::string five = std::to_string(kind_text_window) + " 5 ";
  std::string out;
  size_t start = 0;
  while (start < held.size()) {
    const size_t end = held.find('\n', start);
    std::string line = held.substr(start, end - start);
    if (line.rfind(five, 0) == 0 && line.find('\t') == std::string::npos)
      line = std::to_string(kind_text_window) + " 6 " + line.substr(five.size()) + " 0";
    out += line + "\n";
    start = end == std::string::npos ? held.size() : end + 1;
  }
  return out;
}

// Lines of a sanitizer report in the output of a run.
bool has_sanitizer_report(const std::string& out) {
  return out.find("Sanitizer") != std::string::npos ||
         out.find("runtime error:") != std::string::npos;
}

// Files under root whose names are those of the programs' temporary files.
std::vector<std::string> temporary_files(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_directory(ec) &&
        (name.find('$') != std::string::npos || name.find("!!!") != std::string::npos ||
         name.rfind("TMP", 0) == 0))
      out.push_back(it->path().string());
  }
  return out;
}

// Plays seed's session of events events in a fresh work folder and checks what it left.
void play_session_and_check(uint32_t seed, int events) {
  const session::SessionScript script = session::random_session(seed, events);
  ASSERT_GE(script.events, events);
  test_support::WorkFolder folder;
  test_support::ScratchDir temp;
  // The button designer reads its images from the work folder alone.
  fs::copy_file(fs::path(CANVORA_BINARY_DIR) / "CANVORA.RES",
                fs::path(folder.scratch.root) / "canvora.res");
  // Kept in the build folder, with the log, for a failing seed to be played again by hand.
  const fs::path out_dir = fs::path(CANVORA_BINARY_DIR) / "session-out";
  fs::create_directories(out_dir);
  const std::string stem =
      (out_dir / ("seed-" + std::to_string(seed) + "-" + std::to_string(events))).string();
  std::ofstream(stem + ".play") << script.text;
  const test_support::ProcessResult r = test_support::run_command(
      "TMPDIR=" + temp.root + " " + CANVORA_BINARY_DIR + "/vgx play " + stem + ".play --dir " +
      folder.scratch.root + " --log " + stem + ".log -- -n");
  std::ifstream log_file(stem + ".log");
  const std::string log((std::istreambuf_iterator<char>(log_file)), {});
  SCOPED_TRACE("seed " + std::to_string(seed) + ": script and log in " + stem + ".*");

  EXPECT_EQ(r.exit_code, 0) << r.out << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  EXPECT_FALSE(has_sanitizer_report(r.out)) << r.out;
  const std::string saved = final_save_path(log);
  ASSERT_FALSE(saved.empty()) << "no final save in the log";
  const test_support::ProcessResult listed =
      test_support::run_program("vgx", "list --values " + folder.path(saved));
  ASSERT_EQ(listed.exit_code, 0) << listed.out;
  const std::string held = padded_text_windows(folder.scratch.get(session::k_held_scene));
  EXPECT_FALSE(held.empty());
  EXPECT_TRUE(listed.out == held) << "saved:\n" << listed.out << "held:\n" << held;
  EXPECT_EQ(temporary_files(folder.scratch.root), std::vector<std::string>{});
  EXPECT_EQ(temporary_files(temp.root), std::vector<std::string>{});
}

// A short session in the default run: the generator's events stay ones the editor takes.
TEST(ShortSession, PlaysToItsSaveAndExit) { play_session_and_check(1, 400); }

// The long sessions: 20 seeds, one test each, from seed 1 or from CANVORA_SESSION_FIRST.
class LongSession : public testing::TestWithParam<uint32_t> {};

uint32_t first_seed() {
  const char* text = std::getenv("CANVORA_SESSION_FIRST");
  const long n = text ? std::atol(text) : 0;
  return n > 0 ? uint32_t(n) : 1u;
}

TEST_P(LongSession, PlaysToItsSaveAndExit) {
  play_session_and_check(first_seed() + GetParam(), 10000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongSession, testing::Range(0u, 20u));

}  // namespace
