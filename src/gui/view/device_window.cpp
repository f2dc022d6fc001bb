#include "gui/view/device_window.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <utility>

#include "gui/platform/paint_pacer.h"
#include "gui/platform/window_fit.h"
#include "gui/view/device_window_parts.h"
#include "gui/view/view_dialog_windows.h"
#include "gui/platform/window_roles.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"
#include "results/window_place.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "run/run_state.h"
#include "ui/host.h"
#include "view/device_drawing.h"
#include "view/device_window_layout.h"
#include "view/element_report.h"
#include "view/field_controls.h"
#include "view/field_views.h"
#include "view/picking.h"
#include "view/projection.h"
#include "view/view_state.h"

namespace qv::gui {

// ---- LayerDisplay ---------------------------------------------------------

LayerDisplay::LayerDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName("LayerDisplay");
  setAttribute(Qt::WA_StyledBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setStyleSheet("#LayerDisplay { background: rgb(0,192,192); }");
  setMouseTracking(true);
  BuildToolbar();

  Layerpic = new CanvasWidget(this, Rgb(0, 192, 192));
  Layerpic->setObjectName("Layerpic");
  Layerpic->canvas().SetForeColor(Rgb(255, 255, 128));
  CurrentView = new QLabel(this);
  CurrentView->setFont(BoldFont(7.8));
  txtScale = new QLabel("Scale (X:Z) =", this);
  txtScale->setFont(BoldFont(7.8));
  lblCalc = new QLabel("[Static]", this);
  lblCalc->setFont(BoldFont(7.8));
  for (QLabel* l : {CurrentView, txtScale, lblCalc}) l->adjustSize();

  BuildFieldFrame();

  txtToolTip = new QLabel(this);
  txtToolTip->setStyleSheet("background: rgb(255,255,0); border: 1px solid black;");
  txtToolTip->move(Px(1410), Px(435));
  txtToolTip->hide();
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);  // its tick has no effect

  // Picking and the rubber-band zoom on the device picture (button 1 left,
  // 2 right; user coordinates; no shift keys).
  connect(Layerpic, &CanvasWidget::mouseDown, this,
          [](int b, double x, double y) { qv::layerpic_MouseDown(b, 0, x, y); });
  connect(Layerpic, &CanvasWidget::mouseUp, this,
          [](int b, double x, double y) { qv::layerpic_MouseUp(b, 0, x, y); });
  connect(Layerpic, &CanvasWidget::mouseMoved, this,
          [](int b, double x, double y) { qv::Layerpic_MouseMove(b, 0, x, y); });
  connect(Layerpic, &CanvasWidget::doubleClicked, this, [](double, double) { qv::layerpic_DblClick(); });
  resize(900, 600);
}

// The core's links are unbound by hooks_ when the window goes, so nothing
// draws on a destroyed window.
LayerDisplay::~LayerDisplay() = default;


void LayerDisplay::Attach(QMdiArea* area) {
  sub_ = area->addSubWindow(this);
  SetStackRole(sub_, StackRole::Base);
  // The labels that size to their text (the calculation caption, written
  // at every time step of a dynamic run) ask for a layout at every change.
  PaintPacer::PaceLayoutRequests(this);
  sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  sub_->setWindowTitle("Device");
  sub_->installEventFilter(this);
  sub_->hide();
  // The area's own resizes (the main window's), not those of its visible
  // part when a scroll bar comes or goes.
  area_ = area;
  area->installEventFilter(this);
  Bind();
}

