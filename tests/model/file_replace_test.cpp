#include "model/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

TEST(FileReplace, ReplacesWholeAndLeavesNoTemporaryFile) {
  test::TempDir tmp;
  const std::string path = (tmp / "a.dat").string();
  ASSERT_TRUE(WriteFileReplacing(path, "old contents that are longer"));
  ASSERT_TRUE(WriteFileReplacing(path, "new\r\n"));
  EXPECT_EQ(test::ReadFileBytes(path), "new\r\n");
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
  EXPECT_EQ(error, "Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "busy" / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1);
}

// A file the user may not write is not replaced, though its folder would
// allow the rename.
TEST(FileReplace, RefusesAReadOnlyTarget) {
  test::TempDir tmp;
  namespace fs = std::filesystem;
  test::OpenUpForOthers(tmp.path());
  const std::string path = (tmp / "locked.zel").string();
  ASSERT_TRUE(WriteFileReplacing(path, "kept"));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  bool written = true;
  test::AsOrdinaryUser([&] { written = WriteFileReplacing(path, "lost", &error); });
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Permission denied");
  EXPECT_EQ(test::ReadFileBytes(path), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), {}), 1);
}

// The temporary file is created exclusively under a name of its own: a link
// planted at the old fixed name or at any other name beside the target is
// never followed, and the folder holds nothing else afterwards.
TEST(FileReplace, TheTemporaryFileIsNewAndItsOwn) {
  test::TempDir tmp;
  namespace fs = std::filesystem;
  const fs::path victim = tmp / "victim.txt";
  ASSERT_TRUE(WriteFileReplacing(victim.string(), "untouched"));
  fs::create_symlink(victim, tmp / ".a.zel.saving~");
  const std::string path = (tmp / "a.zel").string();
  for (const char* text : {"one", "two"}) {
    ASSERT_TRUE(WriteFileReplacing(path, text));
    EXPECT_EQ(test::ReadFileBytes(path), text);
  }
  EXPECT_EQ(test::ReadFileBytes(victim.string()), "untouched");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), {}), 3);  // victim, link, a.zel
  EXPECT_FALSE(fs::is_symlink(path));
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
