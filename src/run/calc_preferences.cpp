#include "run/calc_preferences.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "model/design.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

namespace {

// Each box's shown and kept texts, in the order of CalcPrefBox; a value
// past the last names the last.
struct BoxTexts {
  std::string CalcPrefsForm::*shown;
  std::string CalcPrefsForm::*kept;
};
constexpr BoxTexts kBoxTexts[] = {
    {&CalcPrefsForm::TimeStep, &CalcPrefsForm::TimeStepKept},
    {&CalcPrefsForm::MaxTime, &CalcPrefsForm::MaxTimeKept},
    {&CalcPrefsForm::NumIter, &CalcPrefsForm::NumIterKept},
    {&CalcPrefsForm::ConvTol, &CalcPrefsForm::ConvTolKept},
};

const BoxTexts& TextsOf(CalcPrefBox box) {
  const auto i = static_cast<std::size_t>(box);
  return kBoxTexts[std::min(i, std::size(kBoxTexts) - 1)];
}

}  // namespace

std::string& CalcPrefsForm::Text(CalcPrefBox box) { return this->*TextsOf(box).shown; }

std::string& CalcPrefsForm::Kept(CalcPrefBox box) { return this->*TextsOf(box).kept; }

namespace {

constexpr CalcPrefBox kBoxes[] = {CalcPrefBox::TimeStep, CalcPrefBox::MaxTime, CalcPrefBox::NumIter,
                                  CalcPrefBox::ConvTol};

// The element of the copy the form has chosen, or nothing.
ElemRec* ChosenElement(const CalcPrefsForm& f) {
  return ElemAt(ProbDefCopy, f.ChosenGroup, f.ChosenElem);
}

void SetText(CalcPrefsForm& f, CalcPrefBox box, std::string text) {
  f.Kept(box) = text;
  f.Text(box) = std::move(text);
}

bool IterationSettingsDiffer(const ProbDefRec& a, const ProbDefRec& b) {
  return a.IterMethod != b.IterMethod || a.TimeStepNs != b.TimeStepNs ||
         a.MaxTimeNs != b.MaxTimeNs || a.DynConvTol != b.DynConvTol ||
         a.StatConvTol != b.StatConvTol || a.DynMaxIter != b.DynMaxIter ||
         a.StatMaxIter != b.StatMaxIter;
}

// Whether some element's ignore flags differ between the two records
// (which hold the same groups and elements: the copy was taken from the
// design and the dialog adds or removes nothing).
bool IgnoreFlagsDiffer(const ProbDefRec& a, const ProbDefRec& b) {
  const int ng = std::min(GroupsHeld(a), GroupsHeld(b));
  for (int g = 0; g < ng; ++g) {
    const GroupRec& ga = a.Groups[static_cast<std::size_t>(g)];
    const GroupRec& gb = b.Groups[static_cast<std::size_t>(g)];
    const int ne = std::min(ElemsHeld(ga), ElemsHeld(gb));
    for (int e = 0; e < ne; ++e) {
      const ElemRec& ea = ga.Elements[static_cast<std::size_t>(e)];
      const ElemRec& eb = gb.Elements[static_cast<std::size_t>(e)];
      if (ea.CondX != eb.CondX || ea.CondY != eb.CondY || ea.CondZ != eb.CondZ) return true;
    }
  }
  return false;
}

}  // namespace

CalcPrefsForm LoadCalcPreferences() {
  CalcPrefsForm f;
  ProbDefCopy = ProbDef;
  f.Dynamic = DynamicCalc != 0;
  const ProbDefRec& c = ProbDefCopy;
  float tol;
  int16_t iter;
  if (f.Dynamic) {
    SetText(f, CalcPrefBox::TimeStep, NumberText(c.TimeStepNs));
    SetText(f, CalcPrefBox::MaxTime, NumberText(c.MaxTimeNs));
    tol = c.DynConvTol;
    iter = c.DynMaxIter;
  } else {
    // The time boxes keep their "0": a static calculation has no times.
    tol = c.StatConvTol;
    iter = c.StatMaxIter;
  }
  SetText(f, CalcPrefBox::ConvTol, NumberText(tol));
  SetText(f, CalcPrefBox::NumIter, FormatGeneral(static_cast<int32_t>(iter)));

  const int ng = GroupsHeld(c);
  for (int g = 0; g < ng; ++g) f.Groups.push_back(c.Groups[static_cast<std::size_t>(g)].Title);
  if (ng > 0) CalcPrefsGroup_Click(f, 0);

  CalcPrefsOption_Click(f, c.IterMethod != 0 ? 1 : 0);
  return f;
}

void CalcPrefsOption_Click(CalcPrefsForm& f, int16_t index) {
  const bool user = index != 0;
  if (user) {
    // TurnOnControls
    f.DynTimesFrameEnabled = f.Dynamic;
    if (f.Dynamic) f.TimeBoxesEnabled = true;
    f.NumIterEnabled = !f.Dynamic;
  } else {
    // TurnOffControls
    f.DynTimesFrameEnabled = false;
    f.TimeBoxesEnabled = false;
    f.NumIterEnabled = false;
  }
  f.Method = user ? 1 : 0;
  ProbDefCopy.IterMethod = f.Method;
}