void LayerDisplay::Bind() {
  // Each picture's canvas loads the window first (its widgets exist then).
  for (const auto& [hook, picture] : {std::pair{&DeviceWin.Layerpic, &LayerDisplay::Layerpic},
                                      std::pair{&DeviceWin.AzimView, &LayerDisplay::AzimView},
                                      std::pair{&DeviceWin.XYView, &LayerDisplay::XYView},
                                      std::pair{&DeviceWin.PerView, &LayerDisplay::PerView}})
    hooks_.Bind(*hook, [this, picture = picture]() -> Canvas* {
      EnsureLoaded();
      return &(this->*picture)->canvas();
    });
  hooks_.Bind(DeviceWin.ShowDeviceWindow, [this] { ShowWindow(); });
  hooks_.Bind(DeviceWin.SetReadouts,
              [this](const std::string& mag, const std::string& azim, const std::string& pol) {
                EnsureLoaded();
                const std::pair<QLabel*, const std::string*> readouts[] = {
                    {DispMag, &mag}, {DispAzimAngle, &azim}, {DispPolAngle, &pol}};
                // Shown with the next frame; unpaced, repainted at once.
                for (const auto& [label, text] : readouts) {
                  if (PaintPacer::Enabled()) {
                    PaintPacer::SetLabelText(label, QString::fromStdString(*text));
                  } else {
                    label->setText(QString::fromStdString(*text));
                  }
                }
                if (!PaintPacer::Enabled())
                  for (QLabel* l : {DispMag, DispAzimAngle, DispPolAngle}) l->repaint();
              });
  hooks_.Bind(DeviceWin.SetRunMethodLabel, [this](const std::string& text) {
    EnsureLoaded();
    lblRunMethod->setText(QString::fromStdString(text));
  });
  hooks_.Bind(DeviceWin.FieldScaleText, [this] {
    EnsureLoaded();
    return FieldScale->text().toStdString();
  });
  hooks_.Bind(DeviceWin.SetFieldScaleText, [this](const std::string& text) {
    EnsureLoaded();
    FieldScale->setText(QString::fromStdString(text));
  });
  hooks_.Bind(DeviceWin.CurrentViewCaption, [this] { return CurrentView->text().toStdString(); });
  hooks_.Bind(DeviceWin.ScaleCaptionText, [this] { return txtScale->text().toStdString(); });
  BindRunControls();
  BindPicking();
}

void LayerDisplay::BindRunControls() {
  // What the run control redraws at every point and switches around a run.
  hooks_.Bind(RunUi.DrawDevice, [] { qv::DrawDevice(); });
  hooks_.Bind(RunUi.DrawAzimNew, [] { qv::DrawAzimNew(); });
  hooks_.Bind(RunUi.DispParam, [] { qv::DispParam(); });
  hooks_.Bind(RunUi.DispMethod, [] { qv::DispMethod(); });
  hooks_.Bind(RunUi.FocusDeviceWindow, [this] {
    if (!sub_ || !sub_->mdiArea()) return;
    // The device window takes the focus (it becomes the active window) and
    // keeps its place among the windows: those the run has just opened over
    // it, clear of its controls, stay in front.  A press on it brings it up.
    const QList<QMdiSubWindow*> order = sub_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    const qsizetype at = order.indexOf(sub_);
    sub_->setFocus();
    for (qsizetype i = at + 1; at >= 0 && i < order.size(); ++i)
      if (order[i]->isVisible()) order[i]->raise();
  });
  hooks_.Bind(RunUi.FocusToolbar, [this] { Toolbar1->setFocus(); });
  hooks_.Bind(RunUi.SetApplyCaption, [this](std::string_view c) {
    ApplyButton->setText(QString::fromUtf8(c.data(), int(c.size())));
  });
  hooks_.Bind(RunUi.SetApplyEnabled, [this](bool on) { ApplyButton->setEnabled(on); });
  hooks_.Bind(RunUi.SetPauseCaption, [this](std::string_view c) {
    SScmdPause->setText(QString::fromUtf8(c.data(), int(c.size())));
  });
  hooks_.Bind(RunUi.SetPauseEnabled, [this](bool on) { SScmdPause->setEnabled(on); });
  // Pause is enabled only during a run (from ApplyPrePro to ApplyPostPro):
  // the button starts as the run control keeps it, disabled while idle.
  SScmdPause->setEnabled(RunControls.pauseEnabled);
  hooks_.Bind(RunUi.SetModifyEnabled, [this](bool on) { SSCmdModify->setEnabled(on); });
  hooks_.Bind(RunUi.SetShowMotionEnabled, [this](bool on) { SSCmdReset->setEnabled(on); });
  hooks_.Bind(RunUi.SetFieldControlsEnabled, [this](bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{PerView, AzimView, XYView, FieldScale})
      w->setEnabled(on);
  });
  hooks_.Bind(RunUi.SetBusyCursor, [this](bool busy) {
    // While a run keeps the program busy, the read-outs and the status may
    // be held for the frame; its end shows them.
    PaintPacer::SetBusy(busy);
    if (busy) {
      setCursor(Qt::WaitCursor);
    } else {
      unsetCursor();
    }
  });
  hooks_.Bind(RunUi.ShowMotionChanged, [this] {
    SSCmdReset->setDown(ShowMotionState != 0);
    if (txtToolTip->isVisible() && tipKind == 6) ShowTip();
  });
}

