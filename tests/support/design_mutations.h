// Seeded variations of the fixture designs for the robustness check: one
// to three numbers of a design's text changed to huge, tiny, negative or
// zero values, to texts that are no numbers at all, or scaled; each
// variation is read and, where the reader takes it, run through its run
// method (Apply) within a budget of event pumps.  The short check runs as
// a test; tests/fuzz/mutated_designs runs as many seeds as asked.
#pragma once

#include <cstdint>
#include <string>

namespace qv::test {

struct DesignMutation {
  std::string fixture;      // the fixture it starts from
  std::string text;         // the changed design text
  std::string description;  // "fixture: line 148 800 -> 3e38, ..."
};

// The variation of seed: the fixture and the lines it changes follow from
// the seed alone, on every platform.
DesignMutation MutateDesign(uint32_t seed);

struct MutationRun {
  bool read = false;   // the reader took the design's main part
  long pumps = 0;      // event pumps of the run
  std::string status;  // the status text at the end
  std::string fault;   // "" or what went wrong
};

// Opens the variation in a clean program and presses Apply after the
// settings dialog's OK.  From pump `budget` on every pump requests the
// stop; a run still pumping `budget` pumps after that, an exception out of
// the run, a direction that is not finite at any redraw or at the end, a
// result table cell that is not finite at the end, or a design that, saved
// after the run, does not open again, is a fault.  (A stored
// direction the reader took may be of any finite length until a solver has
// set it.)
MutationRun RunMutation(const DesignMutation& m, long budget);

}  // namespace qv::test
