/*
 * Implements the motion-leg dialogs on a group's leg vector. Loading makes sure leg 0 exists,
 * snapshots the legs and fills the box texts and the index list. Leaving a box parses,
 * limit-checks and writes one field of the leg on display. Add and delete change the vector and
 * keep ShownLeg inside it. Accept derives the group's motion counters and detects change against
 * the snapshot, and Cancel puts the snapshot back. ShownLeg must index an existing leg before
 * Display or Shown runs, since both use at().
 */
#include "editors/motion_leg_editor.h"

#include <optional>
#include <utility>

#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/value_limits.h"
#include "run/entry_counts.h"
#include "ui/host.h"

namespace qv {

namespace {

// A leg holding the values InitMotionLeg sets, used both for appended legs and for the last leg
// when it is reset.
MotionLegRec NewLeg() {
  MotionLegRec leg;
  InitMotionLeg(leg);
  return leg;
}

// Display, AcceptMotionLegs and a ShownLeg of 0 all index leg 0, so it must exist.
void EnsureLegZero(GroupRec& group) {
  if (group.Legs.empty()) group.Legs.push_back(NewLeg());
}

// Entries are the decimal indices in order, so three legs give "0", "1", "2".
void FillEntries(MotionLegForm& form, const GroupRec& group) {
  form.Entries.clear();
  for (size_t i = 0; i < group.Legs.size(); ++i) form.Entries.push_back(std::to_string(i));
}

// A box's text for its field of a leg, in general text form.
std::string LegText(const MotionLegRec& leg, MotionBox box) {
  // CIEndVal breaks out to the return below, so every enumerator yields a text.
  switch (box) {
    case MotionBox::Azim:
      return NumberText(leg.Azim);
    case MotionBox::Polar:
      return NumberText(leg.Polar);
    case MotionBox::Magnitude:
      return NumberText(leg.Magnitude);
    case MotionBox::NumDispSteps:
      return FormatGeneral(static_cast<int32_t>(leg.NumSteps));
    case MotionBox::Interval:
      return FormatGeneral(leg.StepTime);
    case MotionBox::CIStartVal:
      return NumberText(leg.RampStart);
    case MotionBox::CIEndVal:
      break;
  }
  return NumberText(leg.RampEnd);
}

// Every box is listed, so Display rewrites all seven texts at once.
constexpr MotionBox kBoxes[] = {MotionBox::Azim,         MotionBox::Polar,    MotionBox::Magnitude,
                                MotionBox::NumDispSteps, MotionBox::Interval, MotionBox::CIStartVal,
                                MotionBox::CIEndVal};

// Each box from its field of the leg on display.
void Display(MotionLegForm& form, const GroupRec& group) {
  // at() throws on a ShownLeg outside the legs rather than reading past the vector.
  const MotionLegRec& leg = group.Legs.at(static_cast<size_t>(form.ShownLeg));
  for (MotionBox box : kBoxes) form.Text(box) = LegText(leg, box);
  form.RampOn = leg.RampOn != 0;
}

MotionLegRec& Shown(const MotionLegForm& form, GroupRec& group) {
  return group.Legs.at(static_cast<size_t>(form.ShownLeg));
}

}  // namespace

// Leg 0 is ensured before Display reads it and before the backup is taken, so Cancel restores that
// one leg rather than an empty vector.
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

// An index outside the legs leaves ShownLeg and the texts unchanged.
void ShowMotionLeg(MotionLegForm& form, const GroupRec& group, int leg) {
  if (leg < 0 || static_cast<size_t>(leg) >= group.Legs.size()) return;
  form.ShownLeg = static_cast<int16_t>(leg);
  Display(form, group);
}

std::string& MotionLegForm::Text(MotionBox box) {
  switch (box) {
    case MotionBox::Azim:
      return Azim;
    case MotionBox::Polar:
      return Polar;
    case MotionBox::Magnitude:
      return Magnitude;
    case MotionBox::NumDispSteps:
      return NumDispSteps;
    case MotionBox::Interval:
      return Interval;
    case MotionBox::CIStartVal:
      return CIStartVal;
    case MotionBox::CIEndVal:
      break;
  }
  return CIEndVal;
}

bool LeaveMotionBox(MotionLegForm& form, GroupRec& group, MotionBox box, const std::string& text) {
  MotionLegRec& leg = Shown(form, group);
  // The leg's own text, used both to spot an unchanged box and to restore the box on refusal.
  const std::string before = LegText(leg, box);
  // Left as it shows the leg's value (a count or a duration a design file
  // held that the box would not take): nothing to take, nothing refused.
  if (text == before) {
    form.Text(box) = text;
    return true;
  }
  std::optional<std::string> refusal;
  switch (box) {
    case MotionBox::NumDispSteps: {
      // The static and dynamic dialogs accept different step-count ranges.
      const CountRange& range = form.Dynamic ? kDynamicLegSteps : kStaticLegSteps;
      if (const std::optional<int16_t> steps = ReadCount(text, range)) {
        leg.NumSteps = *steps;
      } else {
        refusal = CountRefusal(range, text);
      }
      break;
    }
    case MotionBox::Interval: {
      // A step of no time, or of a negative one, moves nothing as time
      // passes: the duration lies above 0 where it is typed.
      const std::optional<double> v = StrictReading(text);
      const Sign sign = Sign::Positive;
      if (!v) {
        refusal = UnreadRefusal(Bounded::LegStepTime, text, CGSUnits, sign);
      } else if (!(refusal = TypedLimitRefusal(Bounded::LegStepTime, *v, CGSUnits, text, sign))) {
        leg.StepTime = *v;
      }
      break;
    }
    default: {
      const std::optional<float> v = StrictReadingFloat(text);
      // Maps each float box to its member pointer and bound; only the entry matching box acts.
      const std::pair<MotionBox, std::pair<float MotionLegRec::*, Bounded>> kFloatBoxes[] = {
          {MotionBox::Azim, {&MotionLegRec::Azim, Bounded::LegAzim}},
          {MotionBox::Polar, {&MotionLegRec::Polar, Bounded::LegPolar}},
          {MotionBox::Magnitude, {&MotionLegRec::Magnitude, Bounded::LegMagnitude}},
          {MotionBox::CIStartVal, {&MotionLegRec::RampStart, Bounded::LegRampStart}},
          {MotionBox::CIEndVal, {&MotionLegRec::RampEnd, Bounded::LegRampEnd}},
      };
      for (const auto& [of, field] : kFloatBoxes) {
        if (of != box) continue;
        if (!v) {
          refusal = UnreadRefusal(field.second, text, CGSUnits);
        } else if (!(refusal = TypedLimitRefusal(field.second, *v, CGSUnits, text))) {
          // Writes through the member pointer, so the Polar box sets leg.Polar.
          leg.*field.first = *v;
        }
      }
      break;
    }
  }
  if (refusal) {
    // Said, with the text typed; the box shows the leg's value again.
    ShowEntryRefusal(*refusal);
    host().Beep();
    form.Text(box) = before;
    return false;
  }
  form.Text(box) = text;
  return true;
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
  // The new leg is shown: three legs before the append give ShownLeg 3.
  form.ShownLeg = static_cast<int16_t>(group.Legs.size() - 1);
  Display(form, group);
  FillEntries(form, group);
}

bool DeleteMotionLeg(MotionLegForm& form, GroupRec& group) {
  if (!host().AskYesNo(kDeleteLegQuestion, "Warning!")) return false;
  // The only leg is reset in place instead of erased, so leg 0 survives and Entries keeps its
  // single entry.
  if (group.Legs.size() <= 1) {
    EnsureLegZero(group);
    InitMotionLeg(group.Legs[0]);
    form.ShownLeg = 0;
  } else {
    // Deleting leg 2 of 4 shows leg 1; deleting leg 0 shows the leg that moved into index 0.
    group.Legs.erase(group.Legs.begin() + form.ShownLeg);
    if (form.ShownLeg > 0) --form.ShownLeg;
    FillEntries(form, group);
  }
  Display(form, group);
  return true;
}

void AcceptMotionLegs(const MotionLegForm& form, GroupRec& group) {
  EnsureLegZero(group);
  // Leg 0 with 5 steps and three legs give StepsLeft 5 and LastLeg 2, whether or not the legs
  // changed.
  group.StepsLeft = group.Legs[0].NumSteps;
  group.LastLeg = static_cast<int32_t>(group.Legs.size()) - 1;
  // Legs as they were at opening are no change.
  if (group.Legs == form.LegsBackup) return;
  group.Modified = -1;
  // The design counts as changed only when the group has elements.
  if (group.NumElems > 0) ProbDef.Dirty = -1;
}

void CancelMotionLegs(const MotionLegForm& form, GroupRec& group) {
  // Additions and deletions are undone with the field edits, since the whole vector is replaced.
  group.Legs = form.LegsBackup;
  EnsureLegZero(group);
}

}  // namespace qv
