#include "support/clean_program.h"

#include <utility>
#include <vector>

#include "editors/editor_state.h"
#include "engine/built_entries.h"
#include "engine/run_control.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"

namespace qv::test {

namespace {

std::vector<std::function<void()>>& ExtraSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

}  // namespace

void AddProgramReset(std::function<void()> step) { ExtraSteps().push_back(std::move(step)); }

void ResetProgram() {
  ResetRunSettings();
  ResetProgramState();
  ModelHooks = ModelEvents{};
  InitDesignOnLoad();
  TakeHaltStatus();  // no end of a run the engine asked for left from an earlier test
  ForgetBuiltEntries();  // every test's first table build computes every entry
  for (const auto& step : ExtraSteps()) step();
}

void ResetRunProgram() {
  CloseAllSurfaceWindows();
  CloseAllPlotWindows();
  ResetProgram();
  ResetEditorState();
  ResetReplay();
  ResetRunUi();
  ResetRunCommands();
  ResetSolverHooks();
  SimTime = 0;
  DesignPath.clear();
}

}  // namespace qv::test
