// Placeholder bodies until the plot windows land; each is replaced there.
#include "results/plot_drivers.h"

namespace qv {

void InitAllFieldPlots() {}
void InitAllPosPlots() {}
void InitAllTimePlots() {}
void UpdateAllFieldPlots() {}
void UpdateAllPosPlots() {}
void UpdateAllTimePlots() {}
void CompleteAllFieldPlots() {}
void CompleteAllPosPlots() {}
void CompleteAllTimePlots() {}
void UnloadAllGroupPlots() {}
void RescalePlotsToSI() {}
void RescalePlotsToCGS() {}
void RecaptionAllPlots(int16_t) {}

}  // namespace qv
