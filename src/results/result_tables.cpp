#include "results/result_tables.h"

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

enum Family { kField = 0, kPos = 1, kTime = 2 };

// One "table full" notice per table family until the table is reset.
std::array<bool, 3> fullNoticed{};

struct TableSlots {
  ResultTable& table;
  int32_t cols;
  int16_t& pending;
  int32_t& count;
  int32_t& shown;
  int32_t& last;
  int16_t FrameFlagsRec::*flag;
  Family family;
};

TableSlots Slots(GroupRec& g, Family f) {
  switch (f) {
    case kField:
      return {g.FieldTable, kFieldTableCols, g.FieldPending, g.NumFieldPts, g.FieldPtsShown,
              g.FieldLast, &FrameFlagsRec::FieldPt, f};
    case kPos:
      return {g.PosTable, kPosTableCols, g.PosPending, g.NumPosPts, g.PosPtsShown,
              g.PosLast, &FrameFlagsRec::PosPt, f};
    case kTime:
    default:
      return {g.TimeTable, kTimeTableCols, g.TimePending, g.NumTimePts, g.TimePtsShown,
              g.TimeLast, &FrameFlagsRec::TimePt, kTime};
  }
}

// The frame flag of the frame being recorded, only while recording and only
// for a frame the list holds.
void SetFrameFlag(GroupRec& g, int16_t FrameFlagsRec::*flag, int16_t value) {
  if (ProbDef.RecordingOn == 0) return;
  if (g.RecFrame < 1 || g.RecFrame > OneBasedCount(g.FrameFlags)) return;
  g.FrameFlags[static_cast<size_t>(g.RecFrame)].*flag = value;
}

// Appends the due row and writes value into column col.  Returns whether a
// row was appended.
bool AppendRow(GroupRec& g, Family f, int32_t col, float value) {
  if (ReplayMode != 0) return false;
  TableSlots t = Slots(g, f);
  if (t.pending == 0) {
    SetFrameFlag(g, t.flag, 0);
    return false;
  }
  if (t.count >= kMaxTablePoints || t.count < 0) {
    if (!fullNoticed[f]) {
      fullNoticed[f] = true;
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

void ResetTable(GroupRec& g, Family f) {
  TableSlots t = Slots(g, f);
  t.table.Recreate(t.cols, 0);
  t.count = 0;
  t.shown = 0;
  fullNoticed[f] = false;
}

}  // namespace

void RecordFieldPoint(GroupRec& group) {
  const float oersted = static_cast<float>(Run.FieldMag * static_cast<double>(HToOe));
  AppendRow(group, kField, 2, oersted);
}

void RecordPosPoint(GroupRec& group) { AppendRow(group, kPos, 1, group.Distance); }

void RecordTimePointAt(GroupRec& group, float simTimeNs) {
  const float t = simTimeNs * 100.0f;  // 0.01 ns
  if (!AppendRow(group, kTime, 1, t)) return;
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
  ResetTable(group, kField);
}

void ResetPosData(GroupRec& group) {
  if (TablesHeldForReplay()) return;
  ResetTable(group, kPos);
  group.Distance = 0;
}

void ResetTimeData(GroupRec& group) {
  if (TablesHeldForReplay()) return;
  ResetTable(group, kTime);
  group.Spare = 0;
}

void ResetResultsState() {
  ResultsUi = {};
  fullNoticed = {};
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

int32_t PointCountOfCode(const GroupRec& group, int16_t tableCode) {
  switch (tableCode) {
    case kFieldTableCode: return group.NumFieldPts;
    case kPosTableCode: return group.NumPosPts;
    case kTimeTableCode: return group.NumTimePts;
    default: return 0;
  }
}

int32_t DrawableRows(const ResultTable& table, int32_t n) {
  int32_t rows = n;
  if (rows > table.LastRow()) rows = table.LastRow();
  if (rows > kMaxTablePoints) rows = kMaxTablePoints;
  return rows < 1 ? 0 : rows;
}

}  // namespace qv
