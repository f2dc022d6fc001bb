// The table-update driver: brings every per-element table of the engine up
// to date, rebuilding only what changed since the last completed update.
#pragma once

#include <cstdint>

#include "engine/run_control.h"
#include "model/element.h"

namespace qv {

// Field-projection table of a Magnetic or Soft Magnet element: the
// projection of (HDir3, HDir2, HDir1) on every direction of the 10-degree
// grid of the easy-axis frame; then PrevHDir1..3 = HDir1..3.
void CalcFieldTable(ElemRec& e);

// The field direction HDir1..3 of e differs from the one its
// field-projection table was built from (PrevHDir1..3), compared exactly.
bool FieldDirectionChanged(const ElemRec& e);

// Whether a table update rebuilds e's field-projection table: the static
// method is selected (DynamicCalc 0) and FieldDirectionChanged.
bool FieldTableDue(const ElemRec& e);

// Shows "Updating tables...", then: demagnetizing factors of every element
// whose sizes changed (and of every solved element whose factors are all
// zero), field-projection tables when the static method is selected
// (DynamicCalc 0) and an element's HDir changed, every interaction list,
// and with GeometryChanged set, a current-axis change or a size change the
// overlap lists and current-field kernels (in the lists and kernels, an
// entry whose pair's relative geometry is unchanged is kept, EntryKept and
// KernelFromNote); then clears GeometryChanged,
// records every Prev field and shows "Ready".  On a stop or next-scan
// request after an interaction list or a current kernel it returns at once
// (Stopped), leaving GeometryChanged and the Prev fields as they were.
Outcome UpdateTables();

// The number of table updates so far that may have rebuilt an interaction
// list, an overlap list or a current kernel (those that ran the interaction
// pass or the current tables), stopped ones included: the dynamic solver's
// flat coupling arrays are built again when it grew.
uint64_t TableChanges();

// Held by a caller that runs table updates one after another and
// guarantees that between them nothing changes but the fields the static
// solver writes (directions, SoftMs, Hemisphere, NAxis1..3, HDir1..3 and
// the field terms), except from inside the engine's event pumps: the static
// solver, whose passes run no other code between their updates.  While one
// is held, an update that found nothing to rebuild but field-projection
// tables (no factors, no interaction entry, no overlap or current table,
// with the interaction pass found current) and pumped nothing tells the
// next one, when no engine pump came in between (EnginePumpCount), that
// every decision but the field-projection tables stays the same: that
// update only rebuilds the field-projection tables whose HDir changed and
// records PrevHDir, and skips the rest of its passes, which would change
// nothing.  The status texts and counters are those of a full update.
// Scopes nest; the knowledge ends with the outermost one.
class UnchangedGeometryScope {
 public:
  UnchangedGeometryScope();
  ~UnchangedGeometryScope();
  UnchangedGeometryScope(const UnchangedGeometryScope&) = delete;
  UnchangedGeometryScope& operator=(const UnchangedGeometryScope&) = delete;
};

}  // namespace qv
