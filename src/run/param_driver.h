// The parametric run behind the Apply button when a parametric scan is
// chosen: the chosen field sequence repeated once per scan while one element
// property or one field setting steps evenly from ParamStart to ParamEnd.
// Each scan hands the group result tables to the surface windows as one
// scan and then puts the design back as it was before the first scan.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace qv {

// ApplyBtnProcParam: the whole parametric run (StopSent when this press only
// sent the stop signal to the run already active).  Every scan starts at
// 0 ns with the legs timed from 0.  A stop during a scan, in its points,
// its redraws or its motion tail, ends the run with the interrupted scan
// added and the design as that scan left it; a next-scan request ends the
// scan (its tail skipped) and starts the next with RunState back at 1.  The
// run state is tested once more before each scan goes to the surfaces.
// A scan whose start or end lies past the limit of the field it writes
// (ScanEndRefusal, model/value_limits.h) is refused before anything runs:
// a "Warning" gives the reason, and Refused is returned.
RunEnd ApplyBtnProcParam();

// PSSetSysParam: ParamValue := the scan's value, written into property
// ParamIndex (0..17) of element ParamElement of group ParamGroup; the
// anisotropy and pinning fields (rows 10, 13) and the damping constant
// (row 17) are taken in the display unit (kA/m, GHz/(kA/m) in S.I.) and
// stored in oersted and GHz/Oe.  Then the elements are placed afresh, the
// group data recomputed and GeometryChanged := -1.  A target outside the
// design writes nothing.
void PSSetSysParam(int16_t scan);
// PSSetFieldParam: ParamValue := the scan's value, written into the field
// setting ParamIndex of the run method (Single, Loop, Field Pulse; angles in
// degrees turned into radians).  Other methods and indices write nothing.
void PSSetFieldParam(int16_t scan);

}  // namespace qv
