#include "gui/editors/editor_windows.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include "editors/dyn_prop_dialog.h"
#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "editors/problem_window.h"
#include "editors/shields_editor.h"
#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/app/window_links.h"
#include "gui/editors/dyn_prop_window.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/motion_leg_window.h"
#include "gui/editors/problem_window.h"
#include "gui/editors/rel_origin_window.h"
#include "gui/editors/shields_window.h"
#include "gui/view/device_window.h"
#include "gui/view/view_dialog_windows.h"
#include "gui/platform/window_fit.h"
#include "gui/platform/window_roles.h"
#include "gui/results/window_placing.h"
#include "model/model_events.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/result_tables.h"
#include "ui/canvas.h"
#include "view/device_drawing.h"
#include "view/picking.h"
#include "view/view_dialogs.h"
#include "view/view_state.h"

namespace qv::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A box text multiplied by f: its leading number (0 when none), written
// back as the shortest text of its single-precision value.
QString Scaled(const QString& text, double f) {
  return Q(NumberText(static_cast<float>(LenientReading(text.toStdString()) * f)));
}

}  // namespace

EditorWindows::EditorWindows(MainWindow& main) : main_(main) {
  QMdiArea* area = main.mdiArea();
  problem = new ProbDefWindow;
  problem->Attach(area);
  group = new GroupEditorWindow;
  group->Attach(area);
  element = new ElementEditorWindow;
  element->Attach(area);

  problem->SetOnGroupEditorOpened([this] { group->ShowSession(); });
  group->SetOnShowElementEditor([this] {
    group->setEnabled(false);
    element->OpenSession();
  });
  group->SetOnMotionSpecs([this] { ShowMotionSpecsDialog(group); });
  group->SetOnCoordinate([this] {
    if (ShowRelOriginDialog(group)) group->Refresh();
  });
  group->SetOnDataOutput([] { Links().ShowGroupOutput(); });
  // The element editor's dialogs work on its working values; the element
  // receives them when the editor stores it.
  element->SetOnDynamicProperties([this] {
    DynamicProps values{ElemEdit.damping, ElemEdit.gyroRatio};
    if (!ShowDynPropDialog(element, values)) return;
    ElemEdit.damping = values.Damping;
    ElemEdit.gyroRatio = values.GyroRatio;
  });
  element->SetOnPresentation([this] {
    const PresentationValues v =
        ShowPresentDialog(PresentationValues{OutlineColor, ArrowColor, ArrowDensity}, element);
    OutlineColor = v.OutlineColor;
    ArrowColor = v.ArrowColor;
    ArrowDensity = v.ArrowDensity;
  });
  problem->SetOnEditShields([this] {
    ShowShieldsEditorDialog(problem);
    problem->txtTopShieldSelect->setVisible(TopShieldNoticeShown());
    problem->txtBottomShieldSelect->setVisible(BottomShieldNoticeShown());
  });
  // An editor closed goes back to the window that opened it, which comes
  // into view (the editor may have stood past the area's edge, scrolled
  // to).
  element->SetOnClosed([this] {
    group->setEnabled(true);
    group->Refresh();
    if (!GroupEdit.open) return;
    group->LayerBox->setFocus();
    if (group->subWindow()) ScrollIntoView(*group->subWindow());
  });
  group->SetOnClosed([this] {
    if (problem->subWindow()) ScrollIntoView(*problem->subWindow());
  });
  BindCore();
}

// The hooks bound in BindCore are cleared by hooks_.
EditorWindows::~EditorWindows() = default;

