#include "results/result_tables.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/sim_time.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_draw.h"
#include "results/plot_windows.h"
#include "ui/host.h"

namespace qv {

ResultsCallbacks ResultsUi;

namespace {

// One "table full" notice per table family until the table is reset.
std::array<bool, 3> fullNoticed{};

bool& FullNoticed(PlotFamily family) { return fullNoticed[static_cast<size_t>(family)]; }

// The simulated time (ns) of the last row a full time table kept, in the
// single precision of the table's time column.
float timeTableFullNs = 0;

// The frame flag of the frame being recorded, only while recording and only
// for a frame the list holds.
void SetFrameFlag(GroupRec& g, int16_t FrameFlagsRec::*flag, int16_t value) {
  if (ProbDef.RecordingOn == 0) return;
  if (g.RecFrame < 1 || g.RecFrame > OneBasedCount(g.FrameFlags)) return;
  g.FrameFlags[static_cast<size_t>(g.RecFrame)].*flag = value;
}

// Appends the due row and writes value into column col.  Returns whether a
// row was appended.
bool AppendRow(GroupRec& g, PlotFamily f, int32_t col, float value) {
  if (ReplayMode != 0) return false;
  FamilySlots t = SlotsOf(g, f);
  if (t.pending == 0) {
    SetFrameFlag(g, t.flag, 0);
    return false;
  }
  if (t.count >= kMaxTablePoints || t.count < 0) {
    if (!FullNoticed(f)) {
      FullNoticed(f) = true;
      if (f == PlotFamily::Time && t.count >= 1 && t.table.Has(1, t.count))
        timeTableFullNs = t.table(1, t.count) / 100.0f;
      host().SetStatus(kTableFullText);
    }
    SetFrameFlag(g, t.flag, 0);
    return false;
  }
  ++t.count;
  ++t.shown;
  if (t.table.Cols() != t.cols) {
    // A table never set up (the time table before its first plot set-up):
    // created here in its proper shape.
    t.table.Recreate(t.cols, t.count);
  } else {
    t.table.ResizeRows(t.count);
    for (int32_t c = 1; c <= t.cols; ++c) t.table(c, t.count) = 0.0f;
  }
  t.table(col, t.count) = value;
  if (ProbDef.RecordingOn != 0) t.last = t.count;
  SetFrameFlag(g, t.flag, 1);
  return true;
}

// The tables hold rows a replay shows: while a replay runs, and while a
// recording exists and no run is setting the tables up (the replay's
// refresh of the plot windows), nothing empties them.
bool TablesHeldForReplay() {
  return ReplayMode != 0 || (ProbDef.RecordingExists != 0 && RunState == kIdle);
}

void ResetTable(GroupRec& g, PlotFamily f) {
  FamilySlots t = SlotsOf(g, f);
  t.table.Recreate(t.cols, 0);
  t.count = 0;
  t.shown = 0;
  FullNoticed(f) = false;
}

}  // namespace

int16_t PointCount16(int32_t n) {
  return static_cast<int16_t>(std::clamp<int32_t>(n, 0, kMaxTablePoints));
}

int16_t FamilyTableCode(PlotFamily family) {
  switch (family) {
    case PlotFamily::Field: return kFieldTableCode;
    case PlotFamily::Distance: return kPosTableCode;
    case PlotFamily::Time: return kTimeTableCode;
  }
  return kFieldTableCode;
}

FamilySlots SlotsOf(GroupRec& g, PlotFamily family) {
  const int16_t code = FamilyTableCode(family);
  switch (family) {
    case PlotFamily::Field:
      return {g.FieldTable, kFieldTableCols, g.NumFieldPts, g.FieldPtsShown, g.FieldPending,
              g.FieldFirst, g.FieldLast,     g.FieldCursor, &FrameFlagsRec::FieldPt,
              code};
    case PlotFamily::Distance:
      return {g.PosTable,  kPosTableCols, g.NumPosPts,  g.PosPtsShown, g.PosPending,
              g.PosFirst,  g.PosLast,     g.PosCursor,  &FrameFlagsRec::PosPt,
              code};
    case PlotFamily::Time:
    default:
      return {g.TimeTable, kTimeTableCols, g.NumTimePts, g.TimePtsShown, g.TimePending,
              g.TimeFirst, g.TimeLast,     g.TimeCursor, &FrameFlagsRec::TimePt,
              code};
  }
}

void RecordFieldPoint(GroupRec& group) {
  const float oersted = static_cast<float>(Run.FieldMag * static_cast<double>(HToOe));
  AppendRow(group, PlotFamily::Field, 2, oersted);
}

void RecordPosPoint(GroupRec& group) { AppendRow(group, PlotFamily::Distance, 1, group.Distance); }

void RecordTimePointAt(GroupRec& group, float simTimeNs) {
  const float t = simTimeNs * 100.0f;  // 0.01 ns
  if (!AppendRow(group, PlotFamily::Time, 1, t)) return;
  if (ResultsUi.SetCalcLabel) {
    std::string label = "[Dynamic Calculation]: Total time (0.01 ns) = ";
    if (!(t < 0)) label += ' ';
    label += FormatGeneral(t);
    ResultsUi.SetCalcLabel(label);
  }
}

void RecordTimePoint(GroupRec& group) { RecordTimePointAt(group, SimTime); }

void ResetFieldData(GroupRec& group) {
  if (TablesHeldForReplay()) return;
  ResetTable(group, PlotFamily::Field);
}

void ResetPosData(GroupRec& group) {
  if (TablesHeldForReplay()) return;
  ResetTable(group, PlotFamily::Distance);
  group.Distance = 0;
}

void ResetTimeData(GroupRec& group) {
  if (TablesHeldForReplay()) return;
  ResetTable(group, PlotFamily::Time);
  group.Spare = 0;
}

std::string TableFullStatement() {
  std::string text;
  const auto add = [&](PlotFamily f, const std::string& what) {
    if (!FullNoticed(f)) return;
    text += (text.empty() ? "" : "; ") + what;
  };
  // In the general form of a single, as the calculation caption writes the
  // time: "6.551218", not the widened "6.55121826171875".
  add(PlotFamily::Time, "time table full at " + FormatGeneral(timeTableFullNs) + " ns");
  add(PlotFamily::Field, "field table full");
  add(PlotFamily::Distance, "distance table full");
  if (text.empty()) return text;
  return text + " (" + std::to_string(kMaxTablePoints) + " points): later points were not recorded";
}

void ResetResultsState() {
  ResultsUi = {};
  fullNoticed = {};
  timeTableFullNs = 0;
  PrintXMin = PrintXMax = PrintYMin = PrintYMax = 0;
  ResetPlotWindowState();
}

const ResultTable* TableOfCode(const GroupRec& group, int16_t tableCode) {
  switch (tableCode) {
    case kFieldTableCode: return &group.FieldTable;
    case kPosTableCode: return &group.PosTable;
    case kTimeTableCode: return &group.TimeTable;
    default: return nullptr;
  }
}

int32_t DrawableRows(const ResultTable& table, int32_t n) {
  int32_t rows = n;
  if (rows > table.LastRow()) rows = table.LastRow();
  if (rows > kMaxTablePoints) rows = kMaxTablePoints;
  return rows < 1 ? 0 : rows;
}

}  // namespace qv
