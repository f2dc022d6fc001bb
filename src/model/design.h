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

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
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

// Electrical circuit of a group (GroupRec.CircuitType); any value other
// than 1 is parallel.
enum CircuitTypeCode : int16_t { kCircuitParallel = 0, kCircuitSerial = 1 };

// Calculation methods (ProbDefRec.CalcMethod).
enum CalcMethodCode : int16_t { kCalcStatic = 0, kCalcDynamic = 1 };

// One plot output of a group.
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

// One device group.
struct GroupRec {
  // Displacement of the group's origin from where the previous group ends, nm.
  float OriginX = 0, OriginY = 0, OriginZ = 0;
  float StartX = 0, StartY = 0, StartZ = 0;  // accepted origin, nm
  float CommonCurrent = 0;                   // group common current, mA
  int16_t Modified = 0;                      // flag: changed by the group editor
  std::string Title;
  int16_t NumElems = 0;
  std::vector<ElemRec> Elements;             // 0..NumElems-1 (may hold a blank slot 0)
  std::vector<MotionLegRec> Legs;            // 0..LastLeg; leg 0 always exists after NewGroup
  float StepDX = 0, StepDY = 0, StepDZ = 0;  // displacement per step of the current leg, nm
  int32_t CurLeg = 0;
  int32_t LastLeg = 0;
  int32_t StepsLeft = 0;
  std::array<PlotDesc, kNumPlots> Plots{};  // by PlotKind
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
  int16_t CircuitType = 0;                // CircuitTypeCode

  bool operator==(const GroupRec&) const = default;
};

// The design record.
struct ProbDefRec {
  int16_t Dirty = 0;   // flag: unsaved changes exist
  FixedText<50> Desc;  // design title
  int16_t NumGroups = 0;
  std::vector<GroupRec> Groups;            // 0..NumGroups-1 (holds a blank slot 0 when empty)
  int16_t CalcMethod = 0;                  // CalcMethodCode
  int16_t RecordingOn = 0;                 // flag: animation recording requested
  int16_t RecordingExists = 0;             // flag: a recording of the last run is held
  int16_t AutoManMode = 0;                 // replay: 0 manual, 1 automatic, 2 automatic repeat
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

}  // namespace qv