void LayerDisplay::BindPicking() {
  // The rubber band is painted over the picture at each repaint, inverting
  // what lies under it, and never enters the picture's image.
  hooks_.Bind(PickWin.ShowBand, [this](double x1, double y1, double x2, double y2) {
    Layerpic->SetOverlay([this, x1, y1, x2, y2](QPainter& p) {
      const ImageCanvas& c = Layerpic->canvas();
      const QPointF a(c.ToDeviceX(x1), c.ToDeviceY(y1));
      const QPointF b(c.ToDeviceX(x2), c.ToDeviceY(y2));
      p.save();
      p.setCompositionMode(QPainter::CompositionMode_Difference);
      p.setPen(QPen(Qt::white, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(a, b).normalized());
      p.restore();
    });
  });
  hooks_.Bind(PickWin.HideBand, [this] { Layerpic->SetOverlay(nullptr); });
  hooks_.Bind(PickWin.SetZoomPointer, [this](bool cross) {
    if (cross)
      Layerpic->setCursor(Qt::CrossCursor);
    else
      Layerpic->unsetCursor();
  });
  hooks_.Bind(ReportPlace.PictureRight, [this] {
    // The picture's right edge in the area (the window at 0, 0: its width).
    if (!sub_) return Layerpic->width();
    return Layerpic->mapTo(sub_, QPoint(Layerpic->width(), 0)).x() + sub_->x();
  });
  hooks_.Bind(ReportPlace.ScreenHeight, [] {
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->geometry().height() : 1024;
  });
}

void LayerDisplay::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  FormLoad();
}

void LayerDisplay::FormLoad() {
  // 1. The main window enables "&Print" (and, step 6, the overlay toggles).
  if (sub_ && parentWidget() && window()) sub_->setWindowIcon(window()->windowIcon());
  // 2. and 5. The field views show the working field; the run method and
  // the working field are the design's and stay as they are.
  FieldViewsFromWorkingField();
  // 3. Placement.
  PlaceWindow();
  // 4. Field scale 8 and the field views' half-sizes and user scales.
  FieldView.FieldScale = 8;
  FieldScale->setText("8");
  FieldView.FieldViewHalfW = FieldView.FieldViewHalfH = 8;
  FieldView.PersViewHalfW = FieldView.PersViewHalfH = 8;
  qv::ScalePers();
  qv::ScaleAzim();
  qv::ScalePolar();
  // The read-outs show the working field (not the last one shown).
  DispMag->setText(
      QString::fromStdString(FormatPicture(static_cast<float>(Run.FieldMag), "#####0.0###")));
  DispAzimAngle->setText(
      QString::fromStdString(FormatPicture(static_cast<float>(FieldView.AzangleDeg), "##0.0#")));
  DispPolAngle->setText(
      QString::fromStdString(FormatPicture(static_cast<float>(FieldView.PangleDeg), "##0.0#")));
  // 6. (and 1.) Menu items of the main window.
  if (onLoad_) onLoad_();
  // 7. Curve selection of the results: magnetization curve on, GMR-change
  // curve off.
  CurveMagnetization = 1;
  CurveGmrChange = 0;
  // 8. The field views, from the working field.
  qv::DrawFieldViews();
  // 9. Status line and run method.
  host().SetStatus("Calculating...");
  qv::DispMethod();
  host().SetStatus("Ready");
  // 10. Idle.
  PauseFlag = 0;
  RunState = kIdle;
  // 11. The magnitude caption of the unit system.
  ShowMagnitudeCaption();
  ApplyLayout();
}

