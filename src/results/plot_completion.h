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

inline void CompletePlotMvsH(GroupRec& g) { CompletePlotKind(g, kPlotMvsH); }
inline void CompletePlotMvsAzim(GroupRec& g) { CompletePlotKind(g, kPlotMvsAzim); }
inline void CompletePlotMvsPolar(GroupRec& g) { CompletePlotKind(g, kPlotMvsPolar); }
inline void CompletePlotGmrvsH(GroupRec& g) { CompletePlotKind(g, kPlotGmrVsH); }
inline void CompletePlotAmrvsH(GroupRec& g) { CompletePlotKind(g, kPlotAmrVsH); }
inline void CompletePlotMvsTime(GroupRec& g) { CompletePlotKind(g, kPlotMvsTime); }
inline void CompletePlotMxvsTime(GroupRec& g) { CompletePlotKind(g, kPlotMxVsTime); }
inline void CompletePlotMyvsTime(GroupRec& g) { CompletePlotKind(g, kPlotMyVsTime); }
inline void CompletePlotMzvsTime(GroupRec& g) { CompletePlotKind(g, kPlotMzVsTime); }
inline void CompletePlotMxvsPos(GroupRec& g) { CompletePlotKind(g, kPlotMxVsDist); }
inline void CompletePlotMyvsPos(GroupRec& g) { CompletePlotKind(g, kPlotMyVsDist); }
inline void CompletePlotMzvsPos(GroupRec& g) { CompletePlotKind(g, kPlotMzVsDist); }
inline void CompletePlotGmrvsPos(GroupRec& g) { CompletePlotKind(g, kPlotGmrVsDist); }
inline void CompletePlotAmrvsPos(GroupRec& g) { CompletePlotKind(g, kPlotAmrVsDist); }
inline void CompletePlotHxvsPos(GroupRec& g) { CompletePlotKind(g, kPlotHxVsDist); }
inline void CompletePlotHyvsPos(GroupRec& g) { CompletePlotKind(g, kPlotHyVsDist); }
inline void CompletePlotHzvsPos(GroupRec& g) { CompletePlotKind(g, kPlotHzVsDist); }

void UnloadGroupPlots(GroupRec& group);
// cgsUnits 0 S.I., 1 C.G.S.; groupNumber is the number in the captions.
void RecaptionGroupPlots(GroupRec& group, int16_t cgsUnits, int16_t groupNumber);

}  // namespace qv
