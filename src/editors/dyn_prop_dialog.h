// Logic of the "Dynamic Properties..." dialog (frmDynProp): an element's
// damping constant and gyromagnetic-ratio index, as the element editor
// holds them while it is open.  The dialog reads and returns them through
// DynamicProps; the editor writes them into the element when it stores it.
// The damping constant is held in GHz/Oe and shown in GHz/(kA/m) in S.I.
// display (times 4 pi) and in GHz/Oe in C.G.S.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The element editor's working values of one element.
struct DynamicProps {
  float Damping = 0;    // damping constant, GHz/Oe (0 for a new element)
  float GyroRatio = 2;  // gyromagnetic-ratio index 0, 1 or 2 (2 for a new element)
};

struct DynPropForm {
  int16_t CgsUnits = 0;       // unit system the dialog opened with
  bool ShowCgsLabel = false;  // "Damping Constant (GHz/Oe) :" (else the GHz/kA/m label)
  std::string DampConst;      // txtDampConst, in the display unit
  int GyroIndex = -1;         // cboGyroRatio entry selected ("0", "1", "2"); -1 none
};

// The dialog's button on the element editor is enabled exactly when the
// calculation method is dynamic.
bool DynamicPropertiesEnabled();
// The dialog as it opens on values, in the current unit system.  A ratio
// index outside 0..2 (possible in files) selects no entry.
DynPropForm LoadDynProp(const DynamicProps& values);
// OK: the damping text is read strictly and converted to GHz/Oe with the
// unit system of the opening; the ratio is the entry selected (no entry
// keeps the ratio).  A damping text that is not a number, or a number
// beyond the limits shown (-1000..1000 GHz/Oe in the display unit; one
// past the single range too), is refused with a "Warning" naming the text
// and the range; it beeps, changes nothing, puts the damping held before
// back into the form's box and returns false: the dialog puts the focus
// back into the box and stays open.
bool AcceptDynProp(DynPropForm& form, DynamicProps& values);

}  // namespace qv
