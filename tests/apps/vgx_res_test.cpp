// vgx res and the packer that builds CANVORA.RES, run from the outside.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/run_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::run_program;

// A scratch directory that is the current directory for the test's lifetime.
class InScratchDir : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so the old one is kept here for TearDown
  // to restore. The process id in the folder name keeps test programs that run side by side out of
  // each other's files.
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("canvora_vgx_res_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  // The order matters: the process leaves the folder first, so that it is not removed while it is
  // still the current directory and later tests start from a directory that exists.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path old_, dir_;
};

TEST_F(InScratchDir, ListFindsTheFileBesideTheProgramAndPrintsEveryEntry) {
  ProcessResult r = run_program("vgx", "res list");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::istringstream lines(r.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // One heading row and 118 entries, so entry n stands in rows[n + 1]: entry 25, CLOSEBOX, is
  // rows[26]. The last two columns are size and offset; the last entry ends at 31742 + 210 =
  // 31952, the length of the whole file.
  ASSERT_EQ(rows.size(), 119u) << r.out;
  EXPECT_EQ(rows[1], "    0 SAVEREPL            56     15   426      0");
  EXPECT_EQ(rows[26], "   25 CLOSEBOX             9      7    62   5802");
  EXPECT_EQ(rows[118], "  117 CLIPDISP            21     17   210  31742");
}

TEST_F(InScratchDir, ListOfAShortFileNamesTheImageThatIsCut) {
  std::ifstream in(fs::path(CANVORA_DATA_DIR) / "CANVORA.RES", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 31952u);
  // CLIPDISP is the last image and ends exactly at the end of the file, so dropping a single byte
  // cuts that image and leaves the ones before it whole.
  std::ofstream(dir_ / "short.res", std::ios::binary) << bytes.substr(0, bytes.size() - 1);
  ProcessResult r = run_program("vgx", "res list --file short.res");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("Could not read resource \"CLIPDISP\"!"), std::string::npos) << r.out;
}

TEST_F(InScratchDir, EveryVerbRefusesAFileWhoseImageHeaderClaimsMoreThanItsEntry) {
  std::ifstream in(fs::path(CANVORA_DATA_DIR) / "CANVORA.RES", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 31952u);
  // The width is stored low byte first and one less than its value: FF 01 is 0x01FF = 511, which
  // reads as 512. The height is left at 17, so the header no longer fits the 210 bytes of the
  // entry.
  bytes[2022] = char(0xFF), bytes[2023] = 0x01;  // BAR, the first toolbox face: 512 wide
  std::ofstream(dir_ / "BAD.RES", std::ios::binary) << bytes;
  for (const char* args : {"res sheet out.png --file BAD.RES",
                           "res show BAR out.png --file BAD.RES", "res list --file BAD.RES"}) {
    SCOPED_TRACE(args);
    ProcessResult r = run_program("vgx", args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find("BAD.RES is damaged: image \"BAR\" is 210 bytes, but its header gives "
                         "512 x 17 pixels"),
              std::string::npos)
        << r.out;
    // The damage has to be found before the picture is saved: neither a write error nor an output
    // file may come from the verbs that take out.png.
    EXPECT_EQ(r.out.find("cannot write"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "out.png"));
  }
}

TEST(VgxRes, BadInvocationsExitTwo) {
  for (const char* args : {"res", "res frob", "res list extra", "res list --file /nonexistent"}) {
    SCOPED_TRACE(args);
    ProcessResult r = run_program("vgx", args);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_NE(r.out.find("vgx: "), std::string::npos) << r.out;
  }
}

TEST(ResPack, RefusesAnImageWhoseSizeDoesNotMatchItsEntry) {
  std::string out = (fs::temp_directory_path() / "canvora_res_pack_test.res").string();
  ProcessResult r = run_program("assets/res/res_pack",
                                out + " " + CANVORA_TEST_DIR + "/fixtures/res/wrong_size.txt");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("CLOSEBOX is 9 x 6, 54 bytes; its entry holds 62"), std::string::npos)
      << r.out;
  // The packer goes on after the first mismatch, so one run reports both the wrong size and the
  // image that is absent. It still fails as a whole and leaves no output file.
  EXPECT_NE(r.out.find("BAR is not drawn"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace

namespace {

// Width and height from a PNG file's header.
std::pair<int, int> png_size(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A PNG starts with 8 signature bytes, then the length and type of its first chunk, 4 bytes
  // each, so the width is at 16 and the height at 20, both high byte first. The array is zeroed,
  // so a file that cannot be opened gives 0 x 0.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto be32 = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST_F(InScratchDir, SheetAndShowWritePictures) {
  ProcessResult r = run_program("vgx", "res sheet sheet.png");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(png_size(dir_ / "sheet.png").first, 1280);

  r = run_program("vgx", "res show TOP top.png");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // Without --scale, show enlarges three times: TOP is 65 x 22 and becomes 195 x 66. With --scale
  // 1 below, the picture has the image's own size.
  EXPECT_EQ(png_size(dir_ / "top.png"), std::pair(65 * 3, 22 * 3));
  r = run_program("vgx", "res show CLOSEBOX box.png --scale 1");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(png_size(dir_ / "box.png"), std::pair(9, 7));
}

TEST_F(InScratchDir, ShowRefusesUnknownNamesAndBadScales) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"res show Bar out.png", "no resource image called 'Bar'"},
      {"res show LINE out.png --scale 0", "--scale takes a whole number from 1 to 16"},
      {"res show LINE", "wrong number of arguments for show"},
  };
  // Names are matched by exact case: the file has a BAR, as the damaged-file test shows, yet "Bar"
  // is refused. Each refusal must come before out.png is created, which the check after the loop
  // relies on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = run_program("vgx", c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.png"));
}

}  // namespace
