// The design record and the records it holds besides the element: device
// groups, motion legs, plot descriptors, result tables and the records of
// recorded animation frames.  The program holds one design (ProbDef,
// program_state.h); every subsystem reads and writes it in place.
//
// Index bases and list conventions are those of element.h: groups,
// elements and legs from 0; frame lists from 1 with slot 0 unused; result
// tables by (column from 1, row from 0) with row 0 never filled.
// Default-constructed records are all zero; NewProblem / NewGroup /
// InitMotionLeg / InitPlotDesc (model_ops.h) give the start values.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "model/element.h"

namespace qv {

// An opaque reference to a window (plot window, surface window), resolved
// by the GUI's registry; 0 means no window.
using WinHandle = int32_t;
constexpr WinHandle kNoWindow = 0;

// A result table: a growable two-index table of 32-bit floats, columns 1 to
// Cols() by rows 0 to LastRow(), indexed column first, then row.  Row 0 is
// never filled: the rows of a table are 1 to its point count.  Stored with
// the column varying fastest, so growing the rows keeps every value.
class ResultTable {
 public:
  ResultTable() = default;
  ResultTable(int32_t cols, int32_t lastRow) { Recreate(cols, lastRow); }

  // Re-creates the table as columns 1..cols by rows 0..lastRow, all zero.
  void Recreate(int32_t cols, int32_t lastRow) {
    cols_ = cols < 0 ? 0 : cols;
    rows_ = lastRow < 0 ? 0 : lastRow + 1;
    if (cols_ == 0) rows_ = 0;
    v_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0.0f);
  }
  // Grows (or shrinks) the rows to 0..lastRow keeping the values of the rows
  // that remain; new rows are zero.  The column count stays (a table never
  // created, without columns, stays empty: Recreate it first).
  void ResizeRows(int32_t lastRow) {
    if (cols_ == 0) return;
    rows_ = lastRow < 0 ? 0 : lastRow + 1;
    v_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0.0f);
  }

  int32_t Cols() const { return cols_; }
  // Highest row index, -1 for a table without rows.
  int32_t LastRow() const { return rows_ - 1; }
  bool Has(int32_t col, int32_t row) const {
    return col >= 1 && col <= cols_ && row >= 0 && row < rows_;
  }

  // Unchecked access (asserted in debug builds).
  float& operator()(int32_t col, int32_t row) {
    assert(Has(col, row));
    return v_[Index(col, row)];
  }
  float operator()(int32_t col, int32_t row) const {
    assert(Has(col, row));
    return v_[Index(col, row)];
  }
  // Checked access: throws std::out_of_range outside the table.
  float& at(int32_t col, int32_t row) {
    if (!Has(col, row)) throw std::out_of_range("result table cell");
    return v_[Index(col, row)];
  }
  float at(int32_t col, int32_t row) const {
    if (!Has(col, row)) throw std::out_of_range("result table cell");
    return v_[Index(col, row)];
  }

  bool operator==(const ResultTable&) const = default;

 private:
  std::size_t Index(int32_t col, int32_t row) const {
    return static_cast<std::size_t>(col - 1) +
           static_cast<std::size_t>(cols_) * static_cast<std::size_t>(row);
  }
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  std::vector<float> v_;
};

// Column counts of the three result tables.
constexpr int32_t kFieldTableCols = 7;  // GMR, H (Oe), M along H, azimuth, polar, AMR, H shown
constexpr int32_t kPosTableCols = 9;    // distance (nm), GMR, AMR, Mx, My, Mz, Hx, Hy, Hz (Oe)
constexpr int32_t kTimeTableCols = 6;   // time (0.01 ns), M along H, Mx, My, Mz, unused

// Table codes shared by the plot windows, printing and the data-plot menu.
enum TableCode : int16_t { kFieldTableCode = 1, kPosTableCode = 2, kTimeTableCode = 3 };

