// The device definition editors through their windows: a spin valve built
// from an empty design (problem window, group editor, element editor three
// times, a GMR coupling, OK, Accept), drawn, saved as the golden design
// file, reopened to the same design; the problem window's close, F7 and the
// method label; the element editor's box rules on real widgets.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "editors_app.h"
#include "editors_fixture.h"
#include "engine/sim_time.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/pick_dialog.h"
#include "gui/editors/problem_window.h"
#include "gui/view/device_window.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"
#include "support/file_bytes.h"
#include "support/recording_canvas.h"
#include "view/view_state.h"

using qv::ElemBox;
using qv::gui::MainWindow;

using qv::test::Type;

namespace {

void Choose(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text);
  QVERIFY(i >= 0);
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

// Answers the next pick dialog with entry `index` and OK.
void PickNext(int index) {
  QTimer::singleShot(0, [index] {
    auto* d = qobject_cast<qv::gui::PickPartnerDialog*>(QApplication::activeModalWidget());
    QVERIFY(d);
    qv::test::SaveScreenshot(*d, d->objectName());
    d->combo->setCurrentIndex(index);
    d->cmdOK_Click();
  });
}

using App = qv::test::EditorsApp<>;

// A new group "G" with the element editor open on its first element, the
// main window active so that the focus moves between the boxes as a
// user's does; false when the window did not become active.
bool EditFirstElementOfNewGroup(App& app) {
  app.host.inputs.push_back("G");
  app.prob().SScmdNew->click();
  app.film().AddButton->click();
  app.w.activateWindow();
  return QTest::qWaitForWindowActive(&app.w);
}

}  // namespace

class EditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() { qv::test::CleanEditorProgram(); }

  void spinValveThroughTheWindows() {
    App app;
    QVERIFY(app.w.problemWindow()->isVisible());
    QCOMPARE(app.w.problemWindow()->windowTitle(), QString("Problem Definition..."));
    QCOMPARE(app.w.deviceWindow()->lblCalc->text(), QString("[Static Calculation]"));
    Type(app.prob().txtDesc, "Spin valve");
    QCOMPARE(qv::ProbDef.Desc.Trimmed(), std::string("Spin valve"));

    // New group: the name, then the group editor with OK disabled.
    app.host.inputs.push_back("Valve");
    app.prob().SScmdNew->click();
    QVERIFY(app.film().subWindow()->isVisible());
    QVERIFY(!app.film().cmdOK->isEnabled());
    QVERIFY(!app.prob().SScmdAccept->isEnabled());
    QVERIFY(!app.prob().fraMagUnits->isEnabled());
    QVERIFY(app.prob().SScmdEditShields->isEnabled());
    QCOMPARE(app.film().tbTitle->text(), QString("Valve"));

    // Element 1: the pinned layer.
    app.film().AddButton->click();
    QVERIFY(app.layer().subWindow()->isVisible());
    QVERIFY(!app.film().isEnabled());
    QCOMPARE(app.layer().LayerName->text(), QString("Unnamed 1"));
    Type(app.layer().LayerName, "Pinned layer");
    Type(app.layer().box(ElemBox::Thickness), "5");
    Type(app.layer().box(ElemBox::PMagnitude), "10");
    Type(app.layer().box(ElemBox::txtMagAzim), "180");
    Type(app.layer().box(ElemBox::txtMagPolar), "90");
    qv::test::SaveScreenshot(*app.layer().subWindow(), "Layer_pinned");
    app.layer().OK->click();
    QVERIFY(!app.layer().subWindow()->isVisible());
    QVERIFY(app.film().isEnabled());
    QVERIFY(app.film().cmdOK->isEnabled());
    QCOMPARE(app.film().LayerBox->count(), 1);

    // Element 2: the copper spacer.
    app.film().AddButton->click();
    Type(app.layer().LayerName, "Spacer");
    Choose(app.layer().MaterialTypes, "Copper");
    QCOMPARE(app.layer().box(ElemBox::Magnetization)->text(), QString("0.0"));
    QCOMPARE(app.layer().box(ElemBox::Resistivity)->text(), QString("21.0"));
    QCOMPARE(app.layer().cboMagnetType->currentText(), QString("Nonmagnetic"));
    QVERIFY(!app.layer().MagneticGroup->isEnabled());
    QVERIFY(!app.layer().SpinScattering->isChecked());
    Type(app.layer().box(ElemBox::Thickness), "3");
    app.layer().OK->click();

    // Element 3: the free layer, GMR coupled to the pinned layer.
    app.film().AddButton->click();
    Type(app.layer().LayerName, "Free layer");
    Type(app.layer().box(ElemBox::Thickness), "5");
    Type(app.layer().box(ElemBox::txtMagPolar), "90");
    PickNext(0);
    app.layer().SScmdGDefine->click();
    QCOMPARE(app.layer().cboGCouplingElement->count(), 1);
    QCOMPARE(app.layer().box(ElemBox::GMRUpper)->text(), QString("100"));
    QVERIFY(app.layer().box(ElemBox::GMRUpper)->isEnabled());
    qv::test::SaveScreenshot(*app.layer().subWindow(), "Layer_free");
    app.layer().OK->click();
    QCOMPARE(app.film().LayerBox->count(), 3);
    qv::test::SaveScreenshot(*app.film().subWindow(), "Film");

    // OK stores the group and accepts the problem: the device is drawn.
    app.film().cmdOK->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    QVERIFY(app.prob().SScmdAccept->isEnabled());
    QCOMPARE(app.prob().lstDeviceGroups->count(), 1);
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    const qv::GroupRec& g = qv::ProbDef.Groups[0];
    QCOMPARE(g.NumElems, int16_t(3));
    QCOMPARE(g.Elements[0].Thickness, 5.0f);
    QVERIFY(qAbs(g.Elements[0].PinField - 125.6637f) < 1e-3f);
    QCOMPARE(g.Elements[0].Mx, -1.0f);
    QCOMPARE(g.Elements[1].MagnetType, int16_t(qv::kNonmagnetic));
    QCOMPARE(g.Elements[2].NumGC, int16_t(1));
    QCOMPARE(g.Elements[2].GCouplings[1].PartnerElem, int16_t(0));
    QCOMPARE(g.Elements[2].GCouplings[1].PartnerGroup, int16_t(0));
    QCOMPARE(g.Elements[2].AbsZ, 8.0f);  // stacked on 5 + 3 nm
    QVERIFY(app.w.deviceWindow()->subWindow()->isVisible());
    QCOMPARE(app.w.deviceWindow()->CurrentView->text(), QString("Z-X Front View"));
    QCOMPARE(app.w.deviceWindow()->subWindow()->windowTitle(),
             QString("Spin valve"));
    QVERIFY(app.w.action("mnuSave")->isEnabled());
    app.prob().SScmdAccept->click();
    qv::test::SaveScreenshot(*app.w.problemWindow(), "frmProbDef");
    qv::test::SaveScreenshot(app.w, "frmProbDef_main");

    // Save writes the golden design file; it reopens to the same design.
    QTemporaryDir dir;
    const std::string path = dir.filePath("spin_valve.zel").toStdString();
    app.host.saveNames.push_back(path);
    app.w.action("mnuSaveAs")->trigger();
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    const std::string saved = qv::test::ReadFileBytes(path);
    const std::string golden =
        qv::test::ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/design/spin_valve_editors.zel");
    QVERIFY(!saved.empty());
    if (saved != golden && !qEnvironmentVariable("QV_SCREENSHOT_DIR").isEmpty()) {
      // The file written, for a look beside the fixture.
      QFile out(qEnvironmentVariable("QV_SCREENSHOT_DIR") + "/spin_valve_editors.actual.zel");
      if (out.open(QIODevice::WriteOnly))
        out.write(saved.data(), static_cast<qint64>(saved.size()));
    }
    QVERIFY(saved == golden);
    app.w.action("mnunew")->trigger();
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(0));
    QCOMPARE(app.prob().lstDeviceGroups->count(), 0);
    app.host.openNames.push_back(path);
    app.w.action("mnuopen")->trigger();
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QCOMPARE(app.prob().lstDeviceGroups->item(0)->text(), QString("Valve"));
    QCOMPARE(app.prob().txtDesc->text().trimmed(), QString("Spin valve"));
    const std::string again = dir.filePath("again.zel").toStdString();
    app.host.saveNames.push_back(again);
    app.w.action("mnuSaveAs")->trigger();
    QCOMPARE(qv::test::ReadFileBytes(again), saved);
  }

  void closeHidesAndF7ShowsTheContents() {
    App app;
    app.host.inputs.push_back("G");
    app.prob().SScmdNew->click();
    app.film().AddButton->click();
    app.layer().OK->click();
    app.film().cmdOK->click();
    app.prob().SScmdClose->click();
    QVERIFY(!app.w.problemWindow()->isVisible());
    app.w.action("mnuDispProbWin")->trigger();
    QVERIFY(app.w.problemWindow()->isVisible());
    QCOMPARE(app.prob().lstDeviceGroups->count(), 1);
    app.w.problemWindow()->close();  // the close box hides it too
    QVERIFY(!app.w.problemWindow()->isVisible());
    app.w.action("mnuDispProbWin")->trigger();
    QVERIFY(app.w.problemWindow()->isVisible());
    QCOMPARE(app.prob().lstDeviceGroups->count(), 1);
    QCOMPARE(app.prob().lstDeviceGroups->item(0)->text(), QString("G"));
    // The device window's double click edits the element's group with the
    // element selected; Cancel of an unchanged copy asks nothing.
    app.prob().EditGroupAt(0, 0);
    QVERIFY(app.film().subWindow()->isVisible());
    QCOMPARE(app.film().LayerBox->currentRow(), 0);
    app.film().CancelButton->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    // The method switch: label, time and the design's method.
    qv::SimTime = 2;
    Choose(app.prob().cboCalcMethod, "Dynamic");
    QCOMPARE(app.w.deviceWindow()->lblCalc->text(),
             QString("[Dynamic Calculation]: Total time (0.01 ns) = 0"));
    QCOMPARE(qv::DynamicCalc, int16_t(-1));
    QCOMPARE(qv::SimTime, 0.0f);
    // The unit switch: the device window's field scale and labels follow.
    app.w.deviceWindow()->FieldScale->setText("8");
    app.prob().optMagUnits[1]->click();
    QCOMPARE(qv::CGSUnits, int16_t(1));
    QCOMPARE(qv::HToOe, 1.0f);
    QCOMPARE(app.w.deviceWindow()->FieldScale->text().left(6), QString("100.53"));
    QVERIFY(!app.w.deviceWindow()->lblMagnitude->isHidden());
    QVERIFY(app.w.deviceWindow()->lblMagnitude2->isHidden());
    app.prob().optMagUnits[0]->click();
    QCOMPARE(qv::HToOe, qv::OePerKAm);
    QVERIFY(qAbs(app.w.deviceWindow()->FieldScale->text().toDouble() - 8) < 1e-9);
    QCOMPARE(qv::ProbDef.Dirty, int16_t(-1));  // from the group stored above, not from the switch
    // The run lock keeps the unit frame and the method list disabled.
    app.prob().LockProblemWindow(true);
    QVERIFY(!app.prob().fraMagUnits->isEnabled());
    QVERIFY(!app.prob().cboCalcMethod->isEnabled());
    app.prob().LockProblemWindow(false);
    QVERIFY(app.prob().fraMagUnits->isEnabled());
  }

  // Add, Add, delete the first, Add: two elements named "Unnamed 2".  The
  // second, picked in the GMR and the exchange pick dialogs by the keyboard
  // (Down, then Enter), is the partner, not the first of that name.
  void pickOfTheSecondOfTwoLikeNamedElements() {
    App app;
    app.host.inputs.push_back("G");
    app.prob().SScmdNew->click();
    for (int i = 0; i < 2; ++i) {
      app.film().AddButton->click();
      app.layer().OK->click();
    }
    app.film().LayerBox->setCurrentRow(0);
    app.host.answers.push_back(qv::MsgResult::Yes);
    app.film().DeleteButton->click();
    app.film().AddButton->click();
    app.layer().OK->click();
    QCOMPARE(app.film().LayerBox->count(), 2);
    QCOMPARE(app.film().LayerBox->item(0)->text().trimmed(), QString("Unnamed 2"));
    QCOMPARE(app.film().LayerBox->item(1)->text().trimmed(), QString("Unnamed 2"));
    app.film().LayerBox->setCurrentRow(0);
    app.film().EditButton->click();
    auto pickSecond = [] {
      QTimer::singleShot(0, [] {
        auto* d = qobject_cast<qv::gui::PickPartnerDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::mouseClick(d->combo->lineEdit(), Qt::LeftButton);
        QTest::keyClick(d->combo, Qt::Key_Down);
        QCOMPARE(d->combo->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      });
    };
    pickSecond();
    app.layer().SScmdGDefine->click();
    pickSecond();
    app.layer().SScmdXDefine->click();
    app.layer().OK->click();
    const qv::ElemRec& e = qv::EditGroup.Elements[0];
    QCOMPARE(e.NumGC, int16_t(1));
    QCOMPARE(e.GCouplings[1].PartnerElem, int16_t(1));
    QCOMPARE(e.NumXC, int16_t(1));
    QCOMPARE(e.XCouplings[1].PartnerElem, int16_t(1));
  }

  void elementBoxRulesOnTheWidgets() {
    App app;
    QVERIFY(EditFirstElementOfNewGroup(app));
    qv::gui::NumericBox* x = app.layer().box(ElemBox::x);
    qv::gui::NumericBox* length = app.layer().box(ElemBox::Length);
    Type(length, "a-1");
    QCOMPARE(length->text(), QString("1"));
    // A pasted "-5" is refused whole by the unsigned length box (a beep);
    // the signed x box takes it; the material is picked from the list only.
    const int beeps = app.host.beeps();
    QApplication::clipboard()->setText("-5");
    length->selectAll();
    QTest::keyClick(length, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(length->text(), QString("1"));
    QCOMPARE(app.host.beeps(), beeps + 1);
    Type(x, "");
    QTest::keyClick(x, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(x->text(), QString("-5"));
    QVERIFY(app.layer().MaterialTypes->lineEdit()->isReadOnly());
    QApplication::clipboard()->setText("Nickel");
    app.layer().MaterialTypes->lineEdit()->setFocus();
    QTest::keyClick(app.layer().MaterialTypes->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(app.layer().MaterialTypes->currentText(), QString("Permalloy"));
    length->setFocus();
    Type(x, "-");
    const std::size_t said = app.host.messages.size();
    app.layer().box(ElemBox::y)->setFocus();
    QTRY_VERIFY(x->hasFocus());  // a lone "-" is said, and the focus goes back
    QCOMPARE(app.host.messages.size(), said + 1);
    QCOMPARE(x->text(), QString("-5.0"));  // the value before
    // OK first commits the focused box; the lone "-" is refused there and
    // OK waits.
    Type(x, "-");
    app.layer().OK->click();
    QVERIFY(app.layer().subWindow()->isVisible());
    QCOMPARE(app.host.messages.size(), said + 2);
    QCOMPARE(qv::EditGroup.NumElems, int16_t(0));
    Type(x, "-7");
    app.layer().OK->click();
    QCOMPARE(qv::EditGroup.NumElems, int16_t(1));
    QCOMPARE(qv::EditGroup.Elements[0].RelX, -7.0f);
    // The close box of the element editor clears its mode like Cancel.
    app.film().AddButton->click();
    app.layer().subWindow()->close();
    QVERIFY(!app.layer().subWindow()->isVisible());
    QCOMPARE(qv::AddingElement, int16_t(0));
    QCOMPARE(qv::ElementEditorOpen, int16_t(0));
    QVERIFY(app.film().isEnabled());
    // Enter commits the box being typed in before OK stores: a coupling
    // field typed and entered at once is not lost.
    app.film().LayerBox->setCurrentRow(0);
    app.film().EditButton->click();
    PickNext(0);
    app.layer().SScmdXDefine->click();
    qv::gui::NumericBox* field = app.layer().box(ElemBox::UpperField);
    QVERIFY(field->isEnabled());
    Type(field, "1");
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!app.layer().subWindow()->isVisible());
    QCOMPARE(qv::EditGroup.Elements[0].NumXC, int16_t(1));
    QCOMPARE(qv::EditGroup.Elements[0].XCouplings[1].Field, 12.56637f);
    // The run's unlock does not free the unit frame while the group editor is open.
    app.prob().LockProblemWindow(true);
    app.prob().LockProblemWindow(false);
    QVERIFY(!app.prob().fraMagUnits->isEnabled());
    // Cancel of a changed group asks; the default answer No keeps it open.
    app.film().CancelButton->click();
    QVERIFY(app.film().subWindow()->isVisible());
    QCOMPARE(app.host.messages.back().title, std::string("Attention!"));
    // New refuses to replace the design while the editor refuses to close.
    qv::ProbDef.Desc = "kept";
    app.w.action("mnunew")->trigger();
    QCOMPARE(qv::ProbDef.Desc.Trimmed(), std::string("kept"));
    QVERIFY(app.film().subWindow()->isVisible());
  }

  // A length past its limit, typed and left by Tab: the message naming it,
  // a beep and the focus back, the box showing the length before.
  void elementBoxRefusesAValuePastItsLimit() {
    App app;
    QVERIFY(EditFirstElementOfNewGroup(app));
    qv::gui::NumericBox* length = app.layer().box(ElemBox::Length);
    length->setFocus();
    Type(length, "2000000000");
    const int beeps = app.host.beeps();
    QTest::keyClick(length, Qt::Key_Tab);
    QTRY_VERIFY(length->hasFocus());
    QCOMPARE(app.host.messages.size(), size_t(1));
    QCOMPARE(
        app.host.messages[0].text,
        std::string("Element length must lie above 0 and at most 1E+09 nm, not \"2000000000\"."));
    QCOMPARE(app.host.beeps(), beeps + 1);
    QCOMPARE(length->text(), QString("1000.0"));  // the length before
    Type(length, "1000000000");
    app.layer().OK->click();
    QCOMPARE(qv::EditGroup.NumElems, int16_t(1));
    QCOMPARE(qv::EditGroup.Elements[0].Length, 1e9f);
  }
};

QTEST_MAIN(EditorsTest)
#include "editors_test.moc"
