// Electrical circuit overlays of the device drawing: the current path of an
// element of a parallel group and the serial circuit of a group.  The
// device drawing calls these entry points while "Show &Electrical Circuits"
// is checked; they draw nothing yet.
#pragma once

#include <cstdint>

namespace qv {

class Canvas;

// The circuit of element e of a parallel group g.
void DrawElemCircuit(Canvas& target, int16_t g, int16_t e);
// The serial circuit of group g (draws only for serial groups).
void DrawGroupCircuit(Canvas& target, int16_t g);

}  // namespace qv
