#include "support/clean_program.h"

#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv::test {

void ResetProgram() {
  ResetRunSettings();
  ResetProgramState();
  ModelHooks = ModelEvents{};
  InitDesignOnLoad();
}

}  // namespace qv::test
