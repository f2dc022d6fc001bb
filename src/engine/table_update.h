// The table-update driver: brings every per-element table of the engine up
// to date, rebuilding only what changed since the last completed update.
#pragma once

#include "engine/run_control.h"
#include "model/element.h"

namespace qv {

// Field-projection table of a Magnetic or Soft Magnet element: the
// projection of (HDir3, HDir2, HDir1) on every direction of the 10-degree
// grid of the easy-axis frame; then PrevHDir1..3 = HDir1..3.
void CalcFieldTable(ElemRec& e);

// Shows "Updating tables...", then: demagnetizing factors of every element
// whose sizes changed (and of every solved element whose factors are all
// zero), field-projection tables when the static method is selected
// (DynamicCalc 0) and an element's HDir changed, every interaction list,
// and with GeometryChanged set, a current-axis change or a size change the
// overlap lists and current-field kernels; then clears GeometryChanged,
// records every Prev field and shows "Ready".  On a stop or next-scan
// request after an interaction list or a current kernel it returns at once
// (Stopped), leaving GeometryChanged and the Prev fields as they were.
Outcome UpdateTables();

}  // namespace qv
