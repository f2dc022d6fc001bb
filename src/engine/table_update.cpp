#include "engine/table_update.h"

#include <cmath>
#include <vector>

#include "engine/current_field.h"
#include "engine/demag_factors.h"
#include "engine/direction_grid.h"
#include "engine/elements.h"
#include "engine/interaction_table.h"
#include "engine/parallel_tables.h"
#include "engine/run_control.h"
#include "engine/table_state.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {
namespace {

std::vector<char> sizeChanged;  // by running index; see table_state.h

// Unchanged-geometry scopes held, and whether the last update inside them
// was quiet (see table_update.h) with no engine pump since.
int unchangedScopes = 0;
bool lastUpdateQuiet = false;
uint64_t quietAtPump = 0;
uint64_t tableChanges = 0;

// The update after a quiet one: the field-projection tables of the elements
// whose HDir changed, PrevHDir recorded; every other pass of a full update
// would find nothing to do and every other Prev field already holds its
// value.
void FieldTablesOnly() {
  ForEachElement([](ElemRec& el) {
    if (!FieldDirectionChanged(el)) return;
    if (FieldTableDue(el)) CalcFieldTable(el);
    el.PrevHDir1 = el.HDir1;
    el.PrevHDir2 = el.HDir2;
    el.PrevHDir3 = el.HDir3;
  });
}

}  // namespace

UnchangedGeometryScope::UnchangedGeometryScope() { ++unchangedScopes; }

UnchangedGeometryScope::~UnchangedGeometryScope() {
  if (--unchangedScopes == 0) lastUpdateQuiet = false;
}

bool SizeChangePending(int32_t runningIndex) {
  if (runningIndex < 0 || static_cast<std::size_t>(runningIndex) >= sizeChanged.size()) {
    return false;
  }
  if (static_cast<int32_t>(sizeChanged.size()) != ElementCount()) return false;
  return sizeChanged[static_cast<std::size_t>(runningIndex)] != 0;
}

void MarkSizeChange(int32_t runningIndex, int32_t elementCount) {
  if (static_cast<int32_t>(sizeChanged.size()) != elementCount) {
    sizeChanged.assign(static_cast<std::size_t>(elementCount), 0);
  }
  if (runningIndex >= 0 && runningIndex < elementCount) {
    sizeChanged[static_cast<std::size_t>(runningIndex)] = 1;
  }
}

void ClearSizeChanges() { sizeChanged.clear(); }

bool FieldDirectionChanged(const ElemRec& e) {
  return e.HDir1 != e.PrevHDir1 || e.HDir2 != e.PrevHDir2 || e.HDir3 != e.PrevHDir3;
}

bool FieldTableDue(const ElemRec& e) { return DynamicCalc == 0 && FieldDirectionChanged(e); }

void CalcFieldTable(ElemRec& e) {
  if (!IsSolved(e)) return;
  // Node by node in storage order (each node's value alone depends on the
  // order of its own three terms).
  const GridDirections& grid = DirectionGrid();
  const float d1 = e.HDir1, d2 = e.HDir2, d3 = e.HDir3;
  float* proj = e.FieldProj.v.data();
  for (std::size_t n = 0; n < e.FieldProj.v.size(); ++n) {
    proj[n] = grid.s1[n] * d3 + grid.s2[n] * d2 + grid.s3[n] * d1;
  }
  e.PrevHDir1 = e.HDir1;
  e.PrevHDir2 = e.HDir2;
  e.PrevHDir3 = e.HDir3;
  ++TableCounts.fieldTables;
}

uint64_t TableChanges() { return tableChanges; }

Outcome UpdateTables() {
  host().SetStatus("Updating tables...");

  const uint64_t pumpsAtStart = EnginePumpCount();
  if (unchangedScopes > 0 && lastUpdateQuiet && quietAtPump == pumpsAtStart) {
    FieldTablesOnly();
    ++SpeedCounts.listPassesSkipped;  // as the full update's interaction pass
    host().SetStatus("Ready");
    return Outcome::Done;
  }
  lastUpdateQuiet = false;
  const bool geometryWasChanged = GeometryChanged != 0;
  bool demagCalled = false;

  PrepareDemagFactors();  // parallel, into the memo the first pass reads

  // First pass: shapes, field projections, current axes.  Elements are
  // looked up by index after every call that may pump events.
  const int32_t count = ElementCount();
  bool axisChanged = false;
  bool anySizeChanged = false;
  int32_t ri = 0;
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e, ++ri) {
      ElemRec* el = ElemAt(g, e);
      if (SizesChanged(*el)) {
        MarkSizeChange(ri, count);
        anySizeChanged = true;
      }
      if (DemagFactorsDue(*el)) {
        demagCalled = true;
        CalcDemagFactors(g, e);
        el = ElemAt(g, e);
      }
      if (FieldTableDue(*el)) CalcFieldTable(*el);
      if (el->CurAxis != el->PrevCurAxis) axisChanged = true;
    }
  }
  // A size change left over from a stopped update still counts.
  for (int32_t i = 0; i < count && !anySizeChanged; ++i) anySizeChanged = SizeChangePending(i);

  // Second pass: interaction lists (entries precomputed in parallel; the
  // pass is skipped when nothing moved or changed size).
  const bool listsCurrent = PrepareInteractionLists();
  if (!listsCurrent) ++tableChanges;
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      if (!listsCurrent) CalcInteractionTable(g, e);
      // Kept entries pump nothing: on a large device their checks alone
      // take a while (900 elements: about 0.2 s).
      if (PumpIfDue()) return Outcome::Stopped;
    }
  }

  // Overlap lists and current-field kernels depend on positions, sizes and
  // current axes.
  const bool rebuildCurrents = GeometryChanged != 0 || axisChanged || anySizeChanged;
  if (rebuildCurrents) {
    ++tableChanges;
    CalcOverlapLists();
    PrepareCurrentKernels();
    for (int g = 0; g < GroupCount(); ++g) {
      for (int e = 0; e < GroupElemCount(g); ++e) {
        CalcCurrentFieldTable(g, e);
        if (PumpIfDue()) return Outcome::Stopped;
      }
    }
  }

  // Completed: every input the decisions compare is recorded.
  GeometryChanged = 0;
  ClearSizeChanges();
  ForEachElement([](ElemRec& el) {
    el.PrevHDir1 = el.HDir1;
    el.PrevHDir2 = el.HDir2;
    el.PrevHDir3 = el.HDir3;
    el.PrevLength = el.Length;
    el.PrevWidth = el.Width;
    el.PrevThickness = el.Thickness;
    el.PrevMs = el.Ms;
    el.PrevAbsX = el.AbsX;
    el.PrevAbsY = el.AbsY;
    el.PrevAbsZ = el.AbsZ;
    el.PrevCurAxis = el.CurAxis;
  });
  if (unchangedScopes > 0 && listsCurrent && !geometryWasChanged && !demagCalled &&
      !rebuildCurrents && EnginePumpCount() == pumpsAtStart) {
    lastUpdateQuiet = true;
    quietAtPump = pumpsAtStart;
  }
  host().SetStatus("Ready");
  return Outcome::Done;
}

}  // namespace qv