void CalcPrefsGroup_Click(CalcPrefsForm& f, int index) {
  f.Elements.clear();
  f.ChosenElem = -1;
  f.IgnoreX = f.IgnoreY = f.IgnoreZ = false;
  f.IgnoreEnabled = false;
  if (index < 0 || index >= GroupsHeld(ProbDefCopy)) {
    f.ChosenGroup = -1;
    return;
  }
  f.ChosenGroup = index;
  const GroupRec& g = ProbDefCopy.Groups[static_cast<std::size_t>(index)];
  const int ne = ElemsHeld(g);
  for (int e = 0; e < ne; ++e)
    f.Elements.push_back(g.Elements[static_cast<std::size_t>(e)].Name.str());
  // A group without elements leaves the list empty and the check boxes
  // cleared and disabled: there is no element whose flags they could show.
  if (ne > 0) CalcPrefsElem_Click(f, 0);
}

void CalcPrefsElem_Click(CalcPrefsForm& f, int index) {
  f.ChosenElem = index;
  const ElemRec* e = ChosenElement(f);
  if (!e) {
    f.ChosenElem = -1;
    f.IgnoreX = f.IgnoreY = f.IgnoreZ = false;
    f.IgnoreEnabled = false;
    return;
  }
  f.IgnoreEnabled = true;
  // "Ignore" is checked where the calculation drops the component; a
  // flag that scales it instead shows unchecked and stays until clicked.
  f.IgnoreX = ComponentIgnored(e->CondX);
  f.IgnoreY = ComponentIgnored(e->CondY);
  f.IgnoreZ = ComponentIgnored(e->CondZ);
}

void CalcPrefsIgnore_Click(CalcPrefsForm& f, CalcPrefAxis axis, bool checked) {
  ElemRec* e = ChosenElement(f);
  if (!e) return;
  const int16_t flag = checked ? 1 : 0;
  switch (axis) {
    case CalcPrefAxis::X:
      e->CondX = flag;
      f.IgnoreX = checked;
      break;
    case CalcPrefAxis::Y:
      e->CondY = flag;
      f.IgnoreY = checked;
      break;
    case CalcPrefAxis::Z:
      e->CondZ = flag;
      f.IgnoreZ = checked;
      break;
  }
}

bool CalcPrefsLeaveBox(CalcPrefsForm& f, CalcPrefBox box) {
  const std::string& text = f.Text(box);
  if (text == f.Kept(box)) return true;
  const std::optional<float> value = StrictReadingFloat(text);
  std::optional<int16_t> count;
  if (value && box == CalcPrefBox::NumIter) count = RoundToInt16(static_cast<double>(*value));
  const Bounded bound = box == CalcPrefBox::TimeStep ? Bounded::TimeStep
                        : box == CalcPrefBox::MaxTime ? Bounded::MaxTime
                        : f.Dynamic                   ? Bounded::DynConvTol
                                                      : Bounded::StatConvTol;
  if (!value || (box == CalcPrefBox::NumIter && !count) ||
      (box != CalcPrefBox::NumIter && EntryRefused(bound, *value, CGSUnits))) {
    // A text that is not a number gets a message naming the box's setting
    // and its range (a number past the single range, "1e999", its limit's
    // message); the iteration count its whole-number range.
    if (box == CalcPrefBox::NumIter) {
      ShowEntryRefusal("Maximum number of iterations must be a whole number between -32768 and 32767.");
    } else if (!value) {
      RefuseUnreadEntry(bound, text, CGSUnits);
    }
    host().Beep();
    return false;
  }
  ProbDefRec& c = ProbDefCopy;
  switch (box) {
    case CalcPrefBox::TimeStep:
      c.TimeStepNs = *value;
      break;
    case CalcPrefBox::MaxTime:
      c.MaxTimeNs = *value;
      break;
    case CalcPrefBox::NumIter:
      (f.Dynamic ? c.DynMaxIter : c.StatMaxIter) = *count;
      break;
    case CalcPrefBox::ConvTol:
      (f.Dynamic ? c.DynConvTol : c.StatConvTol) = *value;
      break;
  }
  f.Kept(box) = text;
  return true;
}

std::optional<CalcPrefBox> AcceptCalcPreferences(CalcPrefsForm& f) {
  for (CalcPrefBox box : kBoxes)
    if (!CalcPrefsLeaveBox(f, box)) return box;
  const bool changed =
      IterationSettingsDiffer(ProbDefCopy, ProbDef) || IgnoreFlagsDiffer(ProbDefCopy, ProbDef);
  const int16_t dirty = ProbDef.Dirty;
  ProbDef = ProbDefCopy;
  ProbDef.Dirty = changed ? int16_t{-1} : dirty;
  return std::nullopt;
}

}  // namespace qv
