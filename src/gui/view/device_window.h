// The device window LayerDisplay: the tool bar with the view, scale, Show
// Motion and zoom buttons and the status line, the device picture with its
// captions, and the frame of external-field controls.
//
// The window lives for the whole program inside its MDI sub-window.  A
// close when idle hides it and marks it unloaded; its next use (a status
// write, a drawing asking for its picture) runs the load initialisation
// again, so no run, replay or preview ever draws on a destroyed window.
#pragma once

#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "gui/platform/buttons_3d.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/numeric_box.h"
#include "gui/view/device_window_parts.h"
#include "results/window_place.h"
#include "ui/hook.h"
#include "view/device_window_layout.h"

class QGroupBox;
class QMdiArea;

class QTimer;

namespace qv::gui {

class LayerDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit LayerDisplay(QWidget* parent = nullptr);
  ~LayerDisplay() override;

  // Puts the window into the MDI area (hidden until shown) and binds the
  // device-window links of the core to it.
  void Attach(QMdiArea* area);
  // Called at the end of every load: the main window enables "&Print" and
  // the four visible overlay toggles.
  void SetOnLoad(std::function<void()> f) { onLoad_ = std::move(f); }
  // What the fit into the area keeps clear where the area holds the window
  // so (the problem window's buttons), in pixels of the area's viewport.
  void SetKeepClear(std::function<std::vector<AreaRect>()> f) { keepClear_ = std::move(f); }

  // Runs the load initialisation when the window is not loaded.
  void EnsureLoaded();
  bool loaded() const { return loaded_; }
  // Shows the window (loading it first when needed).
  void ShowWindow();
  // A close request (close box, New, Open): refused with a beep during a
  // run; otherwise hides the window and marks it unloaded.  True when closed.
  bool RequestClose();
  QMdiSubWindow* subWindow() const { return sub_; }

  // The tool-bar commands.
  void ViewButtonClick(int16_t code);
  void ZoomOutClick();
  void ScaleButtonClick();
  void ShowMotionButtonClick();
  // Left 0, top a twentieth of the screen height, 0.8 of the screen's width
  // and height (bounded by the MDI area).
  void PlaceWindow();
  // A window in its normal state that reaches past the MDI area's visible
  // part (the main window made smaller) is fitted into it: moved in and,
  // where it is larger, shrunk to it, never below its minimum size, so its
  // tool bar, Apply, Modify and the read-outs stay in sight; where that
  // place would cover what it keeps clear (SetKeepClear), it goes where
  // PlaceClearOf puts it instead, past the area's edge where the visible
  // part holds it nowhere, and the area scrolls to it.  The area's resizes
  // (the main window's) call it.  True when it moved the window.
  bool FitIntoArea();
  // Shows "Magnitude (kA/m):" in S.I. units, "Magnitude (Oe):" in C.G.S.
  void ShowMagnitudeCaption();
  // Re-runs the resize layout for the current size.
  void ApplyLayout();
  // Sets the scale caption from the scale factors and places it as the
  // resize does, without touching the view window.
  void PlaceScaleCaption();

  // Controls, by their names.
  QWidget* Toolbar1 = nullptr;
  std::array<ImageButton*, 4> viewButtons{};  // ZXView_Front, ZXView_Back, ZYView_Right, ZYView_Left
  ImageButton* Scale_Factor_Button = nullptr;
  PushButton3D* SSCmdReset = nullptr;
  PushButton3D* SScmdZoom = nullptr;
  PushButton3D* SScmdZoomOut = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* txtStatus = nullptr;
  CanvasWidget* Layerpic = nullptr;
  QLabel* CurrentView = nullptr;
  QLabel* txtScale = nullptr;
  QLabel* lblCalc = nullptr;
  QGroupBox* ViewFrame = nullptr;
  CanvasWidget* PerView = nullptr;
  CanvasWidget* AzimView = nullptr;
  CanvasWidget* XYView = nullptr;
  PushButton3D* ApplyButton = nullptr;
  PushButton3D* SSCmdModify = nullptr;
  PushButton3D* SScmdPause = nullptr;
  PushButton3D* SSCmdHelp = nullptr;
  NumericBox* FieldScale = nullptr;
  QLabel* lblRunMethod = nullptr;
  QLabel* DispPolAngle = nullptr;
  QLabel* DispAzimAngle = nullptr;
  QLabel* DispMag = nullptr;
  QLabel* lblMagnitude = nullptr;   // "Magnitude (Oe):"
  QLabel* lblMagnitude2 = nullptr;  // "Magnitude (kA/m):"
  QLabel* txtToolTip = nullptr;
  QTimer* Timer1 = nullptr;
  int16_t tipKind = 0;

 protected:
  // The window's background, drawn by the window itself: an opaque window
  // stops the repaint of a read-out or the status label from repainting
  // its sub-window's frame and the area behind it at every frame.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolbar();
  void BuildFieldFrame();
  void SizeFieldFrame();  // the frame's controls for their longest texts
  // Applies a field scale left but not yet applied; false when the box's
  // leave rule refused its text (the box gets the focus back).
  bool CommitFieldScale();
  void FormLoad();
  void ShowTip();
  void Bind();
  void BindRunControls();
  void BindPicking();
  DeviceWindowMetrics Metrics() const;

  QPointer<QMdiSubWindow> sub_;
  QPointer<QMdiArea> area_;         // watched for its resizes
  bool fitPending_ = false;         // a fit into the area is queued
  bool loaded_ = false;
  bool redrawPending_ = false;  // a redraw after a resize is queued
  bool fieldScalePending_ = false;  // the field scale box was left, its scale not applied yet
  std::function<void()> onLoad_;
  std::function<std::vector<AreaRect>()> keepClear_;
  HookBindings hooks_;  // the core's links to this window, cleared when it goes
};

}  // namespace qv::gui
