// The surface window frmSurface: the widgets of one surface window bound to
// its core state (results/surface_window.h).  The surface and the trace
// graph are canvas pictures drawn by the core from that state; every widget
// event goes to the core procedure of the same name, and Sync shows the
// state again after the core changed it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/platform/image_canvas.h"
#include "model/design.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace qv::gui {

class SurfaceForm : public QWidget {
  Q_OBJECT
 public:
  explicit SurfaceForm(WinHandle handle, QWidget* parent = nullptr);

  WinHandle handle() const { return handle_; }
  // Shows the core state: caption, texts, control states, the surface and
  // the trace graph.
  Q_INVOKABLE void Sync();
  // The live-curve picture picCurve.
  Canvas& curveCanvas() { return picCurve->canvas(); }

  CanvasWidget* TorvSurface1 = nullptr;
  CanvasWidget* SimpleGraph1 = nullptr;
  CanvasWidget* picCurve = nullptr;
  QCheckBox *chkPerspective = nullptr, *chkCplane = nullptr, *chkAxes = nullptr, *chkGrid = nullptr;
  QRadioButton* optCPlane[3] = {};
  QRadioButton* optCurveType[2] = {};
  QSlider* Slider1 = nullptr;
  QLineEdit *txtCutValue = nullptr, *txtParamValue = nullptr;
  QLabel *lblDataCoords = nullptr, *lblParamName = nullptr, *lblParamUnits = nullptr;
  QLabel *lblCurrentScan = nullptr, *lblTotScans = nullptr;
  QPushButton *cmdNextScan = nullptr, *cmdCancel = nullptr;

 signals:
  // A mouse-down asked for the main window's PSCurve or PSSurface menu.
  void popupCurveMenu();
  void popupSurfaceMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The units label shown whole beside the value box (two lines when long).
  void FitUnitsLabel();
  void Build();
  void WatchKeys(QWidget* w);
  WinHandle handle_;
  QScrollArea* scroll_ = nullptr;  // the body of the controls
  bool syncing_ = false;
};

}  // namespace qv::gui