// Number of plot outputs per group, and their kinds (index into Plots).
constexpr int kNumPlots = 17;
enum PlotKind : int {
  kPlotMvsH = 0,
  kPlotMvsAzim = 1,
  kPlotMvsPolar = 2,
  kPlotGmrVsH = 3,
  kPlotAmrVsH = 4,
  kPlotMvsTime = 5,
  kPlotMxVsTime = 6,
  kPlotMyVsTime = 7,
  kPlotMzVsTime = 8,
  kPlotMxVsDist = 9,
  kPlotMyVsDist = 10,
  kPlotMzVsDist = 11,
  kPlotGmrVsDist = 12,
  kPlotAmrVsDist = 13,
  kPlotHxVsDist = 14,
  kPlotHyVsDist = 15,
  kPlotHzVsDist = 16,
};

// Electrical circuit of a group (GroupRec.CircuitType).
enum CircuitTypeCode : int16_t { kCircuitParallel = 0, kCircuitSerial = 1 };

// Whether a stored circuit type means the serial circuit: 1 is serial, any
// other value parallel.  The engine's current shares, the device drawing's
// wiring and the group editor all read the field through this.
constexpr bool IsSerialCircuit(int16_t circuitType) { return circuitType == kCircuitSerial; }

// Calculation methods (ProbDefRec.CalcMethod).
enum CalcMethodCode : int16_t { kCalcStatic = 0, kCalcDynamic = 1 };

// One plot output of a group.  The user chooses CalcOn and CurveOn (the
// group's output selection); every other field belongs to the runs and the
// plot windows (kPlotUserFields and kPlotRunFields below GroupRec).
struct PlotDesc {
  int16_t CalcOn = 0;   // compute and record the quantity even without a curve
  int16_t CurveOn = 0;  // curve wanted: 1 checked, 0 not
  std::string Caption;  // "Group" + group number + the kind's suffix
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;              // live plot ranges
  float RecXMin = 0, RecXMax = 0, RecYMin = 0, RecYMax = 0;  // ranges kept for replay
  WinHandle PlotWin = kNoWindow;  // the plot window, 0 when there is none
  int16_t WinLoaded = 0;          // flag: the plot window exists
  WinHandle SurfWin = kNoWindow;  // the surface window of a parametric run
  int16_t WinTop = 0;             // saved window top
  float WinLeft = 0;              // saved window left
  int16_t WinWidth = 0;           // saved window width
  int16_t WinHeight = 0;          // saved window height

  bool operator==(const PlotDesc&) const = default;
};

// One leg of a group's motion.
struct MotionLegRec {
  float Azim = 0;        // azimuth of the direction of motion, degrees
  float Polar = 0;       // polar angle of the direction of motion, degrees
  float Magnitude = 0;   // nm per step (static runs) or m/s (dynamic runs)
  int16_t NumSteps = 0;  // steps of the leg
  double Reserved = 0;   // kept in the design file, used by nothing else
  double StepTime = 0;   // duration of one step, ns (dynamic legs)
  int16_t Flag = 0;      // always 1; kept in the design file
  int16_t RampOn = 0;    // 1/0: vary the common current linearly over the leg
  float RampStart = 0;   // common current at the start of the leg, mA
  float RampEnd = 0;     // common current at the end of the leg, mA
  float StartTime = 0;   // run time at which the leg began, ns

  bool operator==(const MotionLegRec&) const = default;
};

// Applied field of one recorded frame.
struct FrameFieldRec {
  float HMag = 0;    // field magnitude (display units of the run)
  float HPolar = 0;  // polar angle, radians
  float HAzim = 0;   // azimuth, radians

  bool operator==(const FrameFieldRec&) const = default;
};

// One group in one recorded frame: which result table got a row.
struct FrameFlagsRec {
  int16_t FieldPt = 0;
  int16_t PosPt = 0;
  int16_t TimePt = 0;

  bool operator==(const FrameFlagsRec&) const = default;
};

