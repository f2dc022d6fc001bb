// The 17 plot kinds of a device group: for each kind its family (result
// table), the columns it plots, the check box that selects
// it, its caption suffix and surface-window labels in both unit systems,
// and its initial axis bounds.  Every results procedure indexes a group's
// plot descriptors by these kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/design.h"
#include "results/result_tables.h"

namespace qv {

struct GroupRec;
struct RunSettings;

struct PlotKindInfo {
  int16_t kind;
  PlotFamily family;
  const char* checkBox;  // the output-selection check box that sets CurveOn
  int16_t xCol;          // columns of the family's result table
  int16_t yCol;
  const char* suffixSI;  // caption suffix in S.I. and in C.G.S.
  const char* suffixCGS;
  const char* xLabelSI;  // surface-window x and z labels
  const char* xLabelCGS;
  const char* zLabelSI;
  const char* zLabelCGS;
};

// Kinds in index order; KindInfo throws std::out_of_range outside 0..16.
const std::array<PlotKindInfo, kNumPlots>& PlotKinds();
const PlotKindInfo& KindInfo(int kind);


// "Group" + the group's index in decimal + the kind's suffix for the unit
// system (cgsUnits 0 S.I., 1 C.G.S.).
std::string PlotCaption(int kind, int groupNumber, int16_t cgsUnits);
std::string SurfaceXLabel(int kind, int16_t cgsUnits);
std::string SurfaceZLabel(int kind, int16_t cgsUnits);

struct PlotBounds {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

// Initial axis bounds of a kind at the plot set-up: sweep limits from the
// working Loop field (display units) and Rotation angles (degrees) of run,
// the y range from the group's MScale, GmrScale or AmrScale.  The margin of
// the swept kinds is 0.2 of the span on each side, worked in double and
// rounded to float.
PlotBounds InitialPlotBounds(int kind, const GroupRec& group, const RunSettings& run);

}  // namespace qv
