// The reopened-run tables: a design set up through the settings dialog, run,
// saved, opened and run again must run the same field sequence.  The
// design is one 100 nm cube (anisotropy 500 Oe along x, M along +x) in
// C.G.S. units; each case holds a run method's entries as a user makes them
// in the settings dialog.  The headless table (tests/app) enters them
// through the dialog's logic, the window table (tests/gui) through the
// dialog itself.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/run_settings.h"
#include "run/sim_dialog.h"

namespace qv::test {

struct ReopenCase {
  const char* name;
  int16_t method;  // kRunSingle ... kRunFieldPulse
  bool dynamic;    // the calculation method: Field Pulse is listed only in a dynamic one
  std::vector<std::pair<SimBox, std::string>> boxes;  // typed and left, in this order
  // A parametric scan of the element's length (list row kLengthRow) from
  // kScanStart to kScanEnd nm in kScanSweeps sweeps.
  bool lengthScan = false;
};
inline constexpr int kLengthRow = 7;
inline constexpr const char* kScanStart = "100";
inline constexpr const char* kScanEnd = "150";
inline constexpr const char* kScanSweeps = "2";

// Single, Loop, Rotation, Field Pulse and a parametric Loop.
const std::vector<ReopenCase>& ReopenCases();

// The cube's design into the program, C.G.S. units, the calculation method
// (a dynamic one with fixed steps of 0.01 ns, 0.5 ns a solve, so that a
// run has the same length from any start), its
// M vs H and M vs time plots wanted; not yet accepted.
void PutCubeDesign(bool dynamic);

// The case's entries through the dialog's logic, as the window makes them:
// opening, the run method chosen, every box left with its text, the
// parametric frame, OK.
void EnterSettings(const ReopenCase& c);

// The first run setting (entered, working or parametric) in which two
// differ, "" when none does.
std::string SettingsDifference(const RunSettings& a, const RunSettings& b);

// What a run's tables hold of its field sequence: the field, azimuth,
// polar angle and shown field of every field-table row, the times of the
// time table, the point counts of the three tables, the field last written
// into each element, every surface scan's points (field and parameter
// value), and the working field at the end.
struct FieldSequence {
  std::vector<double> values;
  std::vector<int32_t> counts;
  bool operator==(const FieldSequence&) const = default;
};
FieldSequence CaptureFieldSequence();
// Where two differ ("" when they do not), for a test's message.
std::string Difference(const FieldSequence& a, const FieldSequence& b);

}  // namespace qv::test
