// Scan surfaces of a parametric run: after each scan the rows that the scan
// left in every group's field, distance and time tables become one scan of
// each wanted plot's surface (x the plot's x quantity, y the swept
// parameter's value of the scan, z the plot's y quantity), and the tables
// are emptied for the next scan.  Also the Next Scan and Cancel buttons of
// every surface window.  The parametric driver calls these; the surface
// windows are those the plot set-up put into PlotDesc.SurfWin.
#pragma once

#include <cstdint>

#include "model/design.h"

namespace qv {

// PSAddScan: with ParamScanOn set, adds scan `scan` (from 1) to every
// wanted surface of every group, in the kind order 4, 13, 14, 15, 16, 3,
// 12, 1, 0, 2, 5, 9, 6, 10, 7, 11, 8, then empties the group's three
// tables.  With ParamScanOn 0 it changes nothing.
void PSAddScan(int16_t scan);

// One kind's scan step: adds the scan to
// the surface of kind `kind` of the group when that plot is wanted and its
// window is open; before the last scan (scan != ScanCount) the window's
// scan counter and parameter value move on to the next scan and its
// live-curve picture gets fresh axes for the descriptor's bounds.
void PSScanKind(GroupRec& group, int kind, int16_t scan);

// The parameter value of scan `scan`: ParamStart + (scan - 1) * ParamStep
// in single precision.
float ScanParamValue(int16_t scan);

// cmdNextScan and cmdCancel of every open surface window of every group.
void PSEnableNextScan();
void PSDisableNextScan();
void PSEnableCancel();
void PSDisableCancel();

}  // namespace qv
