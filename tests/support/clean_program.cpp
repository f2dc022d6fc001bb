#include "support/clean_program.h"

#include <utility>
#include <vector>

#include "engine/run_control.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"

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
  for (const auto& step : ExtraSteps()) step();
}

}  // namespace qv::test
