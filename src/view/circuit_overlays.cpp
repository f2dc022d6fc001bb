#include "view/circuit_overlays.h"

namespace qv {

void DrawElemCircuit(Canvas&, int16_t, int16_t) {}

void DrawGroupCircuit(Canvas&, int16_t) {}

}  // namespace qv