// One device group.  Every field is either the user's, edited through the
// group editor and its dialogs in the working copy EditGroup ([user]), or
// owned by the runs: written in the live group by the run driver, the
// device motion, the results and the plot windows ([run]).  The lists
// kGroupUserFields and kGroupRunFields below hold the same sort.
struct GroupRec {
  // Displacement of the group's origin from where the previous group ends
  // (the motion moves it during a run), and the accepted origin it returns
  // to at the start of every run, nm.  [user]: the origin dialog sets both.
  float OriginX = 0, OriginY = 0, OriginZ = 0;
  float StartX = 0, StartY = 0, StartZ = 0;
  float CommonCurrent = 0;  // group common current, mA  [user]
  int16_t Modified = 0;     // flag: changed by the group editor  [user]
  std::string Title;        // [user]
  // The elements, 0..NumElems-1 (may hold a blank slot 0).  [user]; their
  // state (position, magnetization, fields) is the run's, kept from the
  // live group when the editor changed no element.
  int16_t NumElems = 0;
  std::vector<ElemRec> Elements;
  std::vector<MotionLegRec> Legs;  // 0..LastLeg; leg 0 always exists after NewGroup  [user]
  // The motion state: displacement per step of the current leg (nm), the
  // leg, the last leg and the steps left.  [run]
  float StepDX = 0, StepDY = 0, StepDZ = 0;
  int32_t CurLeg = 0;
  int32_t LastLeg = 0;
  int32_t StepsLeft = 0;
  // By PlotKind; per plot as PlotDesc says (CalcOn, CurveOn [user], the rest [run]).
  std::array<PlotDesc, kNumPlots> Plots{};
  // [run] from here on: the group's scales, the result tables and their
  // counts, the replay windows, the pending flags and the frame flags.
  float MScale = 0;                         // volume-weighted mean magnetization of the group
  float GmrScale = 0;
  float AmrScale = 0;
  int32_t NumPosPts = 0;
  int32_t PosPtsShown = 0;
  int32_t NumFieldPts = 0;
  int32_t FieldPtsShown = 0;
  int32_t NumTimePts = 0;
  int32_t TimePtsShown = 0;
  int32_t RecFrame = 0;    // frame being recorded
  float Distance = 0;      // distance travelled, nm
  float Spare = 0;         // reserved; cleared with the time table
  ResultTable FieldTable;  // columns 1..7, rows 0..NumFieldPts
  ResultTable PosTable;    // columns 1..9, rows 0..NumPosPts
  ResultTable TimeTable;   // columns 1..6, rows 0..NumTimePts
  // Replay windows: first, last and current row of each table.
  int32_t FieldFirst = 0, FieldLast = 0, FieldCursor = 0;
  int32_t PosFirst = 0, PosLast = 0, PosCursor = 0;
  int32_t TimeFirst = 0, TimeLast = 0, TimeCursor = 0;
  int16_t PosPending = 0;                 // flag: a motion row is due
  int16_t FieldPending = 0;               // flag: a field-sequence row is due
  int16_t TimePending = 0;                // flag: a time row is due
  std::vector<FrameFlagsRec> FrameFlags;  // 1..frame count
  int16_t CircuitType = 0;                // CircuitTypeCode, read through IsSerialCircuit  [user]

  bool operator==(const GroupRec&) const = default;
};

// The sort of the fields above as lists (Plots apart: its PlotDesc fields
// are sorted by kPlotUserFields and kPlotRunFields).  The group editor's
// OK in Edit mode stores the user's fields of its copy and keeps the run's
// of the live group (CopyRunOwnedFields), so a run made while the editor
// was open is not rolled back and an edit the user made is never undone.
inline constexpr auto kGroupUserFields = std::tuple{
    &GroupRec::OriginX,    &GroupRec::OriginY,  &GroupRec::OriginZ,       &GroupRec::StartX,
    &GroupRec::StartY,     &GroupRec::StartZ,   &GroupRec::CommonCurrent, &GroupRec::Modified,
    &GroupRec::Title,      &GroupRec::NumElems, &GroupRec::Elements,      &GroupRec::Legs,
    &GroupRec::CircuitType};
