/*
 * Holds the logic of the Scale Factors and Presentation dialogs. ScaleFactorsLoad turns View's
 * scales and its projection angle (kept in radians) into box texts. ScaleFactorsApply checks all
 * three texts before storing any of them, then redraws the device. PresentDialog works on its own
 * copy of the presentation values: the selected option decides which colour the colour button
 * shows and changes, and list index i stands for density i + 1.
 */
#include "view/view_dialogs.h"

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "ui/host.h"
#include "view/device_drawing.h"

namespace qv {

ScaleFactorTexts ScaleFactorsLoad() {
  return {FormatGeneral(View.XScale), FormatGeneral(View.ZScale),
          FormatPicture(180.0 * View.ProjAngle / Pi, "##0.0#")};
}

std::optional<int> ScaleFactorsApply(const ScaleFactorTexts& texts) {
  constexpr std::array<Bounded, 3> bounds{Bounded::XScale, Bounded::ZScale, Bounded::ProjAngle};
  // A scale of 0 would draw the device as a line (the key filter keeps
  // signs out): the scales are taken above 0 only; the angle takes 0 (no
  // depth).
  constexpr std::array<std::optional<Sign>, 3> signs{Sign::Positive, Sign::Positive, std::nullopt};
  // Values wait here until all three boxes pass, so a refusal at box 2 leaves XScale and ZScale
  // unchanged.
  std::array<double, 3> v{};
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::optional<double> n = StrictReading(texts[k]);
    const std::optional<std::string> refusal =
        n ? TypedLimitRefusal(bounds[k], *n, CGSUnits, texts[k], signs[k])
          : UnreadRefusal(bounds[k], texts[k], CGSUnits, signs[k]);
    if (refusal) {
      ShowEntryRefusal(*refusal);
      host().Beep();
      return i;
    }
    v[k] = *n;
  }
  View.XScale = v[0];
  View.ZScale = v[1];
  // The dialog works in degrees and View in radians; for example, 45 becomes 45 * Pi / 180, about
  // 0.785.
  View.ProjAngle = v[2] * Pi / 180;
  View.ScalesSet = true;
  DrawDevice();
  return std::nullopt;
}

PresentDialog::PresentDialog(const PresentationValues& values)
    : values_(values), shown_(values.OutlineColor) {
  // A density outside 1..10 leaves densityIndex_ at -1, but values_.ArrowDensity keeps it.
  if (values.ArrowDensity >= 1 && values.ArrowDensity <= kDensityItems)
    densityIndex_ = values.ArrowDensity - 1;
}

void PresentDialog::optOA_Click(int index) {
  // Any index other than 1 counts as the outline option.
  option_ = index == 1 ? 1 : 0;
  shown_ = option_ == 1 ? values_.ArrowColor : values_.OutlineColor;
}

void PresentDialog::cmdColor_Click() {
  const std::optional<int32_t> chosen = host().ChooseColor(shown_);
  if (!chosen) return;
  shown_ = *chosen;
  if (option_ == 1)
    values_.ArrowColor = *chosen;
  else
    values_.OutlineColor = *chosen;
}

void PresentDialog::cboArrowDensity_Click(int index) {
  if (index < 0 || index >= kDensityItems) return;
  densityIndex_ = index;
  values_.ArrowDensity = static_cast<int16_t>(index + 1);
}

}  // namespace qv
