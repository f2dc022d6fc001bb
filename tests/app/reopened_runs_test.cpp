// A design set up through the settings dialog's logic, run, saved, and run
// again by the headless driver bench/run_design uses (RunDesignFile: File >
// Open, then Apply) runs the same field sequence: the same fields, angles
// and points in its tables, and the same working field at the end, for
// every run method and a parametric scan.
#include <gtest/gtest.h>

#include <string>

#include "app/design_commands.h"
#include "app/design_run.h"
#include "editors/editor_state.h"
#include "editors/problem_window.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/reopened_runs.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(ReopenedRuns, TheHeadlessDriverRunsASavedDesignAsItRanBeforeTheSave) {
  test::TempDir tmp;
  for (const test::ReopenCase& c : test::ReopenCases()) {
    test::FakeHost host;
    test::ResetRunProgram();
    FileHooks = {};
    InstallRunControl();
    test::PutCubeDesign(c.dynamic);
    ResetProbDef();  // the problem accepted
    test::EnterSettings(c);
    ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed) << c.name;
    const test::FieldSequence first = test::CaptureFieldSequence();
    ASSERT_GT(first.values.size(), 3u) << c.name;
    if (c.method == kRunSingle) {
      EXPECT_GT(ProbDef.Groups[0].Elements[0].My, 0.99f);
    }
    DesignPath = (tmp.path() / (std::string(c.name) + ".zel")).string();
    ASSERT_TRUE(SaveFileProc()) << c.name;
    const std::string path = DesignPath;

    test::ResetRunProgram();
    FileHooks = {};
    const DesignRunResult r = RunDesignFile(path);
    ASSERT_TRUE(r.ran) << c.name << ": " << r.opened.read.error;
    EXPECT_EQ(r.end, RunEnd::Completed) << c.name;
    EXPECT_EQ(test::Difference(first, test::CaptureFieldSequence()), "") << c.name;
    // The cube: the field along +y turns M to +y after the reopening too.
    if (c.method == kRunSingle) {
      EXPECT_GT(ProbDef.Groups[0].Elements[0].My, 0.99f);
    }
    EXPECT_TRUE(host.messages.empty()) << c.name << ": " << host.messages[0].text;
    CloseAllSurfaceWindows();
  }
}

}  // namespace
}  // namespace qv
