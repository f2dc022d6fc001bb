// Electrical circuit overlays of the device drawing, drawn while "Show
// &Electrical Circuits" is checked: every element carrying a current gets a
// conductor along its current axis with an arrow at its middle in the
// direction of the current, and wires to terminal symbols at the left and
// right margins.  In a parallel group each element is wired to the
// terminals by itself; in a serial group the elements on the group's
// common current are chained between one pair of terminals.  Elements with
// a current of their own are light blue, all others light magenta.
#pragma once

#include <cstdint>

namespace qv {

class Canvas;

// The conductor and wiring of element e of a parallel group g, with
// terminals at the margins of the last zoom-to-fit window (they stay put
// when the user zooms in).  The device drawing calls it for parallel groups
// only.
void DrawElemCircuit(Canvas& target, int16_t g, int16_t e);
// The serial circuit of group g at the margins of the present view window;
// draws nothing unless the group is serial and the circuits are checked.
void DrawGroupCircuit(Canvas& target, int16_t g);

}  // namespace qv