void EditorWindows::BindCore() {
  MainWindow* main = &main_;
  LayerDisplay* device = main_.deviceWindow();
  hooks_.Bind(EditorHooks.ClearDevicePicture, [device] {
    // A device window not loaded has no drawing to clear (and is not loaded for it).
    if (!device->loaded()) return;
    if (Canvas* pic = LayerpicCanvas()) pic->Cls();
  });
  hooks_.Bind(EditorHooks.DeviceWindowVisible,
              [device] { return device->subWindow() && device->subWindow()->isVisible(); });
  const ProbDefWindow* problemWindow = problem;
  // A device window fitted into a smaller area keeps off the problem
  // window's buttons where the area holds it so.
  device->SetKeepClear([problemWindow] { return ProblemButtonsInArea(*problemWindow); });
  // The group and element editors open clear of the device window's
  // controls and the problem window's buttons where the area holds them so.
  const LayerDisplay* shownDevice = device;
  for (EditorWindow* editor : {static_cast<EditorWindow*>(group), static_cast<EditorWindow*>(element)})
    editor->SetKeepClear([shownDevice, problemWindow] {
      std::vector<AreaRect> out = DeviceControlsInArea(*shownDevice);
      for (const AreaRect& r : ProblemButtonsInArea(*problemWindow)) out.push_back(r);
      return out;
    });
  hooks_.Bind(EditorHooks.ShowDeviceWindow, [device, problemWindow](bool placeFirst) {
    device->ShowWindow();
    QMdiSubWindow* sub = device->subWindow();
    if (!sub) return;
    if (placeFirst) {
      // Left 0, top a third of the screen height, three quarters of the
      // width by two thirds of the height (bounded by the MDI area).
      QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize()
                                                   : QSize(1280, 1024);
      if (sub->mdiArea())
        screen = screen.boundedTo(sub->mdiArea()->size().expandedTo(QSize(640, 480)));
      // A window closed while maximised comes back in its normal state at
      // this place (else it kept filling the area without its title bar).
      if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
      // There, unless that covers the problem window's buttons (Accept, the
      // units, the method): then beside them, smaller where the area is,
      // or past the area's edge.
      const QRect wanted(0, screen.height() / 3, screen.width() * 3 / 4, screen.height() * 2 / 3);
      sub->setGeometry(PlaceShownWindow(*sub, wanted, ProblemButtonsInArea(*problemWindow)));
    }
    BringToFront(sub);
    sub->setFocus();
    // Accept asks for the device window: the area scrolls to it (after
    // Tile it may stand below the area's foot), once more when the scroll
    // bars its place brings have come.
    ScrollIntoView(*sub);
    QTimer::singleShot(0, sub, [sub] { ScrollIntoView(*sub); });
  });
  hooks_.Bind(EditorHooks.SelectFrontViewButton, [device] {
    for (size_t i = 0; i < device->viewButtons.size(); ++i)
      device->viewButtons[i]->SetBorder(i == 0);
    device->CurrentView->setText(Q(ViewCaption(kViewFront)));
    device->CurrentView->adjustSize();
  });
  hooks_.Bind(EditorHooks.SetDeviceCaption, [device](const std::string& caption) {
    if (device->subWindow()) device->subWindow()->setWindowTitle(Q(caption));
  });
  hooks_.Bind(EditorHooks.SetScaleCaption, [device](const std::string& caption) {
    device->txtScale->setText(Q(caption));
    device->txtScale->adjustSize();
  });
  hooks_.Bind(EditorHooks.SetCalcLabel, [device](const std::string& text) {
    device->lblCalc->setText(Q(text));
    device->lblCalc->adjustSize();
  });
  hooks_.Bind(EditorHooks.DrawAndZoomOut, [device] {
    // Laid out before drawing: the zoom out sets the view window that later
    // redraws and prints keep using.
    device->ApplyLayout();
    qv::DrawDevice();
    device->ZoomOutClick();
  });
  hooks_.Bind(EditorHooks.ShowMagnitudeLabels,
              [device](int16_t) { device->ShowMagnitudeCaption(); });
  hooks_.Bind(EditorHooks.RescaleFieldDisplays, [device](double f) {
    device->FieldScale->setText(Scaled(device->FieldScale->text(), f));
    device->DispMag->setText(
        Q(FormatPicture(static_cast<float>(Run.FieldMag), "#####0.0###")));
  });
  hooks_.Bind(EditorHooks.EnableReplayButtons, [main] {
    main->SScmdFowardPlay->setEnabled(FwdEnabled != 0);
    main->SScmdBackPlay->setEnabled(BackEnabled != 0);
    main->SScmdCancel->setEnabled(true);
  });
  hooks_.Bind(EditorHooks.SyncShowMenus, [main] { main->SyncShowMenus(); });
  hooks_.Bind(EditorHooks.RefreshProblemWindow, [this] { Refresh(); });
  hooks_.Bind(ModelHooks.RefillGroupList,
              [this](const std::vector<std::string>&) { problem->Refresh(); });

  // The device window's double click opens the group editor on the picked
  // group and selects the element in it.
  hooks_.Bind(ViewToEditors.ElementEditorOpen, [] { return ElementEditorOpen != 0; });
  hooks_.Bind(ViewToEditors.EditGroup, [this](int16_t g) { return problem->EditGroupAt(g, -1); });
  hooks_.Bind(ViewToEditors.SelectElement, [this](int16_t e) {
    SelectLayer(e);
    group->Refresh();
  });

  // What New and Open do to the editors' windows.
  hooks_.Bind(FileHooks.ShowProbDefWindow, [this] { problem->ShowWindow(); });
  hooks_.Bind(FileHooks.ResetProbDef, [this] {
    problem->EnsureLoaded();
    Refresh();
  });
  hooks_.Bind(FileHooks.CloseElementEditor, [this] { element->CloseSession(); });
  hooks_.Bind(FileHooks.CloseGroupEditor, [this] {
    GroupEditorMayClose = -1;
    UnloadGroupEditor();
    Refresh();
  });
  hooks_.Bind(FileHooks.SelectUnitOption, [this](int16_t cgsUnits) { SelectUnitOption(cgsUnits); });
  hooks_.Bind(FileHooks.EditorsMayClose, [this] { return EditorsMayClose(); });
}

void EditorWindows::LockProblemWindow(bool locked) { problem->LockProblemWindow(locked); }

void EditorWindows::Refresh() {
  problem->Refresh();
  group->Refresh();
  if (!ElemEdit.open && element->subWindow() && element->subWindow()->isVisible())
    element->subWindow()->hide();
  group->setEnabled(!ElemEdit.open);
}

void EditorWindows::SelectUnitOption(int16_t cgsUnits) { problem->SelectUnitOption(cgsUnits); }

bool EditorWindows::EditorsMayClose() {
  const bool ok = qv::EditorsMayClose();
  Refresh();
  return ok;
}

}  // namespace qv::gui
