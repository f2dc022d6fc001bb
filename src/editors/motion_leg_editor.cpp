#include "editors/motion_leg_editor.h"

#include <optional>
#include <utility>

#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

namespace {

MotionLegRec NewLeg() {
  MotionLegRec leg;
  InitMotionLeg(leg);
  return leg;
}

void EnsureLegZero(GroupRec& group) {
  if (group.Legs.empty()) group.Legs.push_back(NewLeg());
}

void FillEntries(MotionLegForm& form, const GroupRec& group) {
  form.Entries.clear();
  for (size_t i = 0; i < group.Legs.size(); ++i) form.Entries.push_back(std::to_string(i));
}

// Each box from its field of the leg on display, in general text form.
void Display(MotionLegForm& form, const GroupRec& group) {
  const MotionLegRec& leg = group.Legs.at(static_cast<size_t>(form.ShownLeg));
  form.Azim = NumberText(leg.Azim);
  form.Polar = NumberText(leg.Polar);
  form.Magnitude = NumberText(leg.Magnitude);
  form.NumDispSteps = FormatGeneral(static_cast<int32_t>(leg.NumSteps));
  form.Interval = FormatGeneral(leg.StepTime);
  form.RampOn = leg.RampOn != 0;
  form.CIStartVal = NumberText(leg.RampStart);
  form.CIEndVal = NumberText(leg.RampEnd);
}

MotionLegRec& Shown(const MotionLegForm& form, GroupRec& group) {
  return group.Legs.at(static_cast<size_t>(form.ShownLeg));
}

}  // namespace

MotionLegForm LoadMotionLegs(GroupRec& group, bool dynamic) {
  EnsureLegZero(group);
  MotionLegForm form;
  form.Dynamic = dynamic;
  form.ShownLeg = 0;
  Display(form, group);
  FillEntries(form, group);
  form.LegsBackup = group.Legs;
  return form;
}

void ShowMotionLeg(MotionLegForm& form, const GroupRec& group, int leg) {
  if (leg < 0 || static_cast<size_t>(leg) >= group.Legs.size()) return;
  form.ShownLeg = static_cast<int16_t>(leg);
  Display(form, group);
}

bool LeaveMotionBox(MotionLegForm& form, GroupRec& group, MotionBox box, const std::string& text) {
  MotionLegRec& leg = Shown(form, group);
  bool ok = false;
  switch (box) {
    case MotionBox::NumDispSteps: {
      const std::optional<double> v = StrictReading(text);
      const std::optional<int16_t> steps = v ? RoundToInt16(*v) : std::nullopt;
      if (steps) {
        leg.NumSteps = *steps, ok = true;
      } else {
        ShowEntryRefusal("Number of displacement steps must be a whole number between -32768 and 32767.");
      }
      break;
    }
    case MotionBox::Interval: {
      const std::optional<double> v = StrictReading(text);
      if (!v) RefuseUnreadEntry(Bounded::LegStepTime, text, CGSUnits);
      if (v && !EntryRefused(Bounded::LegStepTime, *v, CGSUnits)) leg.StepTime = *v, ok = true;
      break;
    }
    default: {
      const std::optional<float> v = StrictReadingFloat(text);
      const std::pair<MotionBox, std::pair<float MotionLegRec::*, Bounded>> kFloatBoxes[] = {
          {MotionBox::Azim, {&MotionLegRec::Azim, Bounded::LegAzim}},
          {MotionBox::Polar, {&MotionLegRec::Polar, Bounded::LegPolar}},
          {MotionBox::Magnitude, {&MotionLegRec::Magnitude, Bounded::LegMagnitude}},
          {MotionBox::CIStartVal, {&MotionLegRec::RampStart, Bounded::LegRampStart}},
          {MotionBox::CIEndVal, {&MotionLegRec::RampEnd, Bounded::LegRampEnd}},
      };
      for (const auto& [shown, field] : kFloatBoxes) {
        if (shown != box) continue;
        if (!v) {
          RefuseUnreadEntry(field.second, text, CGSUnits);
          continue;
        }
        if (EntryRefused(field.second, *v, CGSUnits)) continue;
        leg.*field.first = *v;
        ok = true;
      }
      break;
    }
  }
  if (!ok) host().Beep();
  return ok;
}

void SetMotionRamp(MotionLegForm& form, GroupRec& group, bool on) {
  Shown(form, group).RampOn = on ? 1 : 0;
  form.RampOn = on;
}

void AddMotionLeg(MotionLegForm& form, GroupRec& group) {
  if (group.Legs.size() >= 32767) {  // ShownLeg and the leg indices are 16-bit
    host().Beep();
    return;
  }
  group.Legs.push_back(NewLeg());
  form.ShownLeg = static_cast<int16_t>(group.Legs.size() - 1);
  Display(form, group);
  FillEntries(form, group);
}

bool DeleteMotionLeg(MotionLegForm& form, GroupRec& group) {
  if (!host().AskYesNo(kDeleteLegQuestion, "Warning!")) return false;
  if (group.Legs.size() <= 1) {
    EnsureLegZero(group);
    InitMotionLeg(group.Legs[0]);
    form.ShownLeg = 0;
  } else {
    group.Legs.erase(group.Legs.begin() + form.ShownLeg);
    if (form.ShownLeg > 0) --form.ShownLeg;
    FillEntries(form, group);
  }
  Display(form, group);
  return true;
}

void AcceptMotionLegs(const MotionLegForm& form, GroupRec& group) {
  EnsureLegZero(group);
  group.StepsLeft = group.Legs[0].NumSteps;
  group.LastLeg = static_cast<int32_t>(group.Legs.size()) - 1;
  // Legs as they were at opening are no change.
  if (group.Legs == form.LegsBackup) return;
  group.Modified = -1;
  if (group.NumElems > 0) ProbDef.Dirty = -1;
}

void CancelMotionLegs(const MotionLegForm& form, GroupRec& group) {
  group.Legs = form.LegsBackup;
  EnsureLegZero(group);
}

}  // namespace qv
