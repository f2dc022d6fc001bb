/*
 * Maps each element-editor text box to a key filter, a leave rule and a bounded field, then
 * applies those rules to the box's text. KeysOf is the root: LeaveRuleOf gives every filtered box
 * the Template rule and chooses among the rest by box. ElemBoxRefusal chains LeaveBox, StoredValue
 * and the limit check to tell whether a typed text can be stored. PresetOf, MagnetTypeReaction and
 * PermValueEnabled supply material preset texts and control enable states.
 */
#include "editors/field_rules.h"

#include "model/element.h"
#include "model/number_format.h"

namespace qv {

// Every box not listed here, such as the name, POrientation, txtPerm, the ratio,
// magnetization-angle and coupling boxes, has no key filter.
BoxKeys KeysOf(ElemBox b) {
  switch (b) {
    case ElemBox::Length:
    case ElemBox::GWidth:
    case ElemBox::Thickness:
    case ElemBox::Resistivity:
    case ElemBox::UMagnitude:
    case ElemBox::PMagnitude:
      return BoxKeys::Unsigned;
    case ElemBox::x:
    case ElemBox::y:
    case ElemBox::z:
    case ElemBox::Magnetization:
    case ElemBox::UOrientation:
    case ElemBox::AzimuthalCoord:
    case ElemBox::txtPinPolar:
    case ElemBox::CurrentField:
      return BoxKeys::Signed;
    default:
      return BoxKeys::Any;
  }
}

// The filter is checked first, so every filtered box gets Template. POrientation and txtPerm are
// unfiltered and get their own rules.
LeaveRule LeaveRuleOf(ElemBox b) {
  if (KeysOf(b) != BoxKeys::Any) return LeaveRule::Template;
  if (b == ElemBox::POrientation) return LeaveRule::Reformat;
  if (b == ElemBox::txtPerm) return LeaveRule::NumberOrZero;
  return LeaveRule::None;
}

bool SelectsOnEntry(ElemBox b) { return LeaveRuleOf(b) == LeaveRule::Template; }

// The filter checks single characters only, so "1.2.3" passes here and is refused later by the
// strict reading on leave. A '-' passes only in Signed boxes: '-' typed into Length is refused.
bool KeyPasses(BoxKeys keys, int k) {
  if (keys == BoxKeys::Any) return true;
  if ((k >= '0' && k <= '9') || k == 8 || k == '.') return true;
  return keys == BoxKeys::Signed && k == '-';
}

// Example: " -5 " in a Signed box gives "-5". In an Unsigned box it gives nothing, because '-'
// fails the filter.
std::optional<std::string> TextPasses(BoxKeys keys, std::string_view text) {
  if (keys == BoxKeys::Any) return std::string(text);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  for (const char c : text) {
    // Backspace is a key, never a character of the text.
    if (c == 8 || !KeyPasses(keys, static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::string(text);
}

std::string ElemFormat(float v) { return FormatPicture(v, "######0.0#"); }

std::optional<Bounded> BoundOf(ElemBox b) {
  using F = Bounded;
  switch (b) {
    case ElemBox::Length: return F::ElemLength;
    case ElemBox::GWidth: return F::ElemWidth;
    case ElemBox::Thickness: return F::ElemThickness;
    case ElemBox::x: return F::ElemRelX;
    case ElemBox::y: return F::ElemRelY;
    case ElemBox::z: return F::ElemRelZ;
    case ElemBox::Magnetization: return F::ElemMs;
    case ElemBox::Resistivity: return F::ElemResistivity;
    case ElemBox::UOrientation: return F::ElemAnisAzim;
    case ElemBox::AzimuthalCoord: return F::ElemAnisPolar;
    case ElemBox::UMagnitude: return F::ElemAnisField;
    case ElemBox::POrientation: return F::ElemPinAzim;
    case ElemBox::txtPinPolar: return F::ElemPinPolar;
    case ElemBox::PMagnitude: return F::ElemPinField;
    case ElemBox::CurrentField: return F::ElemCurrent;
    case ElemBox::txtPerm: return F::ElemPermeability;
    case ElemBox::txtAmrRatio: return F::ElemAmrRatio;
    case ElemBox::txtMagAzim: return F::ElemMagAzim;
    case ElemBox::txtMagPolar: return F::ElemMagPolar;
    case ElemBox::UpperField: return F::ExchangeField;
    case ElemBox::GMRUpper: return F::GmrRatio;
    default: return std::nullopt;
  }
}

// Only the anisotropy, pinning and exchange field boxes pass through DisplayToOe with the opening
// units. Every other box stores the float as read.
std::optional<double> StoredValue(ElemBox b, const std::string& text, int16_t units) {
  const std::optional<float> v = StrictReadingFloat(text);
  if (!v) return std::nullopt;
  const bool inOersted =
      b == ElemBox::UMagnitude || b == ElemBox::PMagnitude || b == ElemBox::UpperField;
  return inOersted ? DisplayToOe(*v, units) : *v;
}

std::optional<std::string> ElemBoxRefusal(ElemBox b, const std::string& typed, int16_t units) {
  const std::optional<Bounded> bound = BoundOf(b);
  // The name box and any other box without a bound is never refused.
  if (!bound) return std::nullopt;
  // What the box's leave rule makes of the text: a text it refuses (not a
  // number, a lone "-") or one no strict reading takes (a box without a
  // rule of its own, which the store reads strictly) is no number.
  const LeaveOutcome out = LeaveBox(b, typed);
  // A refocus (a lone "-" or an unreadable text) leaves no value, so the unread message is given.
  // An empty Template box has become ElemFormat(0) and is checked as 0 against the limit.
  const std::optional<double> v = out.refocus ? std::nullopt : StoredValue(b, out.text, units);
  if (!v) return UnreadRefusal(*bound, typed, units);
  return TypedLimitRefusal(*bound, *v, units, typed);
}

LeaveOutcome LeaveBox(LeaveRule rule, const std::string& text) {
  LeaveOutcome out{text, false, false};
  switch (rule) {
    case LeaveRule::None:
      return out;
    case LeaveRule::Template:
      if (text.empty()) {
        out.text = ElemFormat(0);
        return out;
      }
      // A lone "-" is likely the start of a negative number, so the focus stays without a beep.
      if (text == "-") {
        out.refocus = true;
        return out;
      }
      // Any other text in a Template box falls through to the same strict reading and reformat as
      // POrientation.
      [[fallthrough]];
    case LeaveRule::Reformat:
      if (auto v = StrictReadingFloat(text)) {
        out.text = ElemFormat(*v);
      } else {
        out.beep = out.refocus = true;
      }
      return out;
    case LeaveRule::NumberOrZero:
      // Not a number: refused (beep, focus back) like the other boxes,
      // rather than reset to "0", which lost the value held before (the
      // element session shows that value again).
      if (!StrictReadingFloat(text)) out.beep = out.refocus = true;
      return out;
  }
  return out;
}

LeaveOutcome LeaveBox(ElemBox box, const std::string& text) {
  return LeaveBox(LeaveRuleOf(box), text);
}

std::optional<MaterialPreset> PresetOf(const std::string& m) {
  // Presets are matched exactly by name. Copper is nonmagnetic with GMR off and a magnetization of
  // zero.
  if (m == "Copper") return MaterialPreset{ElemFormat(0), ElemFormat(21), kNonmagnetic, false};
  if (m == "Permalloy") return MaterialPreset{ElemFormat(800), ElemFormat(75), kMagnetic, true};
  if (m == "Cobalt") return MaterialPreset{ElemFormat(1300), ElemFormat(80), kMagnetic, true};
  return std::nullopt;
}

MagControls MagnetTypeReaction(int16_t t) {
  // Only kNonmagnetic disables the controls, and the value box follows the frame whatever the
  // permeability option.
  const bool on = t != kNonmagnetic;
  return MagControls{on, on};
}

bool PermValueEnabled(int16_t permOption) { return permOption == kPermNormal; }

}  // namespace qv
