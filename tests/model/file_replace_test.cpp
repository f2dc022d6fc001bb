#include "model/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(FileReplace, ReplacesWholeAndLeavesNoTemporaryFile) {
  test::TempDir tmp;
  const std::string path = (tmp / "a.dat").string();
  ASSERT_TRUE(WriteFileReplacing(path, "old contents that are longer"));
  ASSERT_TRUE(WriteFileReplacing(path, "new\r\n"));
  EXPECT_EQ(test::ReadFileBytes(path), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists(ReplacingTempPath(path)));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1);
}

TEST(FileReplace, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  test::TempDir tmp;
  std::string error;
  EXPECT_FALSE(WriteFileReplacing((tmp / "missing" / "a.dat").string(), "x", &error));
  EXPECT_EQ(error.rfind("Path/File access error", 0), 0u) << error;

  // The target is a folder: the rename fails after the data was written.
  const std::string folder = (tmp / "busy").string();
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory(tmp / "busy" / "inside");
  EXPECT_FALSE(WriteFileReplacing(folder, "x", &error));
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "busy" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(ReplacingTempPath(folder)));
}

TEST(FileReplace, KeepsPermissionsAndWritesThroughALink) {
  test::TempDir tmp;
  namespace fs = std::filesystem;
  const std::string real = (tmp / "real.dat").string();
  ASSERT_TRUE(WriteFileReplacing(real, "old"));
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, tmp / "link.dat");
  ASSERT_TRUE(WriteFileReplacing((tmp / "link.dat").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(tmp / "link.dat"));
  EXPECT_EQ(test::ReadFileBytes(real), "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace qv
