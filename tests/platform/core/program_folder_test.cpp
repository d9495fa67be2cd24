#include "platform/core/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include "support/temp_dir.h"

namespace yul {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  const fs::path folder = ProgramFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(fs::equivalent(folder, fs::path(YUL_BIN_DIR))) << folder;
}

TEST(ProgramFolder, KeepsAPathOfAnyLength) {
  TempDir dir;
  // Far beyond a fixed 300-character buffer, and beyond the first buffer
  // size.
  fs::path target = "/opt";
  for (int i = 0; i < 40; ++i) target /= "folder-of-some-length-" + std::to_string(i);
  ASSERT_GT(target.string().size(), 900u);
  fs::create_symlink(target / "YUL", dir.path() / "absolute");
  EXPECT_EQ(ProgramFolder(dir.path() / "absolute"), target);
  // A relative link is read from the link's own folder.
  fs::create_symlink("sub/YUL", dir.path() / "relative");
  EXPECT_EQ(ProgramFolder(dir.path() / "relative"), dir.path() / "sub");
}

TEST(ProgramFolder, UnreadableLinkGivesTheCurrentFolder) {
  EXPECT_EQ(ProgramFolder("/nonexistent/link"), fs::current_path());
}

}  // namespace
}  // namespace yul
