#include "run/calc_preferences.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "model/design.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "run/entry_counts.h"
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

namespace {

Bounded BoundOf(const CalcPrefsForm& f, CalcPrefBox box) {
  if (box == CalcPrefBox::TimeStep) return Bounded::TimeStep;
  if (box == CalcPrefBox::MaxTime) return Bounded::MaxTime;
  return f.Dynamic ? Bounded::DynConvTol : Bounded::StatConvTol;
}

// The user-defined method's time step and maximum time lie above 0 where
// they are typed: a step of 0 integrates no time (the solve ends at once)
// and a maximum time of 0 or less ends it after one step.  A design file's
// values are kept as they stand.
std::optional<Sign> TypedSignOf(CalcPrefBox box) {
  if (box == CalcPrefBox::TimeStep || box == CalcPrefBox::MaxTime) return Sign::Positive;
  return std::nullopt;
}

// A refusal: said, the box shows the text it held before (the value the
// copy keeps), and the dialog gives it the focus back.
bool Refuse(CalcPrefsForm& f, CalcPrefBox box, const std::string& said) {
  ShowEntryRefusal(said);
  host().Beep();
  f.Text(box) = f.Kept(box);
  return false;
}

}  // namespace

bool CalcPrefsLeaveBox(CalcPrefsForm& f, CalcPrefBox box) {
  const std::string text = f.Text(box);
  if (text == f.Kept(box)) return true;
  ProbDefRec& c = ProbDefCopy;
  if (box == CalcPrefBox::NumIter) {
    const std::optional<int16_t> count = ReadCount(text, kIterations);
    if (!count) return Refuse(f, box, CountRefusal(kIterations, text));
    (f.Dynamic ? c.DynMaxIter : c.StatMaxIter) = *count;
    f.Kept(box) = text;
    return true;
  }
  // A text that is not a number, or a number past the limit or the single
  // range ("1e999"), gets a message naming the box's setting, its range and
  // the text typed.
  const Bounded bound = BoundOf(f, box);
  const std::optional<Sign> sign = TypedSignOf(box);
  const std::optional<float> value = StrictReadingFloat(text);
  if (!value) return Refuse(f, box, UnreadRefusal(bound, text, CGSUnits, sign));
  if (auto past = TypedLimitRefusal(bound, *value, CGSUnits, text, sign))
    return Refuse(f, box, *past);
  switch (box) {
    case CalcPrefBox::TimeStep:
      c.TimeStepNs = *value;
      break;
    case CalcPrefBox::MaxTime:
      c.MaxTimeNs = *value;
      break;
    case CalcPrefBox::NumIter:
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
  // The user-defined method of a dynamic calculation integrates with the
  // copy's time step up to its maximum time: one not above 0, typed or
  // held since, would end every solve at once, so OK names it.
  if (f.Dynamic && f.Method != 0) {
    for (CalcPrefBox box : {CalcPrefBox::TimeStep, CalcPrefBox::MaxTime}) {
      const float held =
          box == CalcPrefBox::TimeStep ? ProbDefCopy.TimeStepNs : ProbDefCopy.MaxTimeNs;
      if (auto refusal =
              TypedLimitRefusal(BoundOf(f, box), held, CGSUnits, f.Text(box), TypedSignOf(box))) {
        ShowEntryRefusal(*refusal);
        host().Beep();
        return box;
      }
    }
  }
  const bool changed =
      IterationSettingsDiffer(ProbDefCopy, ProbDef) || IgnoreFlagsDiffer(ProbDefCopy, ProbDef);
  const int16_t dirty = ProbDef.Dirty;
  ProbDef = ProbDefCopy;
  ProbDef.Dirty = changed ? int16_t{-1} : dirty;
  return std::nullopt;
}

}  // namespace qv
