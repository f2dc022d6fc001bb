// Refused entries through the program's windows: every text a box does not
// take is said in a message ("Warning") that names the range and the text
// typed, the value held before stays, and the box shows it again (the field
// scale keeps its own message).  One table of cases per dialog.
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "app/design_commands.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/dyn_prop_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/motion_leg_window.h"
#include "gui/editors/problem_window.h"
#include "gui/run/calc_preferences_window.h"
#include "gui/run/simulations_dialog.h"
#include "gui/view/device_window.h"
#include "main_window_fixture.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"

using qv::gui::MainWindow;

namespace {

using qv::test::InModal;

// Types text into box and leaves it by Tab.
void Enter(QLineEdit* box, const char* text) {
  qv::test::Type(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}


// The last message box: its text, or "" when none was shown since `from`.
std::string SaidSince(const qv::test::ScriptedQtHost& host, std::size_t from) {
  return host.messages.size() > from ? host.messages.back().text : std::string();
}

// One refusal: the value `before` entered first, then `typed`, which the
// box refuses saying `said`; `held` reads the setting the box writes.
struct Refusal {
  const char* what;
  std::function<QLineEdit*()> box;
  const char* before;
  const char* typed;
  const char* said;
  std::function<double()> held;
  double kept;  // held's value after the refusal
};

// Runs the table on an open dialog: each refusal says `said`, shows the
// value before in the box and keeps it in the setting.
void CheckRefusals(const qv::test::ScriptedQtHost& host, const std::vector<Refusal>& table,
                   const std::function<void(const Refusal&)>& prepare = {}) {
  for (const Refusal& c : table) {
    if (prepare) prepare(c);
    QLineEdit* box = c.box();
    Enter(box, c.before);
    const std::size_t from = host.messages.size();
    Enter(box, c.typed);
    QCOMPARE(SaidSince(host, from), std::string(c.said));
    QCOMPARE(host.messages.back().title, std::string("Warning"));
    QCOMPARE(box->text(), QString(c.before));
    QCOMPARE(c.held(), c.kept);
  }
}

}  // namespace

class RefusedEntriesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() { qv::test::CleanEditorProgram(); }