inline constexpr auto kGroupRunFields =
    std::tuple{&GroupRec::StepDX,        &GroupRec::StepDY,       &GroupRec::StepDZ,
               &GroupRec::CurLeg,        &GroupRec::LastLeg,      &GroupRec::StepsLeft,
               &GroupRec::MScale,        &GroupRec::GmrScale,     &GroupRec::AmrScale,
               &GroupRec::NumPosPts,     &GroupRec::PosPtsShown,  &GroupRec::NumFieldPts,
               &GroupRec::FieldPtsShown, &GroupRec::NumTimePts,   &GroupRec::TimePtsShown,
               &GroupRec::RecFrame,      &GroupRec::Distance,     &GroupRec::Spare,
               &GroupRec::FieldTable,    &GroupRec::PosTable,     &GroupRec::TimeTable,
               &GroupRec::FieldFirst,    &GroupRec::FieldLast,    &GroupRec::FieldCursor,
               &GroupRec::PosFirst,      &GroupRec::PosLast,      &GroupRec::PosCursor,
               &GroupRec::TimeFirst,     &GroupRec::TimeLast,     &GroupRec::TimeCursor,
               &GroupRec::PosPending,    &GroupRec::FieldPending, &GroupRec::TimePending,
               &GroupRec::FrameFlags};
inline constexpr auto kPlotUserFields = std::tuple{&PlotDesc::CalcOn, &PlotDesc::CurveOn};
inline constexpr auto kPlotRunFields =
    std::tuple{&PlotDesc::Caption, &PlotDesc::XMin,    &PlotDesc::XMax,      &PlotDesc::YMin,
               &PlotDesc::YMax,    &PlotDesc::RecXMin, &PlotDesc::RecXMax,   &PlotDesc::RecYMin,
               &PlotDesc::RecYMax, &PlotDesc::PlotWin, &PlotDesc::WinLoaded, &PlotDesc::SurfWin,
               &PlotDesc::WinTop,  &PlotDesc::WinLeft, &PlotDesc::WinWidth,  &PlotDesc::WinHeight};

// Copies the fields of one list from one record into another.
template <class Rec, class... Field>
void CopyFields(const std::tuple<Field...>& fields, const Rec& from, Rec& to) {
  std::apply([&](auto... f) { ((to.*f = from.*f), ...); }, fields);
}

// The user's fields (kGroupUserFields, and kPlotUserFields of every plot),
// or the run's (kGroupRunFields, kPlotRunFields), of `from` into `to`.
inline void CopyUserFields(const GroupRec& from, GroupRec& to) {
  CopyFields(kGroupUserFields, from, to);
  for (std::size_t k = 0; k < to.Plots.size(); ++k)
    CopyFields(kPlotUserFields, from.Plots[k], to.Plots[k]);
}
inline void CopyRunOwnedFields(const GroupRec& from, GroupRec& to) {
  CopyFields(kGroupRunFields, from, to);
  for (std::size_t k = 0; k < to.Plots.size(); ++k)
    CopyFields(kPlotRunFields, from.Plots[k], to.Plots[k]);
}

// Replay modes (ProbDefRec.AutoManMode).
enum ReplayModeCode : int16_t { kReplayManual = 0, kReplayAuto = 1, kReplayAutoRepeat = 2 };

// The replay mode a stored AutoManMode means: 1 Auto, 2 AutoRepeat, any
// other value Manual (as the mode button's cycle takes it).  The replay,
// the mode button's cycle and its caption read the field through this.
constexpr ReplayModeCode ReplayModeOf(int16_t mode) {
  return mode == kReplayAuto         ? kReplayAuto
         : mode == kReplayAutoRepeat ? kReplayAutoRepeat
                                     : kReplayManual;
}

