// Replays the design-file fixtures and the fuzz corpus through the reader:
// no input may crash; every fixture reads; whatever reads placed every line
// holding data or says where it stopped, and writes again and reads back
// whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/design_file.h"
#include "model/program_state.h"
#include "support/file_bytes.h"
#include "support/clean_program.h"
#include "support/read_placement.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) { return test::ReadFileBytes(p.string()); }

DesignReadResult ReadFresh(std::string_view bytes, DesignFileData& d) {
  d = CaptureDesignFileData();
  return ReadDesignFile(bytes, d);
}

// Whatever reads must write (as -10), and from then on read back and write
// again to the same bytes (the first rewrite of an older version may
// differ: it reads with that version's defaults).
void ExpectStableRewrite(const fs::path& file, DesignFileData& d) {
  DesignWriteResult w = WriteDesignFile(d);
  if (!w.ok) return;  // a count the file's 16-bit fields cannot hold
  DesignFileData again;
  ASSERT_EQ(ReadFresh(w.bytes, again).outcome, DesignReadOutcome::kRead) << file;
  const std::string second = WriteDesignFile(again).bytes;
  DesignFileData third;
  ASSERT_EQ(ReadFresh(second, third).outcome, DesignReadOutcome::kRead) << file;
  EXPECT_TRUE(WriteDesignFile(third).bytes == second) << file;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DesignFileReplay, EveryFixtureReads) {
  test::ResetProgram();
  const auto files = FilesIn(fs::path(QV_FIXTURES_DIR) / "design");
  ASSERT_GE(files.size(), 10u);
  for (const auto& f : files) {
    DesignFileData d;
    DesignReadResult r = ReadFresh(Slurp(f), d);
    ASSERT_TRUE(r.MainPartRead()) << f << ": " << r.error;
    const std::string name = f.filename().string();
    EXPECT_EQ(r.outcome, name == "older_v10.zel" ? DesignReadOutcome::kOlderLayout : DesignReadOutcome::kRead)
        << name;
    EXPECT_EQ(r.notice, "") << name;
    if (name == "small_v3.zel") {
      EXPECT_EQ(d.CGSUnits, 1);
      EXPECT_EQ(d.Design.Groups[0].CircuitType, 0);
      EXPECT_EQ(d.Design.Groups[0].Elements[0].AmrRatio, 0.0f);
    }
    if (name == "material_comma_v10.zel") {
      EXPECT_EQ(d.Design.Groups[0].Elements[0].Material, "NiFe, 80/20");
    }
    // Interaction sources outside the (one-group) design were dropped.
    EXPECT_EQ(d.Design.Groups[0].Elements[0].NumInteractions, 0) << name;
    EXPECT_EQ(d.GeometryChanged, -1) << name;
    ExpectStableRewrite(f, d);
  }
}

TEST(DesignFileReplay, FuzzCorpusNeverCrashes) {
  test::ResetProgram();
  const auto files = FilesIn(fs::path(QV_FIXTURES_DIR) / ".." / "fuzz" / "corpus");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const std::string bytes = Slurp(f);
    DesignFileData d;
    DesignReadResult r = ReadFresh(bytes, d);
    EXPECT_EQ(test::PlacementFault(bytes, r), "") << f;
    if (r.MainPartRead()) ExpectStableRewrite(f, d);
    // Every prefix too: a file cut anywhere is an error or a reading that
    // says where it stopped, never a crash.
    for (size_t n = 0; n < bytes.size(); n += 97) {
      const std::string_view cut = std::string_view(bytes).substr(0, n);
      EXPECT_EQ(test::PlacementFault(cut, ReadFresh(cut, d)), "") << f << " cut at " << n;
    }
  }
}

}  // namespace
}  // namespace qv
