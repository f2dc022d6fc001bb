// The editors and dialogs on an 800 x 600 and a 1024 x 768 screen (two
// screens side by side), the main window maximised on one of them and the
// program's own host: every message box is Qt's, found by the test and
// answered with a click as a user does.
//
// - The group editor with a refused common current: Cancel and the close box
//   drop the edit (asking when the copy has changes), with no warning; only
//   OK insists.  They used to bring the warning back, and the editor could
//   not be left until the box was mended.
// - The scan settings' start and end boxes and the Scale Factors dialog
//   refuse an empty box, letters, a lone "." and a value past the range
//   (a scale of 0) naming the text and the range; the value before stays.
// - The element editor opens at its frames' top-left, wherever the last one
//   was left scrolled.
// - Deleting the group a scan sweeps clears the scan and says so; deleting
//   one before it keeps the scan on its element.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <string>

#include "app/design_commands.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/numeric_box.h"
#include "gui/platform/qt_host.h"
#include "gui/run/simulations_dialog.h"
#include "gui/view/device_window.h"
#include "gui/view/view_dialog_windows.h"
#include "main_window_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/param_setup.h"
#include "view/view_state.h"

namespace {

using qv::test::InModal;

// Waits for a state that the event loop brings about; long enough for a
// machine with every core busy.
constexpr int kWaitMs = 30000;

const QString kNines = "99999999999999999999999999999999999999999";

// Answers the message boxes shown while it lives: each box's text is
// recorded and the button the queue names (else its default button) is
// clicked with the mouse.  The poll runs in every event loop, the modal
// loops of the boxes and dialogs too.
class MessageBoxes : public QObject {
 public:
  MessageBoxes() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }
  QStringList texts;
  std::deque<QMessageBox::StandardButton> answers;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // As a window manager does, some window has the focus: the one that
      // had it before a box took it away (the platform may take it from
      // that window late, once the box has gone).
      QWidget* active = QApplication::activeWindow();
      if (active != nullptr) {
        if (active->isVisible() && qobject_cast<QMessageBox*>(active) == nullptr) under_ = active;
      } else if (under_ != nullptr) {
        QApplication::setActiveWindow(under_);
      }
      return;
    }
    if (!box->isVisible() || box == answered_) return;
    answered_ = box;
    // The window the box stands over: a modal dialog open under it, else
    // the window active before it.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != box && top->isVisible() && top->isModal() && !qobject_cast<QMessageBox*>(top))
        under_ = top;
    texts << box->text();
    // A box without the button asked for (a warning where a question was
    // expected) takes its default button, and the answer waits.
    QAbstractButton* button = box->defaultButton();
    if (!answers.empty() && box->button(answers.front()) != nullptr) {
      button = box->button(answers.front());
      answers.pop_front();
    }
    if (button == nullptr) button = box->buttons().value(0);
    QTest::mouseClick(button, Qt::LeftButton);
    // The window under the box has the focus again.
    if (under_ != nullptr) QApplication::setActiveWindow(under_);
  }
  QTimer timer_;
  QPointer<QMessageBox> answered_;
  QPointer<QWidget> under_;
};

// The main window maximised on the screen of the given width, with the
// program's own host and one group ("Group A", one element) accepted.
struct Program : qv::test::ShownMainWindow<qv::gui::QtHost> {
  explicit Program(int screenWidth) : ShownMainWindow(640, 480) {
    for (QScreen* s : QGuiApplication::screens())
      if (s->size().width() == screenWidth) screen = s;
    if (screen == nullptr) return;
    w.move(screen->availableGeometry().topLeft() + QPoint(10, 10));
    w.showMaximized();
    (void)QTest::qWaitForWindowExposed(&w);
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
  }
  qv::gui::EditorWindows& editors() { return w.editors(); }
  // Edit of group `row` in the problem window, by the mouse.
  bool EditGroup(int row = 0) {
    editors().problem->lstDeviceGroups->setCurrentRow(row);
    QTest::mouseClick(editors().problem->SScmdEdit, Qt::LeftButton);
    return QTest::qWaitFor([this] { return editors().group->subWindow()->isVisible(); }, kWaitMs);
  }
  QScreen* screen = nullptr;
  MessageBoxes boxes;
};

// Replaces the text of a box by the mouse and keys, as a user does.
void TypeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

// A click on the sub-window's close box: the pointer goes over the box
// first (the title bar tells its buttons by the pointer's movement).
void PressCloseBox(QMdiSubWindow* sub) {
  qv::test::Hover(sub, sub->rect().center());
  qv::test::Hover(sub, qv::test::CloseBox(sub).center());
  QTest::mouseClick(sub, Qt::LeftButton, {}, qv::test::CloseBox(sub).center());
}

