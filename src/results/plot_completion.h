// Completion, unloading and the unit switch of the plot windows.
//
//  - The completion of a kind redraws its whole curve from the result table
//    (in a parametric run on the surface window's live-curve picture) and
//    marks the plot window "Complete".
//  - UnloadGroupPlots closes every plot window of a group and clears its
//    WinLoaded flags; the surface windows are left alone.
//  - RecaptionGroupPlots gives the open windows of a group the captions of
//    a unit system and redraws them.
// The all-group drivers are in plot_drivers.h.
#pragma once

#include <cstdint>

#include "model/design.h"

namespace qv {

void CompletePlotKind(GroupRec& group, int kind);

void UnloadGroupPlots(GroupRec& group);
// cgsUnits 0 S.I., 1 C.G.S.; groupNumber is the number in the captions.
void RecaptionGroupPlots(GroupRec& group, int16_t cgsUnits, int16_t groupNumber);

}  // namespace qv
