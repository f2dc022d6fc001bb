// Registers the results core's program-wide values with the clean-program
// helper, so every results test starts from them.
#include "results/result_tables.h"
#include "support/clean_program.h"

namespace {
const bool registered = (qv::test::AddProgramReset([] { qv::ResetResultsState(); }), true);
}  // namespace