void LayerDisplay::PlaceWindow() {
  if (!sub_) return;
  QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize() : QSize(1280, 1024);
  if (sub_->mdiArea()) screen = screen.boundedTo(sub_->mdiArea()->size().expandedTo(QSize(640, 480)));
  // Placed in its normal state (a window closed while maximised too).
  sub_->setWindowState(sub_->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  sub_->setGeometry(0, screen.height() / 20, static_cast<int>(0.8 * screen.width()),
                    static_cast<int>(0.8 * screen.height()));
}

bool LayerDisplay::FitIntoArea() {
  if (!sub_ || !sub_->mdiArea() || !sub_->isVisible()) return false;
  if (sub_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return false;
  const QRect area = sub_->mdiArea()->viewport()->rect();
  const QRect now = sub_->geometry();
  if (area.isEmpty() || area.contains(now)) return false;
  const QSize least = sub_->minimumSizeHint().expandedTo(sub_->minimumSize());
  // Sized for the area where its corner stands, then moved inside it.
  const AreaRect sized = SizedForArea({now.x(), now.y(), now.width(), now.height()}, least.width(),
                                      least.height(), area.width(), area.height());
  AreaRect fitted = FitInsideArea(sized, area.width(), area.height());
  if (keepClear_)
    fitted = PlaceClearOf(fitted, least.width(), least.height(), area.width(), area.height(),
                          keepClear_());
  if (AreaRect{now.x(), now.y(), now.width(), now.height()} == fitted) return false;
  sub_->setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
  // Past the area's edge (clear of what it keeps clear): the area scrolls
  // to it, so that its controls are in sight.
  if (!area.contains(sub_->geometry())) ScrollIntoView(*sub_);
  // The results windows the fit brought over its controls go under it.
  UncoverBaseControls(sub_->mdiArea());
  return true;
}

void LayerDisplay::ShowMagnitudeCaption() {
  lblMagnitude2->setVisible(CGSUnits == 0);
  lblMagnitude->setVisible(CGSUnits != 0);
}

void LayerDisplay::ShowWindow() {
  EnsureLoaded();
  if (sub_) {
    sub_->show();
    BringToFront(sub_);
  }
  show();
  View.DeviceWindowShown = 1;
}

bool LayerDisplay::RequestClose() {
  if (RunState != kIdle) {
    host().Beep();
    return false;
  }
  if (sub_) sub_->hide();
  loaded_ = false;
  View.DeviceWindowShown = 0;  // Form_Unload
  return true;
}

bool LayerDisplay::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the sub-window's destruction sends its own
  // events here, and comparing with the guarded pointer then would cast a
  // half-destroyed window.
  if (event->type() == QEvent::Close && watched == sub_) {
    event->ignore();
    RequestClose();
    return true;
  }
  if (event->type() == QEvent::Resize && watched == area_ && !fitPending_) {
    // Once the area has its new size (and its scroll bars).
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
      fitPending_ = false;
      // Once more when the scroll bars the fit made needed have come.
      if (FitIntoArea()) QTimer::singleShot(0, this, [this] { FitIntoArea(); });
    });
  }
  if (watched == Toolbar1) {
    // Only the tool bar's own background hides the tip (moves over its
    // buttons reach it too, passed up by the buttons).
    bool background = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::MouseMove) {
      QWidget* child = Toolbar1->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      background = child == nullptr || child == Label6 || child == txtStatus;
    }
    if (background) {
      txtToolTip->hide();
      Timer1->stop();
    }
  }
  if (watched == SSCmdReset && event->type() == QEvent::MouseMove) {
    tipKind = 6;
    Timer1->start();
  }
  return QWidget::eventFilter(watched, event);
}