  // The simulation dialog opened by Modify, in a dynamic calculation (all
  // four run methods): counts of no meaning (0, -5, 1e40 points, a Loop of
  // one, a fraction), a negative pulse time, a field that is no number and
  // a negative number of sweeps.  OK then runs the values before: a Loop to
  // 80 of 20 points (Max Field "abc" once ran a Loop to 0).
  void simulationDialogKeepsTheValuesBefore() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::SetCalcMethod(qv::kCalcDynamic);
    qv::FileHooks.ResetProbDef();
    qv::Run.RunMethod = qv::kRunLoop;
    QVERIFY(InModal<qv::gui::SimulationsDialog>(
        [&] { app.w.deviceWindow()->SSCmdModify->click(); },
        [&](qv::gui::SimulationsDialog& d) {
          const auto points = [&d] { return d.txtNoDataPoints; };
          const auto loopPoints = [] { return double(qv::Run.LoopPointsSet); };
          const char* kLoop = "Number of points must be a whole number between 2 and 32767, not ";
          const std::string zero = std::string(kLoop) + "\"0\".",
                            minus = std::string(kLoop) + "\"-5\".",
                            huge = std::string(kLoop) + "\"1e40\".",
                            one = std::string(kLoop) + "\"1\".",
                            half = std::string(kLoop) + "\"2.5\".";
          const std::vector<std::pair<int, Refusal>> table = {
              {qv::kRunLoop, {"loop 0", points, "20", "0", zero.c_str(), loopPoints, 20}},
              {qv::kRunLoop, {"loop -5", points, "20", "-5", minus.c_str(), loopPoints, 20}},
              {qv::kRunLoop, {"loop 1e40", points, "20", "1e40", huge.c_str(), loopPoints, 20}},
              {qv::kRunLoop, {"loop of one", points, "20", "1", one.c_str(), loopPoints, 20}},
              {qv::kRunLoop, {"loop 2.5", points, "20", "2.5", half.c_str(), loopPoints, 20}},
              {qv::kRunRotation,
               {"rotation 0", points, "20", "0",
                "Number of points must be a whole number between 1 and 32767, not \"0\".",
                [] { return qv::Run.RotPointsSet; }, 20}},
              {qv::kRunFieldPulse,
               {"pulse -1", points, "20", "-1",
                "Number of points must be a whole number between 0 and 32767 (0 gives one point "
                "over the "
                "whole pulse), not \"-1\".",
                [] { return double(qv::Run.PulsePoints); }, 20}},
              {qv::kRunFieldPulse,
               {"rise time -1", [&d] { return d.txtRiseTime; }, "2", "-1",
                "Rise time must lie between 0 and 1E+09 ns, not \"-1\".",
                [] { return double(qv::Run.PulseRiseTime); }, 2}},
              {qv::kRunLoop,
               {"sweeps -1", [&d] { return d.txtPSNumSweeps; }, "4", "-1",
                "Number of sweeps must be a whole number between 0 and 32767 (0 runs no scan), not "
                "\"-1\".",
                [] { return double(qv::Run.ScanCount); }, 4}},
              {qv::kRunLoop,
               {"max field abc", [&d] { return d.txtMaxField; }, "80", "abc",
                "Maximum field must be a number between -7.957E+07 and 7.957E+07 kA/m, not "
                "\"abc\".",
                [] { return qv::Run.LoopHMaxSet; }, 80}},
          };
          for (const auto& [method, c] : table) {
            d.cboRunMethod->setCurrentIndex(method);
            d.chkParamData->setChecked(std::string(c.what) == "sweeps -1");
            CheckRefusals(app.host, {c});
          }
          d.chkParamData->setChecked(false);
          d.cboRunMethod->setCurrentIndex(qv::kRunLoop);
          d.cmdOK->click();
        }));
    QCOMPARE(qv::Run.LoopHMax, 80.0);
    QCOMPARE(qv::Run.SweepPoints, 20.0);
  }

  // The field scale 100.5309, then "0": refused with its range and the text
  // typed, and the scale stays 100.5309 (it became 1).
  void fieldScaleKeepsItsValue() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    QLineEdit* box = app.w.deviceWindow()->FieldScale;
    Enter(box, "100.5309");
    QTRY_COMPARE(qv::FieldView.FieldScale, 100.5309);  // applied once the focus change is over
    const std::size_t said = app.host.messages.size();
    Enter(box, "0");
    QTRY_COMPARE(SaidSince(app.host, said), std::string("Field scale must lie between 1 and 7.957E+07 kA/m, not \"0\"."));
    QCOMPARE(box->text(), QString("100.5309"));
    QCOMPARE(qv::FieldView.FieldScale, 100.5309);
  }

  // The calculation preferences of a static and of a dynamic calculation
  // under the user-defined method: a tolerance that is no number, an
  // iteration count that is a fraction or negative, a time step and a
  // maximum time of 0 or below (the next Apply ran the default method's
  // way without a word).  Each is said, the box shows the value before,
  // and OK keeps it.  OK with the maximum time left at the design's 0
  // names it and stays open.
  void calcPreferencesKeepTheValuesBefore() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    for (const bool dynamic : {false, true}) {
      qv::SetCalcMethod(dynamic ? qv::kCalcDynamic : qv::kCalcStatic);
      qv::ProbDef.IterMethod = 1;
      qv::ProbDef.TimeStepNs = 0;
      qv::ProbDef.MaxTimeNs = 0;
      qv::FileHooks.ResetProbDef();
      bool stayed = false;
      std::string okSaid;
      QVERIFY(InModal<qv::gui::CalcPreferencesWindow>(
          [&] { app.w.action("mnuCalcPreferences")->trigger(); },
          [&](qv::gui::CalcPreferencesWindow& d) {
            const auto copy = [] { return &qv::ProbDefCopy; };
            const std::vector<Refusal> statics = {
                {"tolerance abc", [&d] { return d.txtConvTol; }, "0.5", "abc",
                 "Static convergence tolerance must be a number between -1000000 and 1000000 "
                 "degrees, not \"abc\".",
                 [=] { return double(copy()->StatConvTol); }, 0.5},
                {"iterations 2.5", [&d] { return d.txtNumIter; }, "50", "2.5",
                 "Maximum number of iterations must be a whole number between 0 and 32767, not "
                 "\"2.5\".",
                 [=] { return double(copy()->StatMaxIter); }, 50},
                {"iterations -5", [&d] { return d.txtNumIter; }, "50", "-5",
                 "Maximum number of iterations must be a whole number between 0 and 32767, not "
                 "\"-5\".",
                 [=] { return double(copy()->StatMaxIter); }, 50},
            };
            const std::vector<Refusal> dynamics = {
                {"time step 0", [&d] { return d.txtTimeStep; }, "0.01", "0",
                 "Time step must lie above 0 and at most 1E+09 ns, not \"0\".",
                 [=] { return double(copy()->TimeStepNs); }, double(0.01f)},
                {"time step -1", [&d] { return d.txtTimeStep; }, "0.01", "-1",
                 "Time step must lie above 0 and at most 1E+09 ns, not \"-1\".",
                 [=] { return double(copy()->TimeStepNs); }, double(0.01f)},
            };
            CheckRefusals(app.host, dynamic ? dynamics : statics);
            if (!dynamic) {
              d.cmdOK->click();
              return;
            }
            // The maximum time: typed -1 refused, the design's 0 named by OK.
            const std::size_t from = app.host.messages.size();
            Enter(d.txtMaxTime, "-1");
            QCOMPARE(
                SaidSince(app.host, from),
                std::string("Maximum time must lie above 0 and at most 3.402E+38 ns, not \"-1\"."));
            QCOMPARE(d.txtMaxTime->text(), QString("0"));
            d.cmdOK->click();
            okSaid = SaidSince(app.host, from + 1);
            stayed = d.isVisible();
            Enter(d.txtMaxTime, "20");
            d.cmdOK->click();
          }));
      if (!dynamic) {
        QCOMPARE(qv::ProbDef.StatConvTol, 0.5f);
        QCOMPARE(qv::ProbDef.StatMaxIter, int16_t(50));
        continue;
      }
      QCOMPARE(okSaid,
               std::string("Maximum time must lie above 0 and at most 3.402E+38 ns, not \"0\"."));
      QVERIFY(stayed);
      QCOMPARE(qv::ProbDef.TimeStepNs, 0.01f);
      QCOMPARE(qv::ProbDef.MaxTimeNs, 20.0f);
    }
  }

  // The motion dialogs of a static and of a dynamic calculation, opened
  // from the group editor: steps that are negative or a fraction (taken,
  // though the message said "whole number"), a step duration of 0 or
  // below.  The leg keeps its value, which the box shows again.
  void motionDialogsKeepTheValuesBefore() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::gui::EditorWindows& e = app.w.editors();
    for (const bool dynamic : {false, true}) {
      qv::SetCalcMethod(dynamic ? qv::kCalcDynamic : qv::kCalcStatic);
      qv::FileHooks.ResetProbDef();
      e.problem->lstDeviceGroups->setCurrentRow(0);
      e.problem->SScmdEdit->click();
      QVERIFY(e.group->isVisible());
      QVERIFY(InModal<qv::gui::MotionLegWindow>(
          [&] { e.group->cmdMotionSpecs->click(); },
          [&](qv::gui::MotionLegWindow& d) {
            const auto steps = [&d] { return d.txtNumDispSteps; };
            const auto legSteps = [] { return double(qv::EditGroup.Legs[0].NumSteps); };
            const char* kSteps =
                "Number of displacement steps must be a whole number between 0 and 32767 ";
            const std::string zero = dynamic ? "(0 ends the group's motion at this leg)"
                                             : "(0 makes one step without a distance point)";
            const std::string minus = kSteps + zero + ", not \"-3\".",
                              half = kSteps + zero + ", not \"2.5\".";
            std::vector<Refusal> table = {
                {"steps -3", steps, "5", "-3", minus.c_str(), legSteps, 5},
                {"steps 2.5", steps, "5", "2.5", half.c_str(), legSteps, 5},
            };
            if (dynamic) {
              const auto duration = [&d] { return d.txtInterval; };
              const auto legTime = [] { return qv::EditGroup.Legs[0].StepTime; };
              table.push_back(
                  {"duration 0", duration, "2.5", "0",
                   "Motion step duration must lie above 0 and at most 1E+09 ns, not \"0\".",
                   legTime, 2.5});
              table.push_back(
                  {"duration -1", duration, "2.5", "-1",
                   "Motion step duration must lie above 0 and at most 1E+09 ns, not \"-1\".",
                   legTime, 2.5});
            }
            CheckRefusals(app.host, table);
          }));
      // The dialog's Cancel brought the legs back; the group is unchanged.
      e.group->CancelButton->click();
      QVERIFY(!e.group->isVisible());
    }
  }

  // The element editor on a length of 100.5: "0" and an empty box are
  // refused naming the text (the box showed "0.0" and the message named the
  // range only), and the box shows 100.5 again; a lone "-" in Magnetization
  // (which takes a negative value) and a pinning azimuth that is no number
  // say so too.  OK pressed with a
  // lone "-" in the box names it and waits (it did nothing, without a
  // word); the next OK stores the values before.
  void elementEditorKeepsTheValuesBefore() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    qv::gui::EditorWindows& e = app.w.editors();
    e.problem->lstDeviceGroups->setCurrentRow(0);
    e.problem->SScmdEdit->click();
    e.group->LayerBox->setCurrentRow(0);
    e.group->EditButton->click();
    qv::gui::ElementEditorWindow& layer = *e.element;
    QVERIFY(layer.isVisible());
    using B = qv::ElemBox;
    const auto box = [&layer](B b) { return [&layer, b]() -> QLineEdit* { return layer.box(b); }; };
    const auto form = [](B b) {
      return [b] { return double(qv::StrictReadingFloat(qv::ElemEdit.form[b]).value_or(-1)); };
    };
    const std::vector<Refusal> table = {
        {"length 0", box(B::Length), "100.5", "0",
         "Element length must lie above 0 and at most 1E+09 nm, not \"0\".", form(B::Length),
         100.5},
        {"length empty", box(B::Length), "100.5", "",
         "Element length must lie above 0 and at most 1E+09 nm, not an empty box.", form(B::Length),
         100.5},
        {"magnetization -", box(B::Magnetization), "-750.0", "-",
         "Magnetization must be a number between -1E+07 and 1E+07 kA/m, not \"-\".",
         form(B::Magnetization), -750},
        {"pinning azimuth", box(B::POrientation), "12.5", "1.2.3",
         "Pinning field azimuth must be a number between -1000000 and 1000000 degrees, not "
         "\"1.2.3\".",
         form(B::POrientation), 12.5},
    };
    CheckRefusals(app.host, table);
    const std::size_t from = app.host.messages.size();
    qv::test::Type(layer.box(B::Magnetization), "-");
    QTest::mouseClick(layer.OK, Qt::LeftButton);
    QCOMPARE(SaidSince(app.host, from),
             std::string("Magnetization must be a number between -1E+07 and 1E+07 kA/m, not \"-\"."));
    QVERIFY(layer.isVisible());
    QCOMPARE(layer.box(B::Magnetization)->text(), QString("-750.0"));
    QTRY_VERIFY(layer.box(B::Magnetization)->hasFocus());
    QTest::mouseClick(layer.OK, Qt::LeftButton);
    QVERIFY(!layer.isVisible());
    QCOMPARE(app.host.messages.size(), from + 1);
    const qv::ElemRec& stored = qv::EditGroup.Elements[0];
    QCOMPARE(stored.Length, 100.5f);
    QCOMPARE(stored.Ms, -750.0f);  // a negative magnetization is taken
    QCOMPARE(stored.PinAzim, 12.5f);
    e.group->CancelButton->click();
  }

  // The dynamic properties' damping: a number beyond the limits is limited
  // to them, as the dialog's words say, and now says so ("20000" was
  // limited to 12566.371 without a word, "1e40" refused); a text that is
  // no number is refused naming it, and the dialog stays open.  The
  // common current "1e40" and the motion steps "1e999" name their text.
  void groupEditorDialogsSayWhy() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::SetCalcMethod(qv::kCalcDynamic);
    qv::FileHooks.ResetProbDef();
    qv::gui::EditorWindows& e = app.w.editors();
    e.problem->lstDeviceGroups->setCurrentRow(0);
    e.problem->SScmdEdit->click();
    QVERIFY(e.group->isVisible());

    std::size_t from = app.host.messages.size();
    Enter(e.group->tbCommonCurrent, "1e40");
    QCOMPARE(SaidSince(app.host, from),
             std::string("Common current must lie between -1E+09 and 1E+09 mA, not \"1e40\"."));
    QCOMPARE(qv::EditGroup.CommonCurrent, 0.0f);
    qv::test::Type(e.group->tbCommonCurrent, "0");

    std::string stepsSaid;
    QVERIFY(InModal<qv::gui::MotionLegWindow>([&] { e.group->cmdMotionSpecs->click(); },
                                              [&](qv::gui::MotionLegWindow& d) {
                                                const std::size_t at = app.host.messages.size();
                                                qv::test::Type(d.txtNumDispSteps, "1e999");
                                                d.cmdOK->click();
                                                stepsSaid = SaidSince(app.host, at);
                                              }));
    QCOMPARE(
        stepsSaid,
        std::string("Number of displacement steps must be a whole number between 0 and 32767 (0 "
                    "ends the group's motion at this leg), not \"1e999\"."));
    QCOMPARE(qv::EditGroup.Legs[0].NumSteps, int16_t(0));

    e.group->LayerBox->setCurrentRow(0);
    e.group->EditButton->click();
    QVERIFY(e.element->isVisible());
    // A damping that is not a number or lies beyond the limits shown is
    // refused naming it and the range; the dialog stays open with the
    // damping held before in its box.
    const struct {
      const char* typed;
      const char* said;
      bool closes;
      float damping;  // GHz/Oe afterwards
      const char* shown;  // the box's text after OK
    } cases[] = {
        {"abc",
         "Damping constant must be a number between -12566.371 and 12566.371 GHz/(kA/m), not "
         "\"abc\".",
         false, 0, "0"},
        {"-12566.371", "", true, -1000, ""},
        {"20000",
         "Damping constant must lie between -12566.371 and 12566.371 GHz/(kA/m), not \"20000\".",
         false, -1000, "-12566.371"},
        {"1e999",
         "Damping constant must lie between -12566.371 and 12566.371 GHz/(kA/m), not \"1e999\".",
         false, -1000, "-12566.371"},
    };
    for (const auto& c : cases) {
      std::string said;
      bool stayed = false;
      QString shown;
      QVERIFY(InModal<qv::gui::DynPropWindow>([&] { e.element->SScmdDynamicProperties->click(); },
                                              [&](qv::gui::DynPropWindow& d) {
                                                const std::size_t at = app.host.messages.size();
                                                qv::test::Type(d.txtDampConst, c.typed);
                                                d.cmdOK->click();
                                                said = SaidSince(app.host, at);
                                                stayed = d.isVisible();
                                                shown = d.txtDampConst->text();
                                              }));
      QCOMPARE(said, std::string(c.said));
      QCOMPARE(stayed, !c.closes);
      QCOMPARE(qv::ElemEdit.damping, c.damping);
      if (!c.closes) QCOMPARE(shown, QString(c.shown));
    }
    e.element->OK->click();
    QCOMPARE(qv::EditGroup.Elements[0].Damping, -1000.0f);
    e.group->CancelButton->click();
  }
};

QTEST_MAIN(RefusedEntriesTest)
#include "refused_entries_test.moc"
