// The three result tables of a device group and their point recording.
//
// Field table (7 columns): GMR, applied field (Oe), M along the field
// (kA/m), field azimuth and polar angle (degrees), AMR, field as displayed.
// Distance table (9 columns): distance (nm), GMR, AMR, averaged Mx, My, Mz
// (kA/m), averaged summed field x, y, z (Oe).  Time table (6 columns): time
// (0.01 ns), M along the field, averaged Mx, My, Mz, and a column never
// written.  Row 0 is never filled; points are rows 1 to the point count.
//
// A recorder appends the due row (the group's pending flag set) and writes
// the column every row gets; the observables then fill their cells.  While a
// replay runs, recorders and resets do nothing; outside a run the resets
// also keep the tables of a recording (ProbDef.RecordingExists), which a
// replay's plot set-up must not empty.  Point numbers are 16-bit:
// a table holds at most kMaxTablePoints rows; a point past that is refused
// (the run goes on) and the status line says so once per table until its
// next reset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/design.h"

namespace qv {

constexpr int32_t kMaxTablePoints = 32767;

// A point count taken as a 16-bit point number (0..32767).
int16_t PointCount16(int32_t n);

// The families of plot kinds, one per result table of a group.
enum class PlotFamily { Field, Time, Distance };
// Table code of a family (1 field, 2 distance, 3 time).
int16_t FamilyTableCode(PlotFamily family);

// A family's result table in a group with what goes with it: its column
// count, point count, shown count, pending flag, replay window (first,
// last, cursor row), the frame flag of the family and its table code.
struct FamilySlots {
  ResultTable& table;
  int32_t cols;
  int32_t& count;
  int32_t& shown;
  int16_t& pending;
  int32_t& first;
  int32_t& last;
  int32_t& cursor;
  int16_t FrameFlagsRec::*flag;
  int16_t tableCode;
};
FamilySlots SlotsOf(GroupRec& group, PlotFamily family);

// Whether column col of table tableCode holds the applied field in Oe (the
// field table's column 2): plots, surfaces and plot files show it in the
// display unit.
inline bool IsFieldColumn(int16_t tableCode, int32_t col) {
  return tableCode == kFieldTableCode && col == 2;
}

// Calls from the recorders into the device window: none until the GUI (or a
// test) sets them.
struct ResultsCallbacks {
  // The device window's calculation label (lblCalc).
  std::function<void(std::string_view)> SetCalcLabel;
};
extern ResultsCallbacks ResultsUi;

// Status text shown when a table cannot take another point.
inline constexpr std::string_view kTableFullText =
    "Result table full: no more than 32767 points are recorded";

void RecordFieldPoint(GroupRec& group);  // column 2: FieldMag * HToOe (Oe)
void RecordPosPoint(GroupRec& group);    // column 1: GroupRec.Distance (nm)
// Column 1: the simulated time simTimeNs (ns, the engine's SimTime) times
// 100, in 0.01 ns; also sets the device window's lblCalc.
void RecordTimePointAt(GroupRec& group, float simTimeNs);
// The same at the engine's SimTime.
void RecordTimePoint(GroupRec& group);

// What the tables of the run just made could not hold, for its end status
// and the headless runner: "" when no table filled, else "time table full
// at 327.67 ns (32767 points): later points were not recorded" (the time
// of the last row kept; the field and distance tables likewise).
std::string TableFullStatement();

void ResetFieldData(GroupRec& group);
void ResetPosData(GroupRec& group);   // also sets Distance to 0
void ResetTimeData(GroupRec& group);  // also clears Spare

// Puts the program-wide values of the results core back to their start
// values: the callbacks, the "table full" notices, the printed window.
void ResetResultsState();

// The table of a table code (1 field, 2 distance, 3 time), or nullptr.
const ResultTable* TableOfCode(const GroupRec& group, int16_t tableCode);
// Rows 1..n of the table that really exist: n bounded by the table's last
// row and by kMaxTablePoints, 0 when n < 1.
int32_t DrawableRows(const ResultTable& table, int32_t n);

}  // namespace qv
