#include "run/calc_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/static_solver.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

// A design of three groups: "One" with one element, "Two" with three and
// "Empty" with none.
class CalcPreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    AddGroup("One", 1);
    AddGroup("Two", 3);
    AddGroup("Empty", 0);
    ProbDef.Dirty = 0;
  }
  void TearDown() override { ResetProgram(); }

  static void AddGroup(const char* title, int elements) {
    GroupRec g;
    NewGroup(g);
    g.Title = title;
    for (int e = 0; e < elements; ++e) {
      if (e > 0) g.Elements.emplace_back();
      g.Elements[static_cast<std::size_t>(e)] = NewElement(g);
      ++g.NumElems;
    }
    AppendGroup(ProbDef, g);
  }
  static ElemRec& El(ProbDefRec& d, int g, int e) {
    return d.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
  }
  // Types text into a box and leaves it.
  static bool Type(CalcPrefsForm& f, CalcPrefBox box, const std::string& text) {
    f.Text(box) = text;
    return CalcPrefsLeaveBox(f, box);
  }

  FakeHost fake;
};

TEST_F(CalcPreferences, StaticDesignKeepsTheTimeBoxesAtZeroAndDisabled) {
  SetCalcMethod(kCalcStatic);
  ProbDef.TimeStepNs = 0.25f;
  ProbDef.MaxTimeNs = 7;
  ProbDef.StatConvTol = 0.5f;
  ProbDef.StatMaxIter = 250;
  CalcPrefsForm f = LoadCalcPreferences();
  EXPECT_EQ(f.TimeStep, "0");
  EXPECT_EQ(f.MaxTime, "0");
  EXPECT_EQ(f.ConvTol, "0.5");
  EXPECT_EQ(f.NumIter, "250");
  EXPECT_EQ(f.Method, 0);
  EXPECT_FALSE(f.DynTimesFrameEnabled);
  EXPECT_FALSE(f.NumIterEnabled);
  // User-defined enables the iteration box only.
  CalcPrefsOption_Click(f, 1);
  EXPECT_FALSE(f.DynTimesFrameEnabled);
  EXPECT_TRUE(f.NumIterEnabled);
  EXPECT_EQ(ProbDefCopy.IterMethod, 1);
  // OK writes nothing of the shown "0" into the times.
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.TimeStepNs, 0.25f);
  EXPECT_EQ(ProbDef.MaxTimeNs, 7.0f);
  EXPECT_EQ(ProbDef.IterMethod, 1);
}

TEST_F(CalcPreferences, DynamicDesignShowsItsTimesAndNeverEnablesTheIterationBox) {
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 0.25f;
  ProbDef.MaxTimeNs = 1.0e-5f;
  ProbDef.DynMaxIter = 42;
  CalcPrefsForm f = LoadCalcPreferences();
  EXPECT_EQ(f.TimeStep, "0.25");
  EXPECT_EQ(f.MaxTime, "1E-05");
  EXPECT_EQ(f.ConvTol, "0.01");
  EXPECT_EQ(f.NumIter, "42");
  EXPECT_EQ(f.Method, 1);
  EXPECT_TRUE(f.DynTimesFrameEnabled && f.TimeBoxesEnabled);
  EXPECT_FALSE(f.NumIterEnabled);
  // Typed times stay in the copy when the method goes back to default.
  EXPECT_TRUE(Type(f, CalcPrefBox::TimeStep, "0.5"));
  EXPECT_TRUE(Type(f, CalcPrefBox::MaxTime, "20"));
  CalcPrefsOption_Click(f, 0);
  EXPECT_FALSE(f.DynTimesFrameEnabled || f.TimeBoxesEnabled || f.NumIterEnabled);
  EXPECT_EQ(ProbDefCopy.TimeStepNs, 0.5f);
  EXPECT_EQ(ProbDefCopy.MaxTimeNs, 20.0f);
  EXPECT_EQ(ProbDefCopy.IterMethod, 0);
  // The tolerance of the dynamic calculation changes, the static one not.
  EXPECT_TRUE(Type(f, CalcPrefBox::ConvTol, "-0.2"));
  EXPECT_EQ(ProbDefCopy.DynConvTol, -0.2f);
  EXPECT_EQ(ProbDefCopy.StatConvTol, 1.0f);
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.DynConvTol, -0.2f);
  EXPECT_EQ(ProbDef.TimeStepNs, 0.5f);
}

