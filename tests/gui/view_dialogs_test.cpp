// The view-settings dialogs in the running program: ScaleFactors from the
// device window's scale button (its texts after a new design, Apply with
// new scales, a non-number refused, Cancel releasing the button) and
// frmPresent (a colour chosen in the colour dialog redraws the element in
// it once the values reach the element).  Screenshots of both dialogs.
// The Help buttons of ScaleFactors and of the field-data dialog show the
// notice frmWarning.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>

#include "screenshot.h"
#include "gui/platform/numeric_box.h"
#include "gui/platform/qt_host.h"
#include "gui/view/device_window.h"
#include "gui/view/field_data_window.h"
#include "device_window_fixture.h"
#include "gui/view/view_dialog_windows.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "view/device_drawing.h"
#include "view/view_state.h"

using qv::gui::LayerDisplay;

namespace {

// Exercises the scale-factor, presentation and help dialogs against the running device window.
// Each modal dialog is driven from a zero-delay timer queued before the click that opens it,
// because the click does not return until the dialog's own event loop ends. Fixture builds a
// one-element design with a blue outline and draws it, and Pixels counts exact-colour pixels so
// that a redraw shows as counts moving from one colour to another. ColourHost stands in for the
// colour dialog with a queue of answers and records the initial colour of each request.
// CleanProgram runs before and after every test, so run, program and view globals set by one test
// never reach the next.
constexpr int32_t kBlue = qv::Rgb(0, 0, 255);
constexpr int32_t kGreen = qv::Rgb(0, 200, 0);

// The program's Qt host with a scripted colour dialog.
class ColourHost final : public qv::gui::QtHost {
 public:
  std::deque<std::optional<int32_t>> colours;
  std::vector<int32_t> requests;
  // Each call pops the next scripted answer; an empty queue answers nullopt as a cancelled dialog
  // would, so with one colour queued a second request changes nothing.
  std::optional<int32_t> ChooseColor(int32_t initial) override {
    requests.push_back(initial);
    if (colours.empty()) return std::nullopt;
    auto c = colours.front();
    colours.pop_front();
    return c;
  }
};

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetViewState();
}

void OneElementDesign() {
  qv::GroupRec g;
  qv::ElemRec e;
  e.Name = "Free layer";
  e.AbsX = -1500, e.AbsZ = 500;
  e.Length = 3000, e.Width = 1000, e.Thickness = 1000;
  e.MagnetType = qv::kMagnetic;
  e.Ms = 800;
  e.Mx = 1;
  e.ArrowDensity = 2;
  e.OutlineColor = kBlue;
  e.ArrowColor = qv::Rgb(255, 0, 0);
  g.Elements = {e};
  g.NumElems = 1;
  qv::ProbDef.Groups = {g};
  qv::ProbDef.NumGroups = 1;
}

struct Fixture : qv::test::DeviceWindowFixture<ColourHost> {
  // The design exists before the window shows, and the layout and drawing are done directly, so a
  // test can count pixels as soon as the fixture is built.
  Fixture() {
    OneElementDesign();
    device->ShowWindow();
    QCoreApplication::processEvents();
    device->ApplyLayout();
    qv::DrawDevice();
  }
  // Only pixels exactly equal to the colour count, so the tests rely only on whether the count is
  // zero or above zero.
  int Pixels(int32_t colour) const {
    const QImage image = device->Layerpic->canvas().image();
    const QRgb want = qRgb(qv::RedOf(colour), qv::GreenOf(colour), qv::BlueOf(colour));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
    return n;
  }
};

// Runs check on the modal dialog of type T once it is shown.
template <class T>
void WhenShown(std::function<void(T*)> check) {
  // The timer fires inside the modal loop of the dialog opened by the caller's click, where
  // activeModalWidget is that dialog; a failing QVERIFY here leaves only the lambda, so the tests
  // also set a flag such as seen to catch a check that never ran.
  QTimer::singleShot(0, [check] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    QVERIFY(d);
    check(d);
  });
}

}  // namespace

class ViewDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }
  void cleanup() { CleanProgram(); }

  void scaleFactorsAfterANewDesignAndApply() {
    Fixture f;
    // A left edge set before opening; comparing it afterwards proves that Apply changes the X
    // scale but keeps the zoom, here -3000.
    qv::ViewWin.WinLeft = -3000;  // a zoom in force stays
    bool seen = false;
    WhenShown<qv::gui::ScaleFactorsDialog>([&](qv::gui::ScaleFactorsDialog* d) {
      seen = true;
      QCOMPARE(d->windowTitle(), QString("Scale Factors"));
      QCOMPARE(d->X_Scale->text(), QString("1"));
      QCOMPARE(d->Z_Scale->text(), QString("1"));
      QCOMPARE(d->Angle_Scale->text(), QString("45.0"));
      // The scale button keeps a border while its dialog is open and loses it once Apply or Cancel
      // closes the dialog.
      QVERIFY(f.device->Scale_Factor_Button->border());
      qv::test::SaveScreenshot(*d, "ScaleFactors");
      d->X_Scale->setText("2");
      QTest::mouseClick(d->ApplyButton, Qt::LeftButton);
    });
    QTest::mouseClick(f.device->Scale_Factor_Button, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(qv::View.XScale, 2.0);
    QCOMPARE(qv::ViewWin.WinLeft, -3000.0);
    QCOMPARE(f.device->txtScale->text(), QString("Scale (X:Z): 2:1"));
    // The scale caption is right-aligned to the picture: its right edge plus one lies within a
    // pixel of the picture's width.
    QVERIFY(std::abs(f.device->txtScale->geometry().right() + 1 - f.device->Layerpic->width()) <=
            1);
    QVERIFY(!f.device->Scale_Factor_Button->border());
    QCOMPARE(f.device->Layerpic->canvas().ScaleLeft(), -3000.0);
  }

  void scaleFactorsRefusesANonNumberAndCancelReleasesTheButton() {
    Fixture f;
    // The count is taken first so that the refusal's single beep is measured as a difference.
    const int beeps = f.host.beeps();
    bool stayed = false;
    QString said, shown;
    WhenShown<qv::gui::ScaleFactorsDialog>([&](qv::gui::ScaleFactorsDialog* d) {
      d->X_Scale->setText("3");
      d->Z_Scale->setText("1..2");
      // The refusal's message box, answered in its own loop.
      QTimer::singleShot(0, [&said] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        said = box->text();
        box->accept();
      });
      QTest::mouseClick(d->ApplyButton, Qt::LeftButton);
      // After the refusal the dialog stays open with focus on the bad field, which shows its
      // earlier value "1" again instead of "1..2".
      stayed = d->isVisible() && d->focusWidget() == d->Z_Scale;
      shown = d->Z_Scale->text();
      QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    });
    // Cancel after a refused Apply keeps XScale at 1 even though X_Scale was typed as 3.
    f.device->ScaleButtonClick();
    QVERIFY(stayed);
    QCOMPARE(said, QString("Vertical scale factor must be a number above 0 and at most 1000000, not "
                           "\"1..2\"."));
    QCOMPARE(shown, QString("1"));  // the value before
    QCOMPARE(f.host.beeps(), beeps + 1);
    QCOMPARE(qv::View.XScale, 1.0);
    QCOMPARE(f.device->txtScale->text(), QString("Scale (X:Z): 1:1"));
    QVERIFY(!f.device->Scale_Factor_Button->border());
  }

  void helpButtonsShowTheConstructionNotice() {
    ColourHost host;
    // Round 0 uses ScaleFactorsDialog and round 1 FieldDataWindow; each Help button is found by
    // its "&Help" text and must open the same frmWarning notice.
    for (int which = 0; which < 2; ++which) {
      QDialog* dialog = which == 0 ? static_cast<QDialog*>(new qv::gui::ScaleFactorsDialog)
                                   : static_cast<QDialog*>(new qv::gui::FieldDataWindow);
      QPushButton* help = nullptr;
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "&Help") help = b;
      QVERIFY(help);
      dialog->show();
      bool seen = false;
      QTimer::singleShot(0, [&] {
        QWidget* notice = QApplication::activeModalWidget();
        QVERIFY(notice);
        seen = notice->objectName() == "frmWarning";
        auto* label = notice->findChild<QLabel*>();
        QVERIFY(label && label->text() == "Option is still under construction!");
        qobject_cast<QDialog*>(notice)->accept();
      });
      QTest::mouseClick(help, Qt::LeftButton);
      QVERIFY(seen);
      delete dialog;
    }
  }

  void presentationColourRedrawsTheElement() {
    Fixture f;
    QVERIFY(f.Pixels(kBlue) > 0);
    QCOMPARE(f.Pixels(kGreen), 0);
    // A single queued colour: the first cmdColor click gets green, and the second finds the queue
    // empty and is treated as cancelled.
    f.host.colours = {kGreen};
    WhenShown<qv::gui::PresentWindow>([&](qv::gui::PresentWindow* d) {
      QCOMPARE(d->windowTitle(), QString("Presentation"));
      QVERIFY(d->optOA[0]->isChecked());
      QCOMPARE(d->picColor->palette().color(QPalette::Window), QColor(0, 0, 255));
      QCOMPARE(d->cboArrowDensity->count(), 10);
      QCOMPARE(d->cboArrowDensity->currentText(), QString("2"));
      qv::test::SaveScreenshot(*d, "frmPresent");
      QTest::mouseClick(d->cmdColor, Qt::LeftButton);
      QCOMPARE(d->picColor->palette().color(QPalette::Window), QColor(0, 200, 0));
      // The arrows keep their colour; a cancelled dialog changes nothing.
      QTest::mouseClick(d->optOA[1], Qt::LeftButton);
      QCOMPARE(d->picColor->palette().color(QPalette::Window), QColor(255, 0, 0));
      QTest::mouseClick(d->cmdColor, Qt::LeftButton);
      QCOMPARE(d->picColor->palette().color(QPalette::Window), QColor(255, 0, 0));
      d->cboArrowDensity->setCurrentIndex(9);
      // setCurrentIndex does not emit activated, which Qt emits only for user choices, so it is
      // emitted here to make the dialog take index 9, which reads as density 10.
      emit d->cboArrowDensity->activated(9);
      QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    });
    // ShowPresentDialog only returns the values; the element stays blue until they are copied into
    // it below and the device is drawn again.
    qv::ElemRec& el = qv::ProbDef.Groups[0].Elements[0];
    const qv::PresentationValues v =
        qv::gui::ShowPresentDialog({el.OutlineColor, el.ArrowColor, el.ArrowDensity}, f.device);
    QCOMPARE(f.host.requests, (std::vector<int32_t>{kBlue, qv::Rgb(255, 0, 0)}));
    QCOMPARE(v.OutlineColor, kGreen);
    QCOMPARE(v.ArrowColor, qv::Rgb(255, 0, 0));
    QCOMPARE(v.ArrowDensity, static_cast<int16_t>(10));
    // What the element editor does when it stores the element.
    el.OutlineColor = v.OutlineColor;
    el.ArrowColor = v.ArrowColor;
    el.ArrowDensity = v.ArrowDensity;
    qv::DrawDevice();
    QVERIFY(f.Pixels(kGreen) > 0);
    QCOMPARE(f.Pixels(kBlue), 0);
    qv::test::SaveScreenshot(*f.device, "LayerDisplay_presentation");
  }
};

QTEST_MAIN(ViewDialogsTest)
#include "view_dialogs_test.moc"
