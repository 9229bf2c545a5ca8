// vgx and the files a script leads it to: what it does when a data file is not a file, and what
// its messages say about the file, the object and the reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/not_a_file.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::ScratchDir;
using test_support::NotAFile;

// Runs "vgx args" inside dir, bounded in time so that a wait shows as exit 124.
ProcessResult vgx_in(const ScratchDir& dir, const std::string& args) {
  return test_support::run_command("cd '" + dir.root + "' && timeout 10 " +
                                   std::string(CANVORA_BINARY_DIR) + "/vgx " + args);
}

bool has(const ProcessResult& r, const std::string& text) {
  return r.out.find(text) != std::string::npos;
}

const char* reason_for(NotAFile kind) {
  return kind == NotAFile::directory ? "Is a directory"
                                     : "Not a regular file (a FIFO, socket or device)";
}

// Every data file vgx reads today, with a FIFO, a directory or a device in its place: nothing
// waits, a file named on the command line is refused with the reason, and one looked for along
// the configuration list is passed over for the next directory's.
TEST(VgxFiles, DataFilesThatAreNotFilesNeverBlockAndAreRefusedWithTheReason) {
  const std::string script = "!|1I0A0A00010X\r\n";
  struct Case {
    const char* what;
    const char* name;  // what stands in for the file
    const char* args;
    int exit_code;
    bool says_reason;
    const char* message;  // "" for none
  } cases[] = {
      {"icon, render", "X.ICN", "render a.vgx o.png", 0, false, ""},
      {"icon, list", "X.ICN", "list a.vgx", 0, false, "Show Icon"},
      {"help file named", "H.HLP", "help 1 --file H.HLP", 2, true, "Can't find help file \"H.HLP\""},
      {"resource file named", "R.RES", "res list --file R.RES", 2, true, "vgx: cannot open R.RES: "},
      {"directory configuration", "CANVORA.DIR", "render a.vgx o.png", 2, true,
       "Error reading CANVORA.DIR on line #1"},
      {"help file on the search list", "CANVORA.HLP", "help 1", 0, false, "Contents"},
      {"resource file on the search list", "CANVORA.RES", "res list", 0, false, "SAVEREPL"},
  };
  for (NotAFile kind : test_support::k_not_files) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + test_support::not_a_file_name(kind));
      ScratchDir dir;
      dir.put("a.vgx", script);
      if (!test_support::make_not_a_file_or_pass(dir.root + "/" + c.name, kind)) continue;
      const ProcessResult r = vgx_in(dir, c.args);
      EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
      EXPECT_TRUE(has(r, c.message)) << r.out;
      EXPECT_EQ(has(r, reason_for(kind)), c.says_reason) << r.out;
      if (c.exit_code == 0 && std::string(c.args).starts_with("render")) {
        EXPECT_TRUE(fs::exists(dir.root + "/o.png"));
      }
    }
  }
}

// The fixed texts of icon and button messages name no file and no object: vgx adds the object
// (as vgx list counts them) and, in brackets, the file and the reason.
TEST(VgxFiles, ReplayMessagesNameTheObjectTheFileAndTheReason) {
  ScratchDir dir;
  dir.put("TINY.ICN", std::string("\0\0\0\0", 4));
  dir.put("HUGE.ICN", std::string(200000, '\0'));
  dir.put("CLAIM.ICN", std::string("\xff\xff\xff\xff\0\0\0\0\0\0", 10));
  // A style with a user icon face and a mouse area (flags 0x0480).
  const std::string icon_style = "|1B000002" "00W0" "000F000F08070000" "0E07000000";
  dir.put("a.vgx", "!|c01|1I0A0A00010TINY|1I1E1E00010HUGE|1I202000010CLAIM" + icon_style +
                       "|1U0A0A1E1E0000NUL<>L<>C\r\n");
  dir.put("b.vgx", "!|1U0A0A1E1E0000<>X<>\r\n");
  const ProcessResult a = vgx_in(dir, "render a.vgx o.png");
  EXPECT_EQ(a.exit_code, 0) << a.out;
  const ProcessResult b = vgx_in(dir, "list b.vgx");
  EXPECT_EQ(b.exit_code, 0) << b.out;
  const char* lines[] = {
      "vgx: object 2 (\"1I\"): Image is not a correct Icon format (TINY.ICN: 4 bytes, too short "
      "for an image)\n",
      "vgx: object 3 (\"1I\"): Image is not a correct Icon format (HUGE.ICN: 200000 bytes, more "
      "than an image of the whole screen holds, 112006)\n",
      "vgx: object 4 (\"1I\"): Error reading file (CLAIM.ICN: its header claims a 65536 x 65536 "
      "image, larger than the screen)\n",
      "vgx: object 6 (\"1U\"): Invalid filename for Icon Button (NUL.ICN: a DOS device name)\n",
  };
  for (const char* line : lines) EXPECT_TRUE(has(a, line)) << line << a.out;
  EXPECT_TRUE(has(b, "vgx: object 1 (\"1U\"): No Button Style defined\n")) << b.out;
}

// A read that fails without a system error says what happened instead of "Success", and a device
// name is called one instead of "Permission denied".
TEST(VgxFiles, FailuresGiveTheirOwnReason) {
  ScratchDir dir;
  dir.put("SHORT.HLP", std::string("\x05", 1));
  dir.put("INDEX.HLP", std::string("\x05\0\0\0", 4));
  dir.put("SHORT.RES", std::string(100, '\0'));
  struct Case {
    const char* args;
    int exit_code;
    const char* message;
    const char* reason;
  } cases[] = {
      {"help 1 --file SHORT.HLP", 2, "Can't read index header in \"SHORT.HLP\"",
       "MESSAGE: The file ends early"},
      {"help 1 --file INDEX.HLP", 2, "Can't read index in \"INDEX.HLP\"",
       "MESSAGE: The file ends early"},
      {"res list --file SHORT.RES", 2, "Could not read resource \"SAVEREPL\"!",
       "MESSAGE: The file ends early"},
      {"list CON", 2, "vgx: cannot open CON: ", "That is a DOS device name, not a file"},
      {"render nul.vgx o.png", 2, "vgx: cannot open nul.vgx: ",
       "That is a DOS device name, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProcessResult r = vgx_in(dir, c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    EXPECT_TRUE(has(r, c.message)) << r.out;
    EXPECT_TRUE(has(r, c.reason)) << r.out;
    EXPECT_FALSE(has(r, "Success")) << r.out;
    EXPECT_FALSE(has(r, "Permission denied")) << r.out;
  }
}

}  // namespace