// The iteration count is a whole number from 0 to 32767: a fraction or a
// negative count is refused (it was rounded, "12.5" giving 12, and a
// negative one taken, which the solver reads as its absolute value), with
// a message naming it; the box shows the count before again.
TEST_F(CalcPreferences, IterationCountsAreWholeNumbersFromZeroTo32767) {
  SetCalcMethod(kCalcStatic);
  struct Case {
    const char* text;
    bool ok;
    int16_t stored;
  };
  const Case cases[] = {{" 7 ", true, 7},    {"1E3", true, 1000},   {"32767", true, 32767},
                        {"0", true, 0},      {"12.5", false, 0},    {"-5", false, 0},
                        {"40000", false, 0}, {"32767.5", false, 0}, {"", false, 0},
                        {"12a", false, 0},   {"1E39", false, 0}};
  for (const Case& c : cases) {
    CalcPrefsForm f = LoadCalcPreferences();
    const int beeps = fake.beeps;
    const std::size_t said = fake.messages.size();
    EXPECT_EQ(Type(f, CalcPrefBox::NumIter, c.text), c.ok) << c.text;
    EXPECT_EQ(fake.beeps, beeps + (c.ok ? 0 : 1)) << c.text;
    EXPECT_EQ(fake.messages.size(), said + (c.ok ? 0 : 1)) << c.text;
    if (!c.ok) {
      EXPECT_NE(fake.messages.back().text.find("between 0 and 32767"), std::string::npos) << c.text;
      EXPECT_EQ(f.NumIter, "100") << "the count before is shown again";
    }
    EXPECT_EQ(ProbDefCopy.StatMaxIter, c.ok ? c.stored : 100) << c.text;
    EXPECT_EQ(ProbDefCopy.DynMaxIter, 100) << c.text;
  }
}

// The user-defined time step and maximum time lie above 0: a step of 0
// integrates no time and ends the solve at once (the run looked as if it
// ran the default method), a maximum time of 0 ends it after one step.
// Typed, they are refused; held from a design file, OK names them while
// the user-defined method is chosen.
TEST_F(CalcPreferences, TheUserDefinedTimesLieAboveZero) {
  SetCalcMethod(kCalcDynamic);
  CalcPrefsForm f = LoadCalcPreferences();
  CalcPrefsOption_Click(f, 1);
  EXPECT_TRUE(Type(f, CalcPrefBox::TimeStep, "0.5"));
  EXPECT_TRUE(Type(f, CalcPrefBox::MaxTime, "20"));
  for (const char* typed : {"0", "-1"}) {
    EXPECT_FALSE(Type(f, CalcPrefBox::TimeStep, typed));
    EXPECT_EQ(
        fake.messages.back().text,
        std::string("Time step must lie above 0 and at most 1E+09 ns, not \"") + typed + "\".");
    EXPECT_EQ(f.TimeStep, "0.5");
    EXPECT_FALSE(Type(f, CalcPrefBox::MaxTime, typed));
    EXPECT_EQ(fake.messages.back().text,
              std::string("Maximum time must lie above 0 and at most 3.402E+38 ns, not \"") +
                  typed + "\".");
    EXPECT_EQ(f.MaxTime, "20");
  }
  EXPECT_EQ(ProbDefCopy.TimeStepNs, 0.5f);
  EXPECT_EQ(ProbDefCopy.MaxTimeNs, 20.0f);
  // A box left showing the design's 0 takes it as it stands; OK names it.
  f = LoadCalcPreferences();
  CalcPrefsOption_Click(f, 1);
  EXPECT_TRUE(Type(f, CalcPrefBox::TimeStep, "0.5"));
  EXPECT_TRUE(Type(f, CalcPrefBox::MaxTime, "0"));
  EXPECT_EQ(AcceptCalcPreferences(f), CalcPrefBox::MaxTime);
  EXPECT_EQ(fake.messages.back().text,
            "Maximum time must lie above 0 and at most 3.402E+38 ns, not \"0\".");
  EXPECT_EQ(ProbDef.IterMethod, 0);
  // Under the default method the times are not read: OK takes them.
  CalcPrefsOption_Click(f, 0);
  EXPECT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.TimeStepNs, 0.5f);
}

