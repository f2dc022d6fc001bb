// The stored parametric fixture with changed scan lines: a scan whose end
// passes its swept field's limit is refused on reading, naming the line;
// a scan between legal ends whose step passes the limits runs, and the
// design saved after it opens again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/design_file.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

// The fixture with lines (from 1) replaced.
std::string Changed(std::vector<std::pair<int, std::string>> changes) {
  std::string text = FixtureDesignText("parametric_v10.zel");
  for (const auto& [line, value] : changes) {
    std::size_t at = 0;
    for (int n = 1; n < line; ++n) at = text.find('\n', at) + 1;
    const std::size_t end = text.find('\r', at);
    text.replace(at, end - at, value);
  }
  return text;
}

TEST(ReopenedScans, AnEndPastTheSweptFieldIsRefusedAndALargeStepIsNot) {
  ResetProgram();
  ResetRunUi();
  ResetRunCommands();
  ResetSolverHooks();
  SimTime = 0;
  InstallRunControl();
  FakeHost host;
  // A scan of the Loop's maximum field (field settings, row 0) up to 1e12.
  {
    DesignFileData data = CaptureDesignFileData();
    const DesignReadResult r =
        ReadDesignFile(Changed({{3305, " 1 "}, {3313, " 0 "}, {3308, " 1E+12 "}}), data);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed);
    EXPECT_EQ(r.error.rfind("Parameter end value out of range: 1E+12 (Maximum field: at most ", 0), 0u)
        << r.error;
    EXPECT_NE(r.error.find("(line 3308)"), std::string::npos) << r.error;
  }
  // The stored resistivity scan from 0 to 1e12 (a resistivity cannot be
  // negative): a step of 1e12.
  ASSERT_TRUE(OpenDesignText(Changed({{3307, " 0 "}, {3308, " 1E+12 "}})));
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_EQ(qv::Run.ParamStep, 1e12f);
  const DesignWriteResult saved = WriteDesignFile(CaptureDesignFileData());
  ASSERT_TRUE(saved.ok);
  DesignFileData back = CaptureDesignFileData();
  const DesignReadResult r = ReadDesignFile(saved.bytes, back);
  EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_EQ(back.Run.ParamStep, 1e12f);
  CloseAllSurfaceWindows();
}

}  // namespace
}  // namespace qv::test
