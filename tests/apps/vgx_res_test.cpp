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
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("canvora_vgx_res_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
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
  ASSERT_EQ(rows.size(), 119u) << r.out;
  EXPECT_EQ(rows[1], "    0 SAVEREPL            56     15   426      0");
  EXPECT_EQ(rows[26], "   25 CLOSEBOX             9      7    62   5802");
  EXPECT_EQ(rows[118], "  117 CLIPDISP            21     17   210  31742");
}

TEST_F(InScratchDir, ListOfAShortFileNamesTheImageThatIsCut) {
  std::ifstream in(fs::path(CANVORA_DATA_DIR) / "CANVORA.RES", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 31952u);
  std::ofstream(dir_ / "short.res", std::ios::binary) << bytes.substr(0, bytes.size() - 1);
  ProcessResult r = run_program("vgx", "res list --file short.res");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("Could not read resource \"CLIPDISP\"!"), std::string::npos) << r.out;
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
  EXPECT_NE(r.out.find("BAR is not drawn"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
