// The point procedures of the 17 plot kinds and the per-group drivers that
// run them after every solved point.
//
// Live, a point procedure computes its quantity into the row the recorder
// has just appended and draws it: field plots add one segment (the whole
// curve first when the y range grew by the 20 % rule), distance and time
// plots redraw the whole curve with the x maximum following the distance
// (1.2 x nm) or the time (120 x SimTime, in 0.01 ns).  While replaying it
// draws the stored row at the table's replay cursor, or erases it when the
// replay runs backward.  In a parametric run it draws on the surface
// window's live-curve picture.  Nothing is drawn on a window that is not
// open or no longer belongs to the group.
#pragma once

#include "model/design.h"

namespace qv {

void DrawPlotKind(GroupRec& group, int kind);

// Record the due row of the group's table, run the family's point
// procedures, clear the pending flag.
void UpdateFieldPlots(GroupRec& group);
void UpdatePosPlots(GroupRec& group);
void UpdateTimePlots(GroupRec& group);

}  // namespace qv