void LayerDisplay::paintEvent(QPaintEvent* event) {
  // What Qt draws for a styled background, which it leaves to an opaque
  // window.
  QPainter p(this);
  p.setClipRegion(event->region());
  QStyleOption opt;
  opt.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void LayerDisplay::mouseMoveEvent(QMouseEvent* event) {
  txtToolTip->hide();
  Timer1->stop();
  QWidget::mouseMoveEvent(event);
}

void LayerDisplay::ShowTip() {
  QWidget* anchor = nullptr;
  if (tipKind >= 1 && tipKind <= 4) anchor = viewButtons[static_cast<size_t>(tipKind - 1)];
  if (tipKind == 5) anchor = Scale_Factor_Button;
  if (tipKind == 6) anchor = SSCmdReset;
  if (!anchor) return;
  txtToolTip->move(anchor->x(), txtToolTip->y());
  txtToolTip->setText(QString::fromStdString(ToolTipCaption(tipKind)));
  txtToolTip->adjustSize();
  txtToolTip->show();
}

void LayerDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
  // The device is fitted to the picture's new size and drawn again once the
  // resizing is over (the drawing pumps events, which it must not do inside
  // this event).  The resize dropped any zoom in force already.
  if (redrawPending_ || !loaded_) return;
  redrawPending_ = true;
  QTimer::singleShot(0, this, [this] {
    redrawPending_ = false;
    if (!loaded_ || ProbDef.NumGroups <= 0 || !isVisible()) return;
    ProjectDevice(View.ViewDir);  // the corners the fit measures
    qv::ZoomToFit();
    qv::DrawDevice();
  });
}

DeviceWindowMetrics LayerDisplay::Metrics() const {
  DeviceWindowMetrics m;
  m.W = Tw(width());
  m.H = Tw(height());
  m.toolbarHeight = Tw(Toolbar1->height());
  m.frameWidth = Tw(ViewFrame->width());
  m.frameHeight = Tw(ViewFrame->height());
  m.currentViewHeight = Tw(CurrentView->height());
  m.scaleWidth = Tw(txtScale->width());
  m.scaleHeight = Tw(txtScale->height());
  m.calcHeight = Tw(lblCalc->height());
  return m;
}

void LayerDisplay::ApplyLayout() {
  Toolbar1->setGeometry(0, 0, width(), Px(456));
  txtStatus->adjustSize();  // no wider than the tool bar's room
  txtScale->setText(QString::fromStdString(ScaleCaption()));
  txtScale->adjustSize();
  CurrentView->adjustSize();
  lblCalc->adjustSize();
  const DeviceWindowLayout l = LayoutDeviceWindow(Metrics());
  Layerpic->setGeometry(Px(l.layerpic.left), Px(l.layerpic.top), Px(l.layerpic.width), Px(l.layerpic.height));
  ViewFrame->move(Px(l.viewFrame.left), Px(l.viewFrame.top));
  CurrentView->move(Px(l.currentViewLeft), Px(l.currentViewTop));
  txtScale->move(Px(l.scaleLeft), Px(l.scaleTop));
  lblCalc->move(Px(l.calcLeft), Px(l.calcTop));
  SetFullViewWindow(Tw(Layerpic->width()), Tw(Layerpic->height()));
}

void LayerDisplay::ViewButtonClick(int16_t code) {
  for (size_t i = 0; i < viewButtons.size(); ++i) viewButtons[i]->SetBorder(static_cast<int16_t>(i + 1) == code);
  View.ViewDir = code;
  qv::DrawDevice();
  CurrentView->setText(QString::fromStdString(ViewCaption(code)));
  CurrentView->adjustSize();
}

void LayerDisplay::ZoomOutClick() {
  qv::ZoomToFit();
  qv::DrawDevice();
}

void LayerDisplay::ScaleButtonClick() {
  Scale_Factor_Button->SetBorder(true);
  ShowScaleFactorsDialog(QApplication::activeWindow());
  // However the dialog closed, the button is released and the caption shows
  // the scales in force.
  Scale_Factor_Button->SetBorder(false);
  PlaceScaleCaption();
}

void LayerDisplay::PlaceScaleCaption() {
  // Right-aligned with the picture, where the resize puts it; the view
  // window is left as it is.
  txtScale->setText(QString::fromStdString(ScaleCaption()));
  txtScale->adjustSize();
  const DeviceWindowLayout l = LayoutDeviceWindow(Metrics());
  txtScale->move(Px(l.scaleLeft), Px(l.scaleTop));
}

void LayerDisplay::ShowMotionButtonClick() { ShowMotionClick(); }

}  // namespace qv::gui
