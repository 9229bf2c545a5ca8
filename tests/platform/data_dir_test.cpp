#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DataDir, ProgramDirHoldsTheRunningTestProgram) {
  std::string dir = platform::program_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // The test binary sits in the tests/ folder of the build tree.
  EXPECT_TRUE(std::filesystem::exists(dir + "test_platform")) << dir;
  EXPECT_EQ(platform::data_file_path("CANVORA.RES"), dir + "CANVORA.RES");
}
