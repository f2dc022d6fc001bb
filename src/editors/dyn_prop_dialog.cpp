#include "editors/dyn_prop_dialog.h"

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
  const std::optional<float> typed = StrictReadingFloat(form.DampConst);
  if (!typed) {
    // Not a number, or past the single range ("1e40"): the dialog stays
    // open with the damping held before, and says what it takes.
    const bool cgs = form.CgsUnits != 0;
    const std::string limit = NumberText(1000.0f * ShowFactor(form.CgsUnits));
    ShowEntryRefusal("Damping constant must be a number between -" + limit + " and " + limit +
                     (cgs ? " GHz/Oe" : " GHz/(kA/m)") + " (values beyond are limited to these).");
    host().Beep();
    return false;
  }
  float damping = *typed * ReadFactor(form.CgsUnits);
  if (damping < -1000) damping = -1000;
  if (damping > 1000) damping = 1000;
  values.Damping = damping;
  if (form.GyroIndex >= 0 && form.GyroIndex <= 2)
    values.GyroRatio = static_cast<float>(form.GyroIndex);
  return true;
}

}  // namespace qv
