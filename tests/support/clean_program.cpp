#include "support/clean_program.h"

#include <utility>
#include <vector>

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
  for (const auto& step : ExtraSteps()) step();
}

}  // namespace qv::test
