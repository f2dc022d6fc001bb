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

// The box text of a damping constant stored in GHz/Oe, in the units shown.
std::string DampingText(float damping, int16_t cgsUnits) {
  return NumberText(damping * ShowFactor(cgsUnits));
}

}  // namespace

bool DynamicPropertiesEnabled() { return DynamicCalc != 0; }

DynPropForm LoadDynProp(const DynamicProps& values) {
  DynPropForm form;
  form.CgsUnits = CGSUnits;
  form.ShowCgsLabel = CGSUnits != 0;
  form.DampConst = DampingText(values.Damping, CGSUnits);
  const float ratio = std::nearbyint(values.GyroRatio);
  form.GyroIndex = ratio >= 0 && ratio <= 2 ? static_cast<int>(ratio) : -1;
  return form;
}

bool AcceptDynProp(DynPropForm& form, DynamicProps& values) {
  const bool cgs = form.CgsUnits != 0;
  const std::string unit = cgs ? " GHz/Oe" : " GHz/(kA/m)";
  const float shownLimit = kDampingLimit * ShowFactor(form.CgsUnits);
  const std::string limit = NumberText(shownLimit);
  const std::string range = "between -" + limit + " and " + limit + unit;
  // A number past the single range ("1e999") is a number beyond the limits
  // as well, refused as one.
  std::optional<double> typed = StrictReading(form.DampConst);
  if (!typed && StrictNumberForm(form.DampConst)) typed = LenientReading(form.DampConst);
  // Not a number, or beyond the limits shown: the dialog stays open with
  // the damping held before in the box, and says what it takes, as every
  // other box does.
  const char* refusal = !typed ? "Damping constant must be a number "
                        : std::fabs(*typed) > static_cast<double>(shownLimit) ? "Damping constant must lie "
                                                                              : nullptr;
  if (refusal != nullptr) {
    ShowEntryRefusal(NamingTyped(refusal + range + ".", form.DampConst));
    host().Beep();
    form.DampConst = DampingText(values.Damping, form.CgsUnits);
    return false;
  }
  // The limit shown itself is taken: its product with the unit factor may
  // round past 1000 GHz/Oe and is limited quietly.
  float damping = static_cast<float>(*typed) * ReadFactor(form.CgsUnits);
  damping = std::clamp(damping, -kDampingLimit, kDampingLimit);
  values.Damping = damping;
  if (form.GyroIndex >= 0 && form.GyroIndex <= 2)
    values.GyroRatio = static_cast<float>(form.GyroIndex);
  return true;
}

}  // namespace qv
