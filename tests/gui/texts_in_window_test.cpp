// Texts that read right, through the real main window on a 1600 x 1000
// screen: the simulation dialog's first switch to Rotation (its field box
// and both range captions whole), the C.G.S. magnitude read-out agreeing
// with the dialog's box, the group editor's Cancel right after opening a
// stored design (no question), and an Ms scan's surface labels.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/numeric_box.h"
#include "gui/results/surface_form.h"
#include "gui/run/simulations_dialog.h"
#include "gui/view/device_window.h"
#include "maximised_main_window.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "spin_valve_fixture.h"

using qv::gui::SimulationsDialog;

namespace {

using App = qv::test::MaximisedMainWindow;

// Modify, with `inside` run on the dialog once it shows; then OK.
void InSettingsDialog(App& app, const std::function<void(SimulationsDialog&)>& inside) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<SimulationsDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    shown = true;
    // The active window, so that the focus moves in it.
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    inside(*d);
    d->cmdOK->click();
  });
  QTest::mouseClick(app.device()->SSCmdModify, Qt::LeftButton);
  QVERIFY(shown);
}

void ChooseUnits(App& app, int index) {
  QRadioButton* o = app.w.editors().problem->optMagUnits[index];
  QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));  // its indicator
  QCOMPARE(int(qv::CGSUnits), index);
}

}  // namespace

class TextsInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetProgram(); }
  void cleanup() { qv::test::ResetProgram(); }

  // In C.G.S., the first switch to Rotation shows "Field (Oe):" over the
  // 0 a run takes, and both range frames' captions whole.
  void firstRotationShowsItsFieldAndCaptions() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    ChooseUnits(app, 1);
    InSettingsDialog(app, [](SimulationsDialog& d) {
      d.cboRunMethod->setCurrentIndex(qv::kRunRotation);
      QVERIFY(d.lblField->isVisible());
      QCOMPARE(d.lblField->text(), QString("Field (Oe):"));
      QVERIFY(d.lblField->width() >= d.lblField->sizeHint().width());
      QCOMPARE(d.txtMaxField->text(), QString("0"));
      for (QGroupBox* f : {d.fraPolarRange, d.fraAzimRange}) {
        QVERIFY2(f->width() >= f->minimumSizeHint().width(), qPrintable(f->title()));
        QVERIFY(d.fraFieldData->rect().contains(f->geometry()));
      }
      QVERIFY(!d.fraPolarRange->geometry().intersects(d.fraAzimRange->geometry()));
      QVERIFY(d.fraFieldData->geometry().right() < d.cboRunMethod->x());
      qv::test::SaveScreenshot(d, "frmSimulations_rotation_cgs");
    });
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunRotation));
  }

  // A Single of 80 kA/m, then C.G.S.: the magnitude read-out and the
  // dialog's field box show the same number of oersted.
  void cgsReadoutAgreesWithTheFieldBox() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    InSettingsDialog(app, [](SimulationsDialog& d) {
      d.cboRunMethod->setCurrentIndex(qv::kRunSingle);
      qv::test::Type(d.txtMaxField, "80");
      QTest::keyClick(d.txtMaxField, Qt::Key_Tab);  // leaves the box
    });
    QCOMPARE(app.device()->DispMag->text(), QString("80.0"));
    ChooseUnits(app, 1);
    const QString readout = app.device()->DispMag->text();
    QCOMPARE(readout, QString("1005.3097"));
    InSettingsDialog(app, [&](SimulationsDialog& d) {
      const std::optional<float> box = qv::StrictReadingFloat(d.txtMaxField->text().toStdString());
      QVERIFY(box);
      QCOMPARE(QString::fromStdString(qv::FormatPicture(*box, "#####0.0###")), readout);
    });
  }

  // small_v10.zel holds its group's modified mark: Edit, then Cancel right
  // away, closes the group editor without a question.
  void groupCancelRightAfterOpeningAsksNothing() {
    App app;
    app.host.openNames.push_back(std::string(QV_FIXTURES_DIR) + "/design/small_v10.zel");
    app.w.action("mnuopen")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(qv::ProbDef.NumGroups >= 1);
    QCOMPARE(qv::ProbDef.Groups[0].Modified, int16_t{-1});  // as the file holds it
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    problem->lstDeviceGroups->setCurrentRow(0);
    QTest::mouseClick(problem->SScmdEdit, Qt::LeftButton);
    qv::gui::GroupEditorWindow* editor = app.w.editors().group;
    QVERIFY(editor->isVisible());
    const size_t asked = app.host.messages.size();
    QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(app.host.messages.size(), asked);
    QVERIFY(!editor->isVisible());
  }

  // A two-scan Ms sweep: the surface's scan axis reads "Ms(kA/m)", its
  // value axis "M(kA/M)", told apart.
  void msScanSurfaceTellsItsAxesApart() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file, 0.05f);
    qv::test::ScanFirstElementMs(600, 1000, 2);
    app.device()->ApplyButton->click();
    QCoreApplication::processEvents();
    const QList<qv::gui::SurfaceForm*> forms = app.area()->findChildren<qv::gui::SurfaceForm*>();
    QVERIFY(!forms.isEmpty());
    for (qv::gui::SurfaceForm* f : forms) {
      const qv::SurfaceWindowData* data = qv::FindSurfaceWindow(f->handle());
      QVERIFY(data);
      QCOMPARE(QString::fromStdString(data->yLabel), QString("Ms(kA/m)"));
      QVERIFY(data->yLabel != data->zLabel);
    }
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(TextsInWindowTest)
#include "texts_in_window_test.moc"
