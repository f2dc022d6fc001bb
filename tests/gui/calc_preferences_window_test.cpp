// The calculation preferences dialog offscreen: the boxes of a static and
// of a dynamic design, typed iteration counts, the ignore check boxes with
// Cancel and with OK, a group without elements, and the main window's menu
// command opening it.  A screenshot is saved under the window's class name.
#include "gui/run/calc_preferences_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "gui/app/main_window.h"
#include "gui/platform/buttons_3d.h"
#include "gui/platform/qt_host.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "screenshot.h"
#include "view/view_state.h"

using namespace qv;
using namespace qv::gui;

namespace {

// The Qt host with beeps counted and message boxes answered with OK.
class DialogHost final : public QtHost {
 public:
  int beeps = 0;
  int messages = 0;
  void Beep() override { ++beeps; }
  MsgResult MsgBox(std::string_view, std::string_view, MsgIcon, MsgButtons, int) override {
    ++messages;
    return MsgResult::Ok;
  }
};

void AddGroup(const char* title, int elements) {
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

// Groups "Pinned layer" (one element), "Spin valve" (three) and "Empty".
void CleanProgram() {
  ResetRunSettings();
  ResetProgramState();
  ResetViewState();
  InitDesignOnLoad();
  AddGroup("Pinned layer", 1);
  AddGroup("Spin valve", 3);
  AddGroup("Empty", 0);
  ProbDef.Groups[1].Elements[0].Name = "Pinned CoFe";
  ProbDef.Groups[1].Elements[1].Name = "Cu spacer";
  ProbDef.Groups[1].Elements[2].Name = "Free NiFe";
  ProbDef.Dirty = 0;
}

ElemRec& El(int g, int e) {
  return ProbDef.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
}

void Show(QDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Replaces a box's text as the user would, then leaves it with Tab.
void TypeAndLeave(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
  QApplication::processEvents();  // a refused box takes its focus back
}

// Chooses list entry index with the keyboard.
void Choose(QComboBox* list, int index) {
  list->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->currentIndex(), index);
}

void ClickBox(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

}  // namespace

class CalcPreferencesWindowTest : public QObject {
  Q_OBJECT
  DialogHost host_;
  Host* previous_ = nullptr;

 private slots:
  void initTestCase() { previous_ = SetHost(&host_); }
  void cleanupTestCase() { SetHost(previous_); }
  void init() {
    CleanProgram();
    host_.beeps = 0;
    host_.messages = 0;
  }

  void staticDesignAndTypedIterationCounts() {
    SetCalcMethod(kCalcStatic);
    ProbDef.TimeStepNs = 0.5f;
    CalcPreferencesWindow w;
    Show(w);
    QCOMPARE(w.windowTitle(), QString("Calculation Preferences"));
    QCOMPARE(w.txtTimeStep->text(), QString("0"));
    QCOMPARE(w.txtMaxTime->text(), QString("0"));
    QCOMPARE(w.txtConvTol->text(), QString("1"));
    QCOMPARE(w.txtNumIter->text(), QString("100"));
    QVERIFY(w.optDefault[0]->isChecked());
    QVERIFY(!w.txtTimeStep->isEnabled() && !w.txtMaxTime->isEnabled());
    QVERIFY(!w.txtNumIter->isEnabled());
    QVERIFY(w.txtConvTol->isEnabled());
    QTest::mouseClick(w.optDefault[1], Qt::LeftButton);
    QVERIFY(!w.txtTimeStep->isEnabled() && !w.txtMaxTime->isEnabled());
    QVERIFY(w.txtNumIter->isEnabled());
    TypeAndLeave(w.txtNumIter, "12");
    QCOMPARE(ProbDefCopy.StatMaxIter, int16_t(12));
    // A fraction is no count: said, and the count before is shown again.
    TypeAndLeave(w.txtNumIter, "13.5");
    QCOMPARE(host_.messages, 1);
    QCOMPARE(ProbDefCopy.StatMaxIter, int16_t(12));
    QCOMPARE(w.txtNumIter->text(), QString("12"));
    QTRY_VERIFY(w.txtNumIter->hasFocus());
    // A tolerance past the single range: the limit's message, and the
    // tolerance before stays, shown again.
    const float tolerance = ProbDefCopy.StatConvTol;
    TypeAndLeave(w.txtConvTol, "1e999");
    QCOMPARE(host_.messages, 2);
    QCOMPARE(ProbDefCopy.StatConvTol, tolerance);
    QCOMPARE(w.txtConvTol->text(), QString("1"));
    QTRY_VERIFY(w.txtConvTol->hasFocus());
    host_.beeps = 0;
    // Typed and not left: OK checks it, holds with the value before shown,
    // and the next OK goes through.
    w.txtNumIter->setText("40000");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(host_.beeps, 1);
    QCOMPARE(host_.messages, 3);
    QCOMPARE(w.txtNumIter->text(), QString("12"));
    QVERIFY(w.txtNumIter->hasFocus());
    QCOMPARE(ProbDef.StatMaxIter, int16_t(100));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(ProbDef.StatMaxIter, int16_t(12));
    QCOMPARE(ProbDef.IterMethod, int16_t(1));
    QCOMPARE(ProbDef.TimeStepNs, 0.5f);
    QCOMPARE(ProbDef.Dirty, int16_t(-1));
  }

  void ignoreFlagCancelThenOk() {
    SetCalcMethod(kCalcDynamic);
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = 0.25f;
    ProbDef.MaxTimeNs = 50;
    for (int pass = 0; pass < 2; ++pass) {
      CalcPreferencesWindow w;
      Show(w);
      QVERIFY(w.txtTimeStep->isEnabled() && w.txtMaxTime->isEnabled());
      QVERIFY(!w.txtNumIter->isEnabled());
      QCOMPARE(w.txtTimeStep->text(), QString("0.25"));
      QCOMPARE(w.cboGroup->count(), 3);
      QCOMPARE(w.cboGroup->itemText(1), QString("Spin valve"));
      Choose(w.cboGroup, 1);
      QCOMPARE(w.cboElem->count(), 3);
      QCOMPARE(w.cboElem->currentIndex(), 0);
      Choose(w.cboElem, 2);
      QCOMPARE(w.cboElem->currentText().trimmed(), QString("Free NiFe"));
      QVERIFY(w.SSchkHz->isEnabled() && !w.SSchkHz->isChecked());
      ClickBox(w.SSchkHz);
      QVERIFY(w.SSchkHz->isChecked());
      QCOMPARE(ProbDefCopy.Groups[1].Elements[2].CondZ, int16_t(1));
      if (pass == 0) {
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(El(1, 2).CondZ, int16_t(0));
        QCOMPARE(ProbDef.Dirty, int16_t(0));
      } else {
        qv::test::SaveScreenshot(w);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(El(1, 2).CondZ, int16_t(1));
        QCOMPARE(El(1, 2).CondX, int16_t(0));
        QCOMPARE(ProbDef.Dirty, int16_t(-1));
      }
    }
    // Reopened, the element shows its flag.
    CalcPreferencesWindow w;
    Show(w);
    Choose(w.cboGroup, 1);
    Choose(w.cboElem, 2);
    QVERIFY(w.SSchkHz->isChecked() && !w.SSchkHx->isChecked());
  }

  void emptyGroupDisablesTheChecks() {
    El(0, 0).CondX = 1;
    CalcPreferencesWindow w;
    Show(w);
    QVERIFY(w.SSchkHx->isChecked() && w.SSchkHx->isEnabled());
    Choose(w.cboGroup, 2);
    QCOMPARE(w.cboElem->count(), 0);
    for (QCheckBox* c : {static_cast<QCheckBox*>(w.SSchkHx), static_cast<QCheckBox*>(w.SSchkHy),
                         static_cast<QCheckBox*>(w.SSchkHz)}) {
      QVERIFY(!c->isEnabled());
      QVERIFY(!c->isChecked());
    }
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(ProbDef.Dirty, int16_t(0));
    QCOMPARE(El(0, 0).CondX, int16_t(1));
  }

  // The menu command opens the dialog at the top of the screen.
  void menuCommandOpensTheDialog() {
    MainWindow main;  // its load makes a new design
    AddGroup("One", 1);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      QCOMPARE(d->objectName(), QString("frmCalcPreferences"));
      QCOMPARE(d->y(), QGuiApplication::primaryScreen()->availableGeometry().top());
      opened = true;
      d->reject();
    });
    main.mnuCalcPreferences_Click();
    QVERIFY(opened);
    QCOMPARE(host_.messages, 0);
  }
};

QTEST_MAIN(CalcPreferencesWindowTest)
#include "calc_preferences_window_test.moc"
