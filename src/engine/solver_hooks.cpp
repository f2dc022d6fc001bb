/*
 * Defines the one shared hook set and resets it to no-ops.
 */
#include "engine/solver_hooks.h"

namespace qv {

SolverHooks SolverCalls;

void ResetSolverHooks() { SolverCalls = SolverHooks{}; }

}  // namespace qv
