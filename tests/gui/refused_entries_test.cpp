// Refused entries through the program's windows: every text a box does not
// take is said in a message that names the value and its range, and the
// value held before stays (the simulation dialog and the field scale show
// it again; the other boxes keep the text typed and the focus).
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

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
#include "app/design_commands.h"
#include "model/program_state.h"
#include "model/run_settings.h"

using qv::gui::MainWindow;

namespace {

// Types text into box and leaves it by Tab.
void Enter(QLineEdit* box, const char* text) {
  qv::test::Type(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// Runs `action` on the modal dialog of class T that `open` opens; the
// dialog is rejected afterwards if it is still open.
template <class T>
bool InModal(const std::function<void()>& open, const std::function<void(T&)>& action) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    seen = true;
    QApplication::setActiveWindow(d);
    action(*d);
    if (d->isVisible()) d->reject();
  });
  open();
  return seen;
}

// The last message box: its text, or "" when none was shown since `from`.
std::string SaidSince(const qv::test::ScriptedQtHost& host, std::size_t from) {
  return host.messages.size() > from ? host.messages.back().text : std::string();
}

}  // namespace

class RefusedEntriesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() { qv::test::CleanEditorProgram(); }

  // The simulation dialog opened by Modify: Max Field 80, then "abc", then
  // 32768 points: each refusal says so, the box shows the value before,
  // and OK runs a Loop to 80 of 10 points (it ran a Loop to 0).
  void simulationDialogKeepsMaxFieldAndPoints() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    qv::Run.RunMethod = qv::kRunLoop;
    std::string maxFieldSaid, pointsSaid;
    QString maxFieldShown, pointsShown;
    QVERIFY(InModal<qv::gui::SimulationsDialog>([&] { app.w.deviceWindow()->SSCmdModify->click(); },
                                                [&](qv::gui::SimulationsDialog& d) {
                                                  Enter(d.txtMaxField, "80");
                                                  std::size_t said = app.host.messages.size();
                                                  Enter(d.txtMaxField, "abc");
                                                  maxFieldSaid = SaidSince(app.host, said);
                                                  maxFieldShown = d.txtMaxField->text();
                                                  said = app.host.messages.size();
                                                  Enter(d.txtNoDataPoints, "32768");
                                                  pointsSaid = SaidSince(app.host, said);
                                                  pointsShown = d.txtNoDataPoints->text();
                                                  d.cmdOK->click();
                                                }));
    QCOMPARE(maxFieldSaid, std::string("Maximum field must be a number between -7.957E+07 and 7.957E+07 kA/m."));
    QCOMPARE(maxFieldShown, QString("80"));
    QCOMPARE(pointsSaid, std::string("Number of points must be a whole number of at most 32767."));
    QCOMPARE(pointsShown, QString("10"));
    QCOMPARE(qv::Run.LoopHMax, 80.0);
    QCOMPARE(qv::Run.SweepPoints, 10.0);
  }

  // The field scale 100.5309, then "0": refused with its range, and the
  // scale stays 100.5309 (it became 1).
  void fieldScaleKeepsItsValue() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    QLineEdit* box = app.w.deviceWindow()->FieldScale;
    Enter(box, "100.5309");
    QTRY_COMPARE(qv::FieldView.FieldScale, 100.5309);  // applied once the focus change is over
    const std::size_t said = app.host.messages.size();
    Enter(box, "0");
    QTRY_COMPARE(SaidSince(app.host, said), std::string("Field scale must lie between 1 and 7.957E+07 kA/m."));
    QCOMPARE(box->text(), QString("100.5309"));
    QCOMPARE(qv::FieldView.FieldScale, 100.5309);
  }

  // The calculation preferences' tolerance "abc": a message, the focus
  // back, and OK keeps the dialog open with the tolerance unchanged.
  void calcPreferencesSayWhy() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    std::string said;
    bool stayed = false;
    QVERIFY(InModal<qv::gui::CalcPreferencesWindow>(
        [&] { app.w.action("mnuCalcPreferences")->trigger(); },
        [&](qv::gui::CalcPreferencesWindow& d) {
          const std::size_t from = app.host.messages.size();
          Enter(d.txtConvTol, "abc");
          said = SaidSince(app.host, from);
          d.cmdOK->click();
          stayed = d.isVisible();
        }));
    QCOMPARE(said, std::string("Static convergence tolerance must be a number between -1000000 and 1000000 degrees."));
    QVERIFY(stayed);
    QCOMPARE(qv::ProbDef.StatConvTol, 1.0f);
  }

  // In the group editor: the common current "1e40" is refused as past its
  // limit (it was taken silently); the motion dialog's steps "1e999" say
  // their range (OK did nothing); the element's dynamic properties "abc"
  // and "1e40" say theirs (OK did nothing), and the damping stays.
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
    QCOMPARE(SaidSince(app.host, from), std::string("Common current must lie between -1E+09 and 1E+09 mA."));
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
    QCOMPARE(stepsSaid, std::string("Number of displacement steps must be a whole number between -32768 and 32767."));
    QCOMPARE(qv::EditGroup.Legs[0].NumSteps, int16_t(0));

    e.group->LayerBox->setCurrentRow(0);
    e.group->EditButton->click();
    QVERIFY(e.element->isVisible());
    for (const char* typed : {"abc", "1e40"}) {
      std::string said;
      bool stayed = false;
      QVERIFY(InModal<qv::gui::DynPropWindow>([&] { e.element->SScmdDynamicProperties->click(); },
                                             [&](qv::gui::DynPropWindow& d) {
                                               const std::size_t at = app.host.messages.size();
                                               qv::test::Type(d.txtDampConst, typed);
                                               d.cmdOK->click();
                                               said = SaidSince(app.host, at);
                                               stayed = d.isVisible();
                                             }));
      QCOMPARE(said, std::string("Damping constant must be a number between -12566.371 and 12566.371 "
                                 "GHz/(kA/m) (values beyond are limited to these)."));
      QVERIFY2(stayed, typed);
    }
    e.element->OK->click();
    QCOMPARE(qv::EditGroup.Elements[0].Damping, 0.0f);
    e.group->CancelButton->click();
  }
};

QTEST_MAIN(RefusedEntriesTest)
#include "refused_entries_test.moc"