TEST_F(CalcPreferences, BadTextsFailForEveryBoxAndOkStopsAtThePendingOne) {
  SetCalcMethod(kCalcDynamic);
  CalcPrefsForm f = LoadCalcPreferences();
  for (CalcPrefBox box : {CalcPrefBox::TimeStep, CalcPrefBox::MaxTime, CalcPrefBox::ConvTol}) {
    // Past the single range: refused with the limit's message, like a
    // value past the limit; a text that is no number with the range.
    for (const char* huge : {"1E39", "1e999"}) {
      const std::size_t said = fake.messages.size();
      EXPECT_FALSE(Type(f, box, huge));
      ASSERT_EQ(fake.messages.size(), said + 1) << huge;
      EXPECT_NE(fake.messages.back().text.find(std::string("must lie ")), std::string::npos)
          << fake.messages.back().text;
      EXPECT_EQ(f.Text(box), f.Kept(box)) << "the value before is shown again";
    }
    const std::size_t said = fake.messages.size();
    EXPECT_FALSE(Type(f, box, "."));
    ASSERT_EQ(fake.messages.size(), said + 1);
    EXPECT_NE(fake.messages.back().text.find("must be a number "), std::string::npos)
        << fake.messages.back().text;
    EXPECT_NE(fake.messages.back().text.find(", not \".\"."), std::string::npos)
        << fake.messages.back().text;
  }
  EXPECT_EQ(ProbDefCopy.TimeStepNs, 0.0f);
  EXPECT_EQ(ProbDefCopy.DynConvTol, 0.01f);
  // A text typed but not yet left is checked by OK: a bad one keeps the
  // dialog open and copies nothing, a good one is written.
  CalcPrefsIgnore_Click(f, CalcPrefAxis::X, true);
  f.MaxTime = "x";
  const int beeps = fake.beeps;
  EXPECT_EQ(AcceptCalcPreferences(f), CalcPrefBox::MaxTime);
  EXPECT_EQ(fake.beeps, beeps + 1);
  EXPECT_EQ(El(ProbDef, 0, 0).CondX, 0);
  EXPECT_EQ(ProbDef.Dirty, 0);
  f.MaxTime = "3";
  EXPECT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.MaxTimeNs, 3.0f);
  EXPECT_EQ(El(ProbDef, 0, 0).CondX, 1);
}

// The maximum time only ends a loop: any finite float is taken ("no
// limit"), as the design reader takes it; the time step, which the solver
// computes with, keeps its limit of 1e9 ns.
TEST_F(CalcPreferences, AnyFiniteMaximumTimeIsTakenButNotAnyTimeStep) {
  SetCalcMethod(kCalcDynamic);
  CalcPrefsForm f = LoadCalcPreferences();
  EXPECT_TRUE(Type(f, CalcPrefBox::MaxTime, "2.5E+12"));
  EXPECT_EQ(ProbDefCopy.MaxTimeNs, 2.5e12f);
  EXPECT_TRUE(Type(f, CalcPrefBox::MaxTime, "3E+38"));
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_FALSE(Type(f, CalcPrefBox::TimeStep, "2.5E+12"));
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text,
            "Time step must lie above 0 and at most 1E+09 ns, not \"2.5E+12\".");
  EXPECT_EQ(ProbDefCopy.TimeStepNs, 0.0f);
}

TEST_F(CalcPreferences, ListsGroupsAndElementsAndDisablesTheChecksOfAnEmptyGroup) {
  El(ProbDef, 1, 1).Name = "Free layer";
  El(ProbDef, 1, 1).CondY = 1;
  CalcPrefsForm f = LoadCalcPreferences();
  EXPECT_EQ(f.Groups, (std::vector<std::string>{"One", "Two", "Empty"}));
  EXPECT_EQ(f.ChosenGroup, 0);
  EXPECT_EQ(f.ChosenElem, 0);
  ASSERT_EQ(f.Elements.size(), 1u);
  EXPECT_EQ(f.Elements[0].size(), 50u);
  EXPECT_TRUE(f.IgnoreEnabled);
  CalcPrefsGroup_Click(f, 1);
  ASSERT_EQ(f.Elements.size(), 3u);
  EXPECT_EQ(f.Elements[1], std::string("Free layer") + std::string(40, ' '));
  EXPECT_EQ(f.ChosenElem, 0);
  CalcPrefsElem_Click(f, 1);
  EXPECT_FALSE(f.IgnoreX);
  EXPECT_TRUE(f.IgnoreY);
  EXPECT_FALSE(f.IgnoreZ);

  CalcPrefsGroup_Click(f, 2);
  EXPECT_TRUE(f.Elements.empty());
  EXPECT_EQ(f.ChosenElem, -1);
  EXPECT_FALSE(f.IgnoreEnabled);
  EXPECT_FALSE(f.IgnoreX || f.IgnoreY || f.IgnoreZ);
  CalcPrefsIgnore_Click(f, CalcPrefAxis::Z, true);  // nothing to write into
  EXPECT_FALSE(f.IgnoreZ);
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.Dirty, 0) << "nothing changed";
}

