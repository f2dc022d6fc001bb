// The set-up of a group's plot kinds at the start of a run: a kind that is
// no longer wanted loses its window, every kind gets its initial axis
// bounds (not while replaying), and a wanted kind gets its plot window
// (opened, or reused when it is still open) cleared, with empty axes and
// its caption; in a parametric run it gets a new surface window instead.
//
// The per-kind set-ups take the group in hand by reference and read its
// number from CurGroup, as the drivers InitAllFieldPlots, InitAllTimePlots
// and InitAllPosPlots (plot_drivers.h) leave it.
#pragma once

#include "model/design.h"

namespace qv {

void InitPlotKind(GroupRec& group, int kind);

inline void InitPlotMvsH(GroupRec& g) { InitPlotKind(g, kPlotMvsH); }
inline void InitPlotMvsAzim(GroupRec& g) { InitPlotKind(g, kPlotMvsAzim); }
inline void InitPlotMvsPolar(GroupRec& g) { InitPlotKind(g, kPlotMvsPolar); }
inline void InitPlotGmrvsH(GroupRec& g) { InitPlotKind(g, kPlotGmrVsH); }
inline void InitPlotAmrvsH(GroupRec& g) { InitPlotKind(g, kPlotAmrVsH); }
inline void InitPlotMvsTime(GroupRec& g) { InitPlotKind(g, kPlotMvsTime); }
inline void InitPlotMxvsTime(GroupRec& g) { InitPlotKind(g, kPlotMxVsTime); }
inline void InitPlotMyvsTime(GroupRec& g) { InitPlotKind(g, kPlotMyVsTime); }
inline void InitPlotMzvsTime(GroupRec& g) { InitPlotKind(g, kPlotMzVsTime); }
inline void InitPlotMxvsPos(GroupRec& g) { InitPlotKind(g, kPlotMxVsDist); }
inline void InitPlotMyvsPos(GroupRec& g) { InitPlotKind(g, kPlotMyVsDist); }
inline void InitPlotMzvsPos(GroupRec& g) { InitPlotKind(g, kPlotMzVsDist); }
inline void InitPlotGmrvsPos(GroupRec& g) { InitPlotKind(g, kPlotGmrVsDist); }
inline void InitPlotAmrvsPos(GroupRec& g) { InitPlotKind(g, kPlotAmrVsDist); }
inline void InitPlotHxvsPos(GroupRec& g) { InitPlotKind(g, kPlotHxVsDist); }
inline void InitPlotHyvsPos(GroupRec& g) { InitPlotKind(g, kPlotHyVsDist); }
inline void InitPlotHzvsPos(GroupRec& g) { InitPlotKind(g, kPlotHzVsDist); }

}  // namespace qv