void AddScreenRows(const std::function<void(const char*)>& rows) {
  for (const char* screen : {"800x600", "1024x768"}) rows(screen);
}

int WidthOf(const QString& screen) { return screen.section('x', 0, 0).toInt(); }


const char* kAttention = "All changes to group 'Group A' will be discarded! Do you want to continue ?";

}  // namespace

class DialogRefusalsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() {
    qv::ProbDef.Dirty = 0;
    qv::test::CleanEditorProgram();
  }

  // 99999999999999999999999999999999999999999 mA typed into Common Current:
  // left by Tab it is refused (the warning is dismissed), then Cancel or the
  // close box closes the editor and drops it; typed and not left, Cancel
  // closes at once.  A copy with changes asks first: No keeps the editor
  // (the text as typed), Yes closes it.
  void groupEditorCancelDropsARefusedCurrent_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<bool>("changed");
    AddScreenRows([](const char* s) {
      QTest::addRow("%s: Cancel after the warning", s) << s << false << true << false;
      QTest::addRow("%s: close box after the warning", s) << s << true << true << false;
      QTest::addRow("%s: Cancel straight from the box", s) << s << false << false << false;
      QTest::addRow("%s: close box straight from the box", s) << s << true << false << false;
      QTest::addRow("%s: Cancel, the copy changed", s) << s << false << true << true;
      QTest::addRow("%s: close box, the copy changed", s) << s << true << true << true;
    });
  }
  void groupEditorCancelDropsARefusedCurrent() {
    QFETCH(QString, screen);
    QFETCH(bool, closeBox);
    QFETCH(bool, tab);
    QFETCH(bool, changed);
    Program p(WidthOf(screen));
    QVERIFY(p.screen);
    QCOMPARE(p.w.screen(), p.screen);
    QVERIFY(p.EditGroup());
    qv::gui::GroupEditorWindow& film = *p.editors().group;
    QMdiSubWindow* sub = film.subWindow();
    if (changed) qv::EditGroup.Modified = -1;  // as after an element's store
    TypeInto(film.tbCommonCurrent, kNines);
    if (tab) {
      QTest::keyClick(film.tbCommonCurrent, Qt::Key_Tab);
      QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), 1, kWaitMs);
      QCOMPARE(p.boxes.texts[0],
               "Common current must lie between -1E+09 and 1E+09 mA, not \"" + kNines + "\".");
      QTRY_VERIFY_WITH_TIMEOUT(film.tbCommonCurrent->hasFocus(), kWaitMs);
    }
    QCOMPARE(film.tbCommonCurrent->text(), kNines);
    const qsizetype warned = p.boxes.texts.size();
    const auto press = [&] {
      if (closeBox) {
        PressCloseBox(sub);
      } else {
        QTest::mouseClick(film.CancelButton, Qt::LeftButton);
      }
    };
    if (changed) {
      // No keeps the editor open with what it holds.
      p.boxes.answers = {QMessageBox::No};
      press();
      QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), warned + 1, kWaitMs);
      QCOMPARE(p.boxes.texts.last(), QString(kAttention));
      QVERIFY(sub->isVisible());
      QCOMPARE(film.tbCommonCurrent->text(), kNines);
      p.boxes.answers = {QMessageBox::Yes};
    }
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!sub->isVisible(), kWaitMs);
    QVERIFY(!qv::GroupEdit.open);
    // Only the questions of a changed copy: the warning never came back.
    QCOMPARE(p.boxes.texts.size(), warned + (changed ? 2 : 0));
    if (changed) QCOMPARE(p.boxes.texts.last(), QString(kAttention));
    QCOMPARE(qv::ProbDef.Groups[0].CommonCurrent, 0.0f);
    // The problem window is usable again.
    QTRY_VERIFY_WITH_TIMEOUT(p.editors().problem->SScmdEdit->isEnabled(), kWaitMs);
  }

  // OK insists: it brings the warning back and keeps the editor open until
  // the box holds a current it takes, which it then stores.
  void groupEditorOkInsistsOnTheCurrent() {
    Program p(800);
    QVERIFY(p.EditGroup());
    qv::gui::GroupEditorWindow& film = *p.editors().group;
    TypeInto(film.tbCommonCurrent, kNines);
    QTest::keyClick(film.tbCommonCurrent, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(film.tbCommonCurrent->hasFocus(), kWaitMs);
    QTest::mouseClick(film.cmdOK, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(p.boxes.texts.size() >= 2, kWaitMs);
    for (const QString& said : p.boxes.texts)
      QCOMPARE(said, "Common current must lie between -1E+09 and 1E+09 mA, not \"" + kNines + "\".");
    QVERIFY(film.subWindow()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(film.tbCommonCurrent->hasFocus(), kWaitMs);
    TypeInto(film.tbCommonCurrent, "2");
    QTest::mouseClick(film.cmdOK, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!film.subWindow()->isVisible(), kWaitMs);
    QCOMPARE(qv::ProbDef.Groups[0].CommonCurrent, 2.0f);
  }

  // The element editor likewise: a Length left empty, or past its limit,
  // and Cancel or the close box pressed straight away close the editor
  // without a warning and store nothing (the press used to bring the
  // warning and be lost).
  void elementEditorCancelDropsARefusedBox_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("typed");
    AddScreenRows([](const char* s) {
      QTest::addRow("%s: Cancel, empty", s) << s << false << "";
      QTest::addRow("%s: close box, past the limit", s) << s << true << "2e9";
    });
  }
  void elementEditorCancelDropsARefusedBox() {
    QFETCH(QString, screen);
    QFETCH(bool, closeBox);
    QFETCH(QString, typed);
    Program p(WidthOf(screen));
    QVERIFY(p.EditGroup());
    qv::gui::GroupEditorWindow& film = *p.editors().group;
    qv::gui::ElementEditorWindow& layer = *p.editors().element;
    QMdiSubWindow* sub = layer.subWindow();
    film.LayerBox->setCurrentRow(0);
    QTest::mouseClick(film.EditButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sub->isVisible(), kWaitMs);
    TypeInto(layer.box(qv::ElemBox::Length), typed);
    if (closeBox) {
      PressCloseBox(sub);
    } else {
      QTest::mouseClick(layer.Cancel, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sub->isVisible(), kWaitMs);
    QVERIFY(p.boxes.texts.isEmpty());
    QCOMPARE(qv::EditGroup.Elements[0].Length, qv::ProbDef.Groups[0].Elements[0].Length);
    QTRY_VERIFY_WITH_TIMEOUT(film.cmdOK->isEnabled(), kWaitMs);
    QTest::mouseClick(film.CancelButton, Qt::LeftButton);
  }

  // The scan settings opened by Modify, a scan of the element's length
  // chosen: an empty End value, letters in Start value, 0 and a length past
  // its limit are refused naming the text and the range; the box shows the
  // value before, which OK then keeps.
  void scanSettingsRefuseNamingTheText_data() {
    QTest::addColumn<QString>("screen");
    AddScreenRows([](const char* s) { QTest::addRow("%s", s) << s; });
  }
  void scanSettingsRefuseNamingTheText() {
    QFETCH(QString, screen);
    Program p(WidthOf(screen));
    qv::Run.RunMethod = qv::kRunLoop;
    const struct {
      bool end;
      const char* typed;
      const char* said;
    } cases[] = {
        {true, "", "Element length must be a number above 0 and at most 1E+09 nm, not an empty box."},
        {false, "abc", "Element length must be a number above 0 and at most 1E+09 nm, not \"abc\"."},
        {false, "0", "Element length must lie above 0 and at most 1E+09 nm, not \"0\"."},
        {true, "2e9", "Element length must lie above 0 and at most 1E+09 nm, not \"2e9\"."},
    };
    QVERIFY(InModal<qv::gui::SimulationsDialog>(
        [&] { QTest::mouseClick(p.w.deviceWindow()->SSCmdModify, Qt::LeftButton); },
        [&](qv::gui::SimulationsDialog& d) {
          QTest::mouseClick(d.chkParamData, Qt::LeftButton);
          QTRY_VERIFY_WITH_TIMEOUT(d.lstPSParam->isEnabled(), kWaitMs);
          QListWidgetItem* length = d.lstPSParam->item(7);
          d.lstPSParam->scrollToItem(length);
          QTest::mouseClick(d.lstPSParam->viewport(), Qt::LeftButton, {},
                            d.lstPSParam->visualItemRect(length).center());
          QCOMPARE(QString::fromStdString(qv::Run.ParamName), QString("Length (element 0 )"));
          TypeInto(d.txtPSStartVal, "500");
          TypeInto(d.txtPSEndVal, "1500");
          QTest::keyClick(d.txtPSEndVal, Qt::Key_Tab);
          QCOMPARE(qv::Run.ParamStart, 500.0f);
          QCOMPARE(qv::Run.ParamEnd, 1500.0f);
          QVERIFY(p.boxes.texts.isEmpty());
          for (const auto& c : cases) {
            qv::gui::NumericBox* box = c.end ? d.txtPSEndVal : d.txtPSStartVal;
            const QString before = c.end ? "1500" : "500";
            const qsizetype said = p.boxes.texts.size();
            TypeInto(box, c.typed);
            QTest::keyClick(box, Qt::Key_Tab);
            QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), said + 1, kWaitMs);
            QCOMPARE(p.boxes.texts.last(), QString(c.said));
            QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kWaitMs);
            QCOMPARE(box->text(), before);
            QCOMPARE(qv::Run.ParamStart, 500.0f);
            QCOMPARE(qv::Run.ParamEnd, 1500.0f);
          }
          qv::test::SaveScreenshot(d, "scan_settings_refused_" + screen);
          QTest::mouseClick(d.cmdOK, Qt::LeftButton);
          QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), kWaitMs);
        }));
    QCOMPARE(qv::Run.ParamScanOn, int16_t{1});
    QCOMPARE(qv::Run.ParamStart, 500.0f);
    QCOMPARE(qv::Run.ParamEnd, 1500.0f);
  }

  // Scale Factors: a horizontal scale of 0, an empty box, a lone "." and a
  // vertical scale of 0 are refused naming the text and the range; the box
  // shows the value before, the dialog stays, the drawing and its caption
  // keep their scales.  2 and 1 are then applied.
  void scaleFactorsRefuseNamingTheText_data() {
    QTest::addColumn<QString>("screen");
    AddScreenRows([](const char* s) { QTest::addRow("%s", s) << s; });
  }
  void scaleFactorsRefuseNamingTheText() {
    QFETCH(QString, screen);
    Program p(WidthOf(screen));
    qv::gui::LayerDisplay* device = p.w.deviceWindow();
    QTRY_VERIFY_WITH_TIMEOUT(device->subWindow()->isVisible(), kWaitMs);
    QCOMPARE(device->txtScale->text(), QString("Scale (X:Z): 1:1"));
    const struct {
      int box;  // 0 horizontal, 1 vertical
      const char* typed;
      const char* said;
    } cases[] = {
        {0, "0", "Horizontal scale factor must lie above 0 and at most 1000000, not \"0\"."},
        {0, "", "Horizontal scale factor must be a number above 0 and at most 1000000, not an empty box."},
        {0, ".", "Horizontal scale factor must be a number above 0 and at most 1000000, not \".\"."},
        {1, "0", "Vertical scale factor must lie above 0 and at most 1000000, not \"0\"."},
    };
    QVERIFY(InModal<qv::gui::ScaleFactorsDialog>(
        [&] { QTest::mouseClick(device->Scale_Factor_Button, Qt::LeftButton); },
        [&](qv::gui::ScaleFactorsDialog& d) {
          QVERIFY(p.screen->availableGeometry().contains(d.frameGeometry()));
          for (const auto& c : cases) {
            qv::gui::NumericBox* box = c.box == 0 ? d.X_Scale : d.Z_Scale;
            const qsizetype said = p.boxes.texts.size();
            TypeInto(box, c.typed);
            QTest::mouseClick(d.ApplyButton, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), said + 1, kWaitMs);
            QCOMPARE(p.boxes.texts.last(), QString(c.said));
            QVERIFY(d.isVisible());
            QCOMPARE(box->text(), QString("1"));
            QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kWaitMs);
            QCOMPARE(qv::View.XScale, 1.0);
            QCOMPARE(qv::View.ZScale, 1.0);
          }
          TypeInto(d.X_Scale, "2");
          QTest::mouseClick(d.ApplyButton, Qt::LeftButton);
          QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), kWaitMs);
        }));
    QCOMPARE(qv::View.XScale, 2.0);
    QCOMPARE(device->txtScale->text(), QString("Scale (X:Z): 2:1"));
  }

  // The element editor left scrolled to its frames' bottom-right: the next
  // element's editor (a new one, or the first element edited) opens at the
  // top-left, its first labels in view.
  void elementEditorOpensAtTheTopLeft_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("edit");
    AddScreenRows([](const char* s) {
      QTest::addRow("%s: new element", s) << s << false;
      QTest::addRow("%s: element edited", s) << s << true;
    });
  }
  void elementEditorOpensAtTheTopLeft() {
    QFETCH(QString, screen);
    QFETCH(bool, edit);
    Program p(WidthOf(screen));
    QVERIFY(p.EditGroup());
    qv::gui::GroupEditorWindow& film = *p.editors().group;
    qv::gui::ElementEditorWindow& layer = *p.editors().element;
    QMdiSubWindow* sub = layer.subWindow();
    auto* scroll = layer.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QTest::mouseClick(film.AddButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sub->isVisible(), kWaitMs);
    // Scrolled as far as it goes, as by the scroll bars.
    QScrollBar* across = scroll->horizontalScrollBar();
    QScrollBar* down = scroll->verticalScrollBar();
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const bool scrolls = across->maximum() > 0 || down->maximum() > 0;
    if (screen == "800x600") QVERIFY(across->maximum() > 0 && down->maximum() > 0);
    qInfo("%s: the frames scroll by %d x %d", qPrintable(screen), across->maximum(),
          down->maximum());
    QTest::mouseClick(layer.Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!sub->isVisible(), kWaitMs);
    if (edit) {
      film.LayerBox->setCurrentRow(0);
      QTest::mouseClick(film.EditButton, Qt::LeftButton);
    } else {
      QTest::mouseClick(film.AddButton, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(sub->isVisible(), kWaitMs);
    QCOMPARE(across->value(), across->minimum());
    QCOMPARE(down->value(), down->minimum());
    // "Description:" and "Magnet Type:" read whole, where a click lands.
    for (const QString& caption : {QString("Description:"), QString("Magnet Type:")}) {
      QLabel* label = nullptr;
      for (QLabel* l : layer.findChildren<QLabel*>())
        if (l->text() == caption) label = l;
      QVERIFY2(label, qPrintable(caption));
      const QRect shown(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
      QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(caption));
      QVERIFY(qv::test::Reachable(p.w, label));
    }
    QVERIFY(scrolls || screen != "800x600");
    qv::test::SaveScreenshot(p.w, "element_editor_top_left_" + screen);
    QTest::mouseClick(layer.Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!sub->isVisible(), kWaitMs);
    QTest::mouseClick(film.CancelButton, Qt::LeftButton);
  }

  // Groups A and B, a scan of B's element: deleting B clears the scan, says
  // so, and the settings show "Generate parametric data" off; deleting A
  // keeps the scan on B's element, which the settings show.
  void deletedScanGroup_data() {
    QTest::addColumn<bool>("sweptDeleted");
    QTest::addRow("the swept group deleted") << true;
    QTest::addRow("the group before it deleted") << false;
  }
  void deletedScanGroup() {
    QFETCH(bool, sweptDeleted);
    Program p(800);
    qv::test::AddGroup("Group B");
    qv::FileHooks.ResetProbDef();
    qv::Run.RunMethod = qv::kRunLoop;
    qv::test::ScanElementProperty(1, 0, 7);  // group B's length
    qv::gui::ProbDefWindow& prob = *p.editors().problem;
    prob.lstDeviceGroups->setCurrentRow(sweptDeleted ? 1 : 0);
    p.boxes.answers = {QMessageBox::Yes};
    QTest::mouseClick(prob.SScmdDelete, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(qv::ProbDef.NumGroups, int16_t{1}, kWaitMs);
    if (sweptDeleted) {
      QTRY_COMPARE_WITH_TIMEOUT(p.boxes.texts.size(), 2, kWaitMs);
      QCOMPARE(p.boxes.texts[1],
               QString("The parametric scan swept \"Length (element 0 )\" of group 'Group B', "
                       "which is deleted: the scan is cleared (\"Generate parametric data\" is "
                       "off)."));
    }
    QCOMPARE(p.boxes.texts.size(), sweptDeleted ? 2 : 1);
    QVERIFY(InModal<qv::gui::SimulationsDialog>(
        [&] { QTest::mouseClick(p.w.deviceWindow()->SSCmdModify, Qt::LeftButton); },
        [&](qv::gui::SimulationsDialog& d) {
          QCOMPARE(d.chkParamData->isChecked(), !sweptDeleted);
          if (sweptDeleted) return;
          QCOMPARE(d.cboPSGroup->currentText(), QString("Group B"));
          QCOMPARE(d.lstPSParam->currentRow(), 7);
        }));
    QCOMPARE(qv::Run.ParamScanOn, int16_t(sweptDeleted ? 0 : 1));
    QCOMPARE(qv::Run.ParamGroup, int16_t{0});
  }
};

// Two screens side by side on the offscreen platform: 800 x 600 and
// 1024 x 768.  Another platform (xcb under Xvfb) is left as it is.
int main(int argc, char** argv) {
  QTemporaryDir screenDir;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    const QString path = screenDir.filePath("screens.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens": [)"
                 R"({"name": "Small", "x": 0, "y": 0, "width": 800, "height": 600,)"
                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
                 R"({"name": "Medium", "x": 800, "y": 0, "width": 1024, "height": 768,)"
                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      file.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }
  }
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  DialogRefusalsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialog_refusals_on_small_screens_test.moc"
