// A parametric scan names its element by position (group, element), as
// the design file stores it.  Deleting groups, and deleting or inserting
// elements in the group editor, move the scan along with its element; the
// deletion of the element it sweeps clears the scan ("Generate parametric
// data" off) and tells the user.  It used to sweep whatever element came to
// stand at the old position, without a word.
#include <gtest/gtest.h>

#include <string>

#include "editors/problem_window.h"
#include "editors_fixture.h"
#include "model/run_settings.h"
#include "run/param_setup.h"

namespace qv::test {
namespace {

class ScanTarget : public EditorsTest {
 protected:
  // Groups G0, G1, G2, each of elements A, B, C.
  void SetUp() override {
    EditorsTest::SetUp();
    for (const char* t : {"G0", "G1", "G2"}) {
      GroupRec g = MakeGroup(t, {"A", "B", "C"});
      AppendGroup(ProbDef, g);
    }
  }
  // A scan of the length (row 7) of element e of group g, or of a Loop's
  // maximum field (plot type 1) with group g chosen in the list.
  static void Scan(int16_t g, int16_t e, int16_t plotType = 0) {
    qv::Run.ParamScanOn = 1;
    qv::Run.ParamPlotType = plotType;
    qv::Run.ParamGroup = g;
    qv::Run.ParamElement = e;
    qv::Run.RunMethod = kRunLoop;
    qv::Run.ParamIndex = plotType == 0 ? 7 : 0;
    if (plotType == 0) {
      SetSysParamData();
    } else {
      SetFieldParamData();
    }
  }
  void Delete(int group) {
    host.answers.push_back(MsgResult::Yes);
    ProbDeleteGroup(group);
  }
  // The notices since `from` (the deletion's own question excluded).
  std::vector<std::string> NoticesSince(std::size_t from) const {
    std::vector<std::string> v;
    for (std::size_t i = from; i < host.messages.size(); ++i)
      if (host.messages[i].title.empty()) v.push_back(host.messages[i].text);
    return v;
  }
};

TEST_F(ScanTarget, DeletingGroupsMovesTheScanWithItsGroup) {
  const struct {
    const char* what;
    int16_t group, plotType;
    int deleted;
    int16_t groupAfter;
  } cases[] = {
      {"a group before it", 2, 0, 0, 1},
      {"a group after it", 0, 0, 2, 0},
      {"a field scan's chosen group", 1, 1, 1, 0},
      {"before a field scan's chosen group", 2, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    Scan(c.group, 1, c.plotType);
    const std::string name = qv::Run.ParamName;
    const std::size_t from = host.messages.size();
    Delete(c.deleted);
    ASSERT_EQ(ProbDef.NumGroups, 2) << c.what;
    EXPECT_TRUE(NoticesSince(from).empty()) << c.what;
    EXPECT_EQ(qv::Run.ParamScanOn, 1) << c.what;
    EXPECT_EQ(qv::Run.ParamGroup, c.groupAfter) << c.what;
    EXPECT_EQ(qv::Run.ParamName, name) << c.what;
    TearDown();
  }
}

TEST_F(ScanTarget, DeletingTheSweptGroupClearsTheScanAndSaysSo) {
  Scan(1, 2);
  ASSERT_EQ(qv::Run.ParamName, "Length (element 2 )");
  const std::size_t from = host.messages.size();
  Delete(1);
  EXPECT_EQ(NoticesSince(from),
            std::vector<std::string>{"The parametric scan swept \"Length (element 2 )\" of group "
                                     "'G1', which is deleted: the scan is cleared (\"Generate "
                                     "parametric data\" is off)."});
  EXPECT_EQ(qv::Run.ParamScanOn, 0);
  EXPECT_EQ(qv::Run.ParamGroup, 0);
  EXPECT_EQ(qv::Run.ParamElement, 0);
  // No scan on: the target is reset without a word.
  qv::Run.ParamGroup = 1;
  const std::size_t later = host.messages.size();
  Delete(1);
  EXPECT_TRUE(NoticesSince(later).empty());
  EXPECT_EQ(qv::Run.ParamGroup, 0);
  // The last group of all.
  Scan(0, 0);
  Delete(0);
  EXPECT_EQ(ProbDef.NumGroups, 0);
  EXPECT_EQ(qv::Run.ParamScanOn, 0);
}

// The group editor's OK: the scan's element index and its name follow
// deletions and insertions before it; Cancel changes nothing.
TEST_F(ScanTarget, TheGroupEditorsElementChangesMoveTheScan) {
  Scan(1, 1);  // element B of G1
  ASSERT_TRUE(ProbEditGroup(1));
  SelectLayer(0);
  host.answers.push_back(MsgResult::Yes);
  DeleteButton_Click();  // A
  host.answers.push_back(MsgResult::Yes);
  ASSERT_TRUE(GroupCancel());
  EXPECT_EQ(qv::Run.ParamElement, 1);

  ASSERT_TRUE(ProbEditGroup(1));
  SelectLayer(0);
  host.answers.push_back(MsgResult::Yes);
  DeleteButton_Click();  // A: B moves to 0
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(qv::Run.ParamScanOn, 1);
  EXPECT_EQ(qv::Run.ParamGroup, 1);
  EXPECT_EQ(qv::Run.ParamElement, 0);
  EXPECT_EQ(qv::Run.ParamName, "Length (element 0 )");

  ASSERT_TRUE(ProbEditGroup(1));  // B, C
  SelectLayer(0);
  ASSERT_TRUE(InsertButton_Click());  // a new element in front of B
  OpenElementSession();
  ASSERT_FALSE(ElementOK());
  ASSERT_TRUE(AddButton_Click());  // and one at the end
  OpenElementSession();
  ASSERT_FALSE(ElementOK());
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(qv::Run.ParamElement, 1);
  EXPECT_EQ(qv::Run.ParamName, "Length (element 1 )");
  EXPECT_EQ(ProbDef.Groups[1].Elements[1].Name.str().substr(0, 1), "B");
}

TEST_F(ScanTarget, DeletingTheSweptElementClearsTheScanAndSaysSo) {
  Scan(1, 1);
  ASSERT_TRUE(ProbEditGroup(1));
  SelectLayer(1);
  host.answers.push_back(MsgResult::Yes);
  DeleteButton_Click();  // B
  const std::size_t from = host.messages.size();
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(NoticesSince(from),
            std::vector<std::string>{"The parametric scan swept \"Length (element 1 )\" of group "
                                     "'G1', whose element it sweeps is deleted: the scan is "
                                     "cleared (\"Generate parametric data\" is off)."});
  EXPECT_EQ(qv::Run.ParamScanOn, 0);
  EXPECT_EQ(qv::Run.ParamGroup, 0);
  EXPECT_EQ(qv::Run.ParamElement, 0);
  // Another group's edit leaves a scan alone.
  Scan(2, 2);
  ASSERT_TRUE(ProbEditGroup(0));
  SelectLayer(0);
  host.answers.push_back(MsgResult::Yes);
  DeleteButton_Click();
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(qv::Run.ParamScanOn, 1);
  EXPECT_EQ(qv::Run.ParamElement, 2);
}

}  // namespace
}  // namespace qv::test
