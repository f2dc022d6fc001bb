// A stored design holding an element of negative magnetization opens,
// runs and saves back as it was: a negative Ms gives a negative SoftMs, and
// such designs ran before an earlier round refused them at reading.
#include <gtest/gtest.h>

#include <string>

#include "app/design_commands.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "model/surface_data.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/stored_design.h"

namespace qv {
namespace {

// small_v10.zel with line n replaced by text.
std::string SmallWithLine(size_t n, const std::string& text) {
  std::string bytes = test::FixtureDesignText("small_v10.zel");
  size_t at = 0;
  for (size_t k = 1; k < n; ++k) at = bytes.find('\n', at) + 1;
  return bytes.replace(at, bytes.find("\r\n", at) - at, text);
}

TEST(NegativeMagnetization, AStoredDesignWithANegativeMsOpensRunsAndSavesBack) {
  test::FakeHost host;
  test::ResetRunProgram();
  FileHooks = {};
  InstallRunControl();
  // Line 148: the magnetization of the first element, a Magnetic one.
  ASSERT_TRUE(test::OpenDesignText(SmallWithLine(148, "-800 ")));
  ASSERT_EQ(ProbDef.Groups[0].Elements[0].Ms, -800.0f);
  test::AcceptRunSettings();
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(test::DirectionFault(), "");
  EXPECT_EQ(test::TableFault(), "");
  EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
  const DesignWriteResult w = WriteDesignFile(CaptureDesignFileData());
  ASSERT_TRUE(w.ok) << w.error;
  DesignFileData back = CaptureDesignFileData();
  ASSERT_EQ(ReadDesignFile(w.bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Elements[0].Ms, -800.0f);
  CloseAllSurfaceWindows();
}

}  // namespace
}  // namespace qv
