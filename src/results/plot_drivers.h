// The plot drivers the run control calls around a run.  Each walks every
// group in turn, leaving CurGroup at the group count.
//
//  - InitAll...Plots: empty the group's field, distance or time table (not
//    while replaying) and open or unload that table's plot windows by the
//    group's PlotDesc.CurveOn flags; in a parametric run each wanted plot
//    gets a new surface window instead.
//  - UpdateAll...Plots: outside a replay append the due row (pending flag
//    set) and draw the new point in every open window of that table; while
//    replaying draw or erase the stored point at the group's cursor row.
//  - CompleteAll...Plots: redraw the open windows of that table whole.
//  - UnloadAllGroupPlots: closes every plot window of every group.
//  - RescalePlotsToSI / ToCGS: multiply the field-axis bounds of the
//    field-sweep plots by 1/(4 pi) or by 4 pi.
//  - RecaptionAllPlots(0 S.I., 1 C.G.S.): every plot window's caption in
//    that unit system.
//
// The bodies are in plot_setup.cpp, point_drivers.cpp and
// plot_completion.cpp, with the per-group and per-kind procedures.
#pragma once

#include <cstdint>

namespace qv {

void InitAllFieldPlots();
void InitAllPosPlots();
void InitAllTimePlots();

void UpdateAllFieldPlots();
void UpdateAllPosPlots();
void UpdateAllTimePlots();

void CompleteAllFieldPlots();
void CompleteAllPosPlots();
void CompleteAllTimePlots();

void UnloadAllGroupPlots();

void RescalePlotsToSI();
void RescalePlotsToCGS();
void RecaptionAllPlots(int16_t unitSystem);

}  // namespace qv
