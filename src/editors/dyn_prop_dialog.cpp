#include "editors/dyn_prop_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

namespace {

// Display factor s (stored GHz/Oe to shown) and reading factor r (shown to
// stored GHz/Oe): 4 pi and 1/(4 pi) at single precision in S.I., 1 in C.G.S.
float ShowFactor(int16_t cgsUnits) { return cgsUnits == 0 ? SiEntryFactor() : 1.0f; }
float ReadFactor(int16_t cgsUnits) { return cgsUnits == 0 ? SiDisplayFactor() : 1.0f; }

// The damping constant's limits, GHz/Oe, applied after the conversion.
constexpr float kDampingLimit = 1000;

}  // namespace

bool DynamicPropertiesEnabled() { return DynamicCalc != 0; }

DynPropForm LoadDynProp(const DynamicProps& values) {
  DynPropForm form;
  form.CgsUnits = CGSUnits;
  form.ShowCgsLabel = CGSUnits != 0;
  form.DampConst = NumberText(values.Damping * ShowFactor(CGSUnits));
  const float ratio = std::nearbyint(values.GyroRatio);
  form.GyroIndex = ratio >= 0 && ratio <= 2 ? static_cast<int>(ratio) : -1;
  return form;
}

bool AcceptDynProp(const DynPropForm& form, DynamicProps& values) {
  const bool cgs = form.CgsUnits != 0;
  const std::string unit = cgs ? " GHz/Oe" : " GHz/(kA/m)";
  const float shownLimit = kDampingLimit * ShowFactor(form.CgsUnits);
  const std::string limit = NumberText(shownLimit);
  // A number past the single range ("1e40") is a number beyond the limits
  // as well: it is limited like any other.
  std::optional<double> typed = StrictReading(form.DampConst);
  if (!typed && StrictNumberForm(form.DampConst)) typed = LenientReading(form.DampConst);
  if (!typed) {
    // Not a number: the dialog stays open with the damping held before, and
    // says what it takes.
    ShowEntryRefusal(NamingTyped("Damping constant must be a number between -" + limit + " and " +
                                     limit + unit + " (values beyond are limited to these).",
                                 form.DampConst));
    host().Beep();
    return false;
  }
  float damping = static_cast<float>(std::clamp(*typed, -1e30, 1e30)) * ReadFactor(form.CgsUnits);
  if (damping < -kDampingLimit) damping = -kDampingLimit;
  if (damping > kDampingLimit) damping = kDampingLimit;
  // Limited, as the message of a text that is not a number says: a value
  // typed beyond the limit shown is told (the product of the limit shown
  // and the unit factor may round past 1000 and is limited quietly).
  if (std::fabs(*typed) > static_cast<double>(shownLimit)) {
    std::string text = form.DampConst;
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    ShowEntryRefusal("Damping constant \"" + text + "\" lies beyond the limits -" + limit +
                     " and " + limit + unit + " and is limited to " +
                     NumberText(damping * ShowFactor(form.CgsUnits)) + unit + ".");
  }
  values.Damping = damping;
  if (form.GyroIndex >= 0 && form.GyroIndex <= 2)
    values.GyroRatio = static_cast<float>(form.GyroIndex);
  return true;
}

}  // namespace qv
