// The set-up of a group's plot kinds at the start of a run: a kind that is
// no longer wanted loses its window, every kind gets its initial axis
// bounds (not while replaying), and a wanted kind gets its plot window
// (opened, or reused when it is still open) cleared, with empty axes and
// its caption; in a parametric run it gets a new surface window instead.
//
// The set-up of one kind (0..16) is one procedure over the kinds' table
// (plot_kinds.h).  It takes the group in hand by reference and reads its
// number from CurGroup, as the drivers InitAllFieldPlots, InitAllTimePlots
// and InitAllPosPlots (plot_drivers.h) set it.
#pragma once

#include "model/design.h"

namespace qv {

void InitPlotKind(GroupRec& group, int kind);

}  // namespace qv
