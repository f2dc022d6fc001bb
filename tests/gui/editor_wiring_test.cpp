// The editors' dialogs opened from their editors in the running program:
// the group editor's motion legs, origin and data output, the element
// editor's dynamic properties and presentation, the problem window's
// shields, each edited, then OK and Cancel; and the device window's double
// click, which opens the group editor on the element's group.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>
#include <tuple>

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "editors_app.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/dyn_prop_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/motion_leg_window.h"
#include "gui/editors/problem_window.h"
#include "gui/editors/rel_origin_window.h"
#include "gui/editors/shields_window.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/qt_host.h"
#include "gui/view/device_window.h"
#include "gui/view/view_dialog_windows.h"
#include "loop_run_fixture.h"
#include "model/palette.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "screenshot.h"
#include "support/clean_program.h"
#include "view/device_drawing.h"
#include "view/picking.h"
#include "view/view_state.h"

using qv::gui::MainWindow;

using qv::test::ClickAndAnswer;
using qv::test::Type;

namespace {

// Message boxes answer from a queue (else their default button), input
// boxes from a queue, the colour chooser from a queue (empty: cancelled).
class WiringHost final : public qv::gui::QtHost {
 public:
  std::deque<qv::MsgResult> answers;
  std::deque<std::string> inputs;
  std::deque<int32_t> colours;
  int beeps = 0;

  void Beep() override { ++beeps; }
  qv::MsgResult MsgBox(std::string_view, std::string_view, qv::MsgIcon, qv::MsgButtons buttons,
                       int defaultButton) override {
    if (answers.empty()) return DefaultAnswer(buttons, defaultButton);
    const qv::MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view) override {
    if (inputs.empty()) return {};
    std::string s = inputs.front();
    inputs.pop_front();
    return s;
  }
  std::deque<std::string> openNames;  // the Open chooser's answers (empty: cancelled)
  std::optional<std::string> OpenFileName(const qv::FileRequest&) override {
    if (openNames.empty()) return std::nullopt;
    std::string s = openNames.front();
    openNames.pop_front();
    return s;
  }
  std::optional<int32_t> ChooseColor(int32_t) override {
    if (colours.empty()) return std::nullopt;
    const int32_t c = colours.front();
    colours.pop_front();
    return c;
  }
};

struct App : qv::test::EditorsApp<WiringHost> {
  // A new group "G" with the element editor open on its first element.
  void NewGroupAddingAnElement() {
    host.inputs.push_back("G");
    prob().SScmdNew->click();
    QVERIFY(film().subWindow()->isVisible());
    film().AddButton->click();
    QVERIFY(layer().subWindow()->isVisible());
  }
};

}  // namespace

class EditorWiringTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::CleanEditorProgram(); }
  void cleanup() { qv::test::CleanEditorProgram(); }

  void groupEditorOpensItsDialogs() {
    App app;
    app.NewGroupAddingAnElement();
    app.layer().OK->click();
    QVERIFY(app.film().isEnabled());

    // Motion legs: OK keeps the steps typed, Cancel restores them.
    QVERIFY(ClickAndAnswer(app.film().cmdMotionSpecs, "frmStaticMotion", [](QDialog* d) {
      auto* m = static_cast<qv::gui::MotionLegWindow*>(d);
      Type(m->txtNumDispSteps, "5");
      m->cmdOK->click();
    }));
    QCOMPARE(qv::EditGroup.Legs[0].NumSteps, int16_t(5));
    QVERIFY(ClickAndAnswer(app.film().cmdMotionSpecs, "frmStaticMotion", [](QDialog* d) {
      auto* m = static_cast<qv::gui::MotionLegWindow*>(d);
      Type(m->txtNumDispSteps, "7");
      m->cmdCancel->click();
    }));
    QCOMPARE(qv::EditGroup.Legs[0].NumSteps, int16_t(5));

    // Origin: OK writes the displacement, Cancel leaves it.
    QVERIFY(ClickAndAnswer(app.film().cmdCoordinate, "frmRelOrigin", [](QDialog* d) {
      auto* o = static_cast<qv::gui::RelOriginWindow*>(d);
      Type(o->txtX, "-25");
      o->cmdOK->click();
    }));
    QCOMPARE(qv::EditGroup.OriginX, -25.0f);
    QVERIFY(ClickAndAnswer(app.film().cmdCoordinate, "frmRelOrigin", [](QDialog* d) {
      auto* o = static_cast<qv::gui::RelOriginWindow*>(d);
      Type(o->txtX, "40");
      o->cmdCancel->click();
    }));
    QCOMPARE(qv::EditGroup.OriginX, -25.0f);

    // Data output: the group-output dialog, closed with Cancel.
    QVERIFY(ClickAndAnswer(app.film().cmdDataOutput, "frmGOut", [](QDialog* d) { d->reject(); }));
    QVERIFY(app.film().subWindow()->isVisible());
    app.film().cmdOK->click();
    QCOMPARE(qv::ProbDef.Groups[0].OriginX, -25.0f);
    QCOMPARE(qv::ProbDef.Groups[0].Legs[0].NumSteps, int16_t(5));
  }

  // A design read from a file keeps its view scales when the group editor
  // first opens on it; an origin edit of an existing group is its accepted
  // origin and survives Apply, Show Motion and Save + Open.
  void originEditAndStoredScalesSurvive() {
    App app;
    qv::test::AddLoopGroup(false);
    qv::FileHooks.ResetProbDef();
    qv::View.XScale = 2.5, qv::View.ZScale = 0.5, qv::View.ProjAngle = qv::Pi / 6;
    QTemporaryDir dir;
    const std::string path = dir.filePath("origin.zel").toStdString();
    auto saveAndOpen = [&] {
      qv::DesignPath = path;
      QVERIFY(qv::SaveFileProc());
      app.host.openNames.push_back(path);
      app.w.files().mnuopen_Click();
      QCOMPARE(qv::DesignPath, path);
    };
    saveAndOpen();
    auto scales = [] { return std::tuple(qv::View.XScale, qv::View.ZScale, qv::View.ProjAngle); };
    const auto stored = std::tuple(2.5, 0.5, qv::Pi / 6);
    QCOMPARE(scales(), stored);
    app.prob().lstDeviceGroups->setCurrentRow(0);
    app.prob().SScmdEdit->click();
    QVERIFY(app.film().subWindow()->isVisible());
    QCOMPARE(qv::GroupEdit.mode, int16_t(qv::kGroupEditEdit));
    QCOMPARE(scales(), stored);

    QVERIFY(ClickAndAnswer(app.film().cmdCoordinate, "frmRelOrigin", [](QDialog* d) {
      auto* o = static_cast<qv::gui::RelOriginWindow*>(d);
      Type(o->txtX, "-25");
      Type(o->txtZ, "7.5");
      o->cmdOK->click();
    }));
    app.film().cmdOK->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    auto origin = [] {
      const qv::GroupRec& g = qv::ProbDef.Groups[0];
      return std::tuple(g.OriginX, g.OriginZ, g.StartX, g.StartZ);
    };
    const auto moved = std::tuple(-25.0f, 7.5f, -25.0f, 7.5f);
    QCOMPARE(origin(), moved);
    app.w.deviceWindow()->ApplyButton->click();
    QCOMPARE(int(qv::RunState), 0);
    QCOMPARE(origin(), moved);
    app.w.deviceWindow()->SSCmdReset->click();  // Show Motion
    QCOMPARE(origin(), moved);
    saveAndOpen();
    QCOMPARE(origin(), moved);
    QCOMPARE(qv::ProbDef.Groups[0].Elements[0].AbsX, -25.0f);
  }

  void elementEditorOpensDynamicPropertiesAndPresentation() {
    App app;
    // Static method: the dynamic properties stay disabled.
    app.NewGroupAddingAnElement();
    QVERIFY(!app.layer().SScmdDynamicProperties->isEnabled());
    // It and the coupling buttons have captions, as the editor's other buttons have.
    QCOMPARE(app.layer().SScmdDynamicProperties->text(), QString("Edit..."));
    QCOMPARE(app.layer().SScmdXDefine->text(), QString("Define"));
    QCOMPARE(app.layer().SScmdGDefine->text(), QString("Define"));
    QCOMPARE(app.layer().SScmdXDelete->text(), QString("Delete"));
    QCOMPARE(app.layer().SScmdGDelete->text(), QString("Delete"));
    app.layer().Cancel->click();
    app.film().CancelButton->click();
    QVERIFY(!app.film().subWindow()->isVisible());

    const int dynamic = app.prob().cboCalcMethod->findText("Dynamic");
    app.prob().cboCalcMethod->setCurrentIndex(dynamic);
    emit app.prob().cboCalcMethod->activated(dynamic);
    QCOMPARE(qv::DynamicCalc, int16_t(-1));
    app.NewGroupAddingAnElement();
    QVERIFY(app.layer().SScmdDynamicProperties->isEnabled());

    // Dynamic properties in S.I.: 12.56637 GHz/(kA/m) is 1 GHz/Oe; Cancel keeps it.
    QVERIFY(ClickAndAnswer(app.layer().SScmdDynamicProperties, "frmDynProp", [](QDialog* d) {
      auto* p = static_cast<qv::gui::DynPropWindow*>(d);
      Type(p->txtDampConst, "12.56637");
      p->cboGyroRatio->setCurrentIndex(p->cboGyroRatio->findText("1"));
      p->cmdOK->click();
    }));
    QVERIFY(qAbs(qv::ElemEdit.damping - 1.0f) < 1e-6f);
    QCOMPARE(qv::ElemEdit.gyroRatio, 1.0f);
    QVERIFY(ClickAndAnswer(app.layer().SScmdDynamicProperties, "frmDynProp", [](QDialog* d) {
      auto* p = static_cast<qv::gui::DynPropWindow*>(d);
      Type(p->txtDampConst, "3");
      p->cmdCancel->click();
    }));
    QVERIFY(qAbs(qv::ElemEdit.damping - 1.0f) < 1e-6f);

    // Presentation: a colour chosen for the outline and a density; a
    // cancelled colour dialog for the arrows changes nothing.
    const int32_t green = qv::Rgb(0, 200, 0);
    const int32_t arrows = qv::ArrowColor;
    app.host.colours.push_back(green);
    QVERIFY(ClickAndAnswer(app.layer().cmdPresentation, "frmPresent", [](QDialog* d) {
      auto* p = static_cast<qv::gui::PresentWindow*>(d);
      p->cmdColor->click();
      p->optOA[1]->click();
      p->cmdColor->click();  // cancelled
      p->cboArrowDensity->setCurrentIndex(4);
      emit p->cboArrowDensity->activated(4);
      qv::test::SaveScreenshot(*p, "frmPresent_fromLayer");
      p->cmdClose->click();
    }));
    QCOMPARE(qv::OutlineColor, green);
    QCOMPARE(qv::ArrowColor, arrows);
    QCOMPARE(qv::ArrowDensity, int16_t(5));

    // Stored with the element, and the device drawn in the chosen colour.
    app.layer().OK->click();
    app.film().cmdOK->click();
    const qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
    QVERIFY(qAbs(e.Damping - 1.0f) < 1e-6f);
    QCOMPARE(e.GyroRatio, 1.0f);
    QCOMPARE(e.OutlineColor, green);
    QCOMPARE(e.ArrowDensity, int16_t(5));
    qv::DrawDevice();
    QCoreApplication::processEvents();
    const QImage image = app.w.deviceWindow()->Layerpic->canvas().image();
    const QRgb want = qRgb(0, 200, 0);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
      for (int x = 0; x < image.width() && !found; ++x) found = image.pixel(x, y) == want;
    QVERIFY(found);
    qv::test::SaveScreenshot(*app.w.deviceWindow()->subWindow(), "LayerDisplay_presentation");
  }

  void problemWindowOpensTheShieldsAndShowsTheNotices() {
    App app;
    QVERIFY(!app.prob().txtTopShieldSelect->isVisibleTo(&app.prob()));
    QVERIFY(ClickAndAnswer(app.prob().SScmdEditShields, "frmShieldsEditor", [](QDialog* d) {
      auto* s = static_cast<qv::gui::ShieldsWindow*>(d);
      s->cbIncludeTop->click();
      Type(s->tbTopShieldDist, "5");
      s->btnOK->click();
    }));
    QVERIFY(app.prob().txtTopShieldSelect->isVisibleTo(&app.prob()));
    QVERIFY(!app.prob().txtBottomShieldSelect->isVisibleTo(&app.prob()));
    QCOMPARE(qv::TopShieldDist, std::optional<double>(5.0));
    // Cancel after including the bottom shield: no notice, nothing stored.
    QVERIFY(ClickAndAnswer(app.prob().SScmdEditShields, "frmShieldsEditor", [](QDialog* d) {
      auto* s = static_cast<qv::gui::ShieldsWindow*>(d);
      s->cbIncludeBottom->click();
      s->btnCancel->click();
    }));
    QVERIFY(app.prob().txtTopShieldSelect->isVisibleTo(&app.prob()));
    QVERIFY(!app.prob().txtBottomShieldSelect->isVisibleTo(&app.prob()));
    QCOMPARE(qv::BottomShieldOn, int16_t(0));
  }

  void doubleClickOnThePictureOpensTheGroupEditorOnThatElement() {
    App app;
    app.NewGroupAddingAnElement();
    app.layer().OK->click();
    app.film().AddButton->click();
    Type(app.layer().box(qv::ElemBox::x), "200");
    app.layer().OK->click();
    app.film().cmdOK->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    QCOMPARE(qv::ProbDef.Groups[0].NumElems, int16_t(2));
    QVERIFY(qv::ViewToEditors.ElementEditorOpen && !qv::ViewToEditors.ElementEditorOpen());

    qv::gui::LayerDisplay* device = app.w.deviceWindow();
    qv::DrawDevice();
    QCoreApplication::processEvents();
    const qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[1];
    qv::gui::ImageCanvas& c = device->Layerpic->canvas();
    const QPoint p(static_cast<int>(c.ToDeviceX((e.CornerX[0] + e.CornerX[1]) / 2)),
                   static_cast<int>(c.ToDeviceY((e.CornerY[0] + e.CornerY[6]) / 2)));
    QTest::mouseClick(device->Layerpic, Qt::LeftButton, {}, p);
    QTest::mouseDClick(device->Layerpic, Qt::LeftButton, {}, p);
    QTest::mouseRelease(device->Layerpic, Qt::LeftButton, {}, p);
    QVERIFY(app.film().subWindow()->isVisible());
    QCOMPARE(qv::GroupEdit.mode, int16_t(qv::kGroupEditEdit));
    QCOMPARE(qv::GroupEdit.target, int16_t(0));
    QCOMPARE(app.film().LayerBox->currentRow(), 1);
    qv::test::SaveScreenshot(*app.film().subWindow(), "Film_fromDoubleClick");

    // The element editor open: the hook says so and the double click only beeps.
    app.film().EditButton->click();
    QVERIFY(app.layer().subWindow()->isVisible());
    QVERIFY(qv::ViewToEditors.ElementEditorOpen());
    app.layer().Cancel->click();
    app.film().CancelButton->click();
    QVERIFY(!app.film().subWindow()->isVisible());
    // The problem window's answer for a group it cannot edit is -1.
    QCOMPARE(app.prob().EditGroupAt(5, 0), -1);
    QVERIFY(!app.film().subWindow()->isVisible());
  }
};

QTEST_MAIN(EditorWiringTest)
#include "editor_wiring_test.moc"