// The design record.
struct ProbDefRec {
  int16_t Dirty = 0;   // flag: unsaved changes exist
  FixedText<50> Desc;  // design title
  int16_t NumGroups = 0;
  std::vector<GroupRec> Groups;            // 0..NumGroups-1 (holds a blank slot 0 when empty)
  int16_t CalcMethod = 0;                  // CalcMethodCode
  int16_t RecordingOn = 0;                 // flag: animation recording requested
  int16_t RecordingExists = 0;             // flag: a recording of the last run is held
  int16_t AutoManMode = 0;                 // replay mode, read through ReplayModeOf
  int16_t ScalesRestored = 0;              // flag: recorded plot ranges already put back
  std::vector<FrameFieldRec> FrameFields;  // 1..frame count
  int16_t IterMethod = 0;                  // 0 default iteration settings, any other user-defined
  float TimeStepNs = 0;                    // dynamic time step, ns
  float MaxTimeNs = 0;                     // dynamic maximum time to equilibrium, ns
  float DynConvTol = 0;                    // dynamic convergence tolerance, degrees
  float StatConvTol = 0;                   // static convergence tolerance, degrees
  int16_t DynMaxIter = 0;                  // kept; the dynamic solver does not read it
  int16_t StatMaxIter = 0;                 // the static solver uses its absolute value

  bool operator==(const ProbDefRec&) const = default;
};

// ---- The groups and elements a design holds ---------------------------------
// A count and its array may differ: a group without elements keeps a blank
// slot 0, and a design read or edited in steps changes one before the
// other.  The groups of a design are the first min(NumGroups, size) entries
// of Groups, the elements of a group the first min(NumElems, size) entries
// of Elements, none for a count below 1.  Walks over groups or
// elements and lookups by an index that may be stale or read from a file
// go through these, so no count is indexed past its array.  Never keep a span or pointer across an
// event pump: the arrays may be replaced.

inline int HeldCount(int count, std::size_t size) {
  return count <= 0
             ? 0
             : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), size));
}

// The number of groups the design holds, of elements the group holds.
inline int GroupsHeld(const ProbDefRec& d) { return HeldCount(d.NumGroups, d.Groups.size()); }
inline int ElemsHeld(const GroupRec& g) { return HeldCount(g.NumElems, g.Elements.size()); }

// The groups the design holds (0..GroupsHeld-1), the elements the group
// holds (0..ElemsHeld-1).
inline std::span<GroupRec> Groups(ProbDefRec& d) {
  return {d.Groups.data(), static_cast<std::size_t>(GroupsHeld(d))};
}
inline std::span<const GroupRec> Groups(const ProbDefRec& d) {
  return {d.Groups.data(), static_cast<std::size_t>(GroupsHeld(d))};
}
inline std::span<ElemRec> Elements(GroupRec& g) {
  return {g.Elements.data(), static_cast<std::size_t>(ElemsHeld(g))};
}
inline std::span<const ElemRec> Elements(const GroupRec& g) {
  return {g.Elements.data(), static_cast<std::size_t>(ElemsHeld(g))};
}

// Group g of the design, element e of the group or of group g of the
// design; nullptr when the index names nothing the design holds (a
// partner, list source or chosen index read from a file or left stale by
// an edit may do so).
inline GroupRec* GroupAt(ProbDefRec& d, int g) {
  return g >= 0 && g < GroupsHeld(d) ? &d.Groups[static_cast<std::size_t>(g)] : nullptr;
}
inline const GroupRec* GroupAt(const ProbDefRec& d, int g) {
  return g >= 0 && g < GroupsHeld(d) ? &d.Groups[static_cast<std::size_t>(g)] : nullptr;
}
inline ElemRec* ElemAt(GroupRec& grp, int e) {
  return e >= 0 && e < ElemsHeld(grp) ? &grp.Elements[static_cast<std::size_t>(e)] : nullptr;
}
inline const ElemRec* ElemAt(const GroupRec& grp, int e) {
  return e >= 0 && e < ElemsHeld(grp) ? &grp.Elements[static_cast<std::size_t>(e)] : nullptr;
}
inline ElemRec* ElemAt(ProbDefRec& d, int g, int e) {
  GroupRec* grp = GroupAt(d, g);
  return grp ? ElemAt(*grp, e) : nullptr;
}
inline const ElemRec* ElemAt(const ProbDefRec& d, int g, int e) {
  const GroupRec* grp = GroupAt(d, g);
  return grp ? ElemAt(*grp, e) : nullptr;
}

}  // namespace qv