TEST_F(CalcPreferences, OkMarksTheDesignChangedOnlyWhenSomethingChanged) {
  ProbDef.Dirty = 0;
  CalcPrefsForm f = LoadCalcPreferences();
  // Re-typing the same value, or toggling a flag back, is no change.
  EXPECT_TRUE(Type(f, CalcPrefBox::ConvTol, "1.0"));
  CalcPrefsIgnore_Click(f, CalcPrefAxis::Y, true);
  CalcPrefsIgnore_Click(f, CalcPrefAxis::Y, false);
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.Dirty, 0);
  // A changed design stays changed.
  ProbDef.Dirty = -1;
  f = LoadCalcPreferences();
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.Dirty, -1);
  ProbDef.Dirty = 0;
  f = LoadCalcPreferences();
  EXPECT_TRUE(Type(f, CalcPrefBox::ConvTol, "2"));
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_EQ(ProbDef.StatConvTol, 2.0f);
}

// Element 2 of group 1 is a 1000 x 200 x 10 nm film magnetized along +x,
// alone among non-magnetic elements, in 3000 Oe along +z.
class IgnoreInASolve : public CalcPreferences {
 protected:
  void SetUp() override {
    CalcPreferences::SetUp();
    SetCalcMethod(kCalcStatic);
    for (GroupRec& g : ProbDef.Groups)
      for (ElemRec& e : g.Elements) {
        e.MagnetType = kNonmagnetic;
        e.Mx = e.My = e.Mz = 0;
      }
    ElemRec& e = El(ProbDef, 1, 2);
    e.MagnetType = kMagnetic;
    e.Length = 1000, e.Width = 200, e.Thickness = 10;
    e.Mx = 1, e.My = 0, e.Mz = 0;
    PlaceElements();
    RecalcGroupData();
    for (GroupRec& g : ProbDef.Groups)
      for (ElemRec& el : g.Elements) el.HApplZ = 3000;
  }
  // Turn of element 2 of group 1 in the next solve, degrees.
  static double TurnInASolve() {
    const ElemRec before = El(ProbDef, 1, 2);
    RunStaticCalc();
    const ElemRec& after = El(ProbDef, 1, 2);
    const double dot = before.Mx * after.Mx + before.My * after.My + before.Mz * after.Mz;
    return std::acos(std::fmin(1.0, dot)) * 180 / std::numbers::pi;
  }
  static CalcPrefsForm CheckIgnoreZ() {
    CalcPrefsForm f = LoadCalcPreferences();
    CalcPrefsGroup_Click(f, 1);
    CalcPrefsElem_Click(f, 2);
    CalcPrefsIgnore_Click(f, CalcPrefAxis::Z, true);
    EXPECT_EQ(El(ProbDefCopy, 1, 2).CondZ, 1);
    return f;
  }
};

TEST_F(IgnoreInASolve, CancelLeavesTheFlagAndTheFieldTurnsTheElement) {
  CheckIgnoreZ();  // and Cancel: the copy is dropped
  EXPECT_EQ(El(ProbDef, 1, 2).CondZ, 0);
  EXPECT_EQ(ProbDef.Dirty, 0);
  EXPECT_GT(TurnInASolve(), 5.0);
}

TEST_F(IgnoreInASolve, OkSetsTheFlagAndTheNextSolveLeavesTheDirection) {
  CalcPrefsForm f = CheckIgnoreZ();
  ASSERT_FALSE(AcceptCalcPreferences(f));
  EXPECT_EQ(El(ProbDef, 1, 2).CondZ, 1);
  EXPECT_EQ(El(ProbDef, 1, 2).CondX, 0);
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_LT(TurnInASolve(), 1e-3);
  EXPECT_FLOAT_EQ(El(ProbDef, 1, 2).Mx, 1.0f);
}

}  // namespace
}  // namespace qv::test
