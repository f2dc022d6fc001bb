#include "gui/view/device_window.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "gui/view/view_dialog_windows.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"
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

namespace {

int Px(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }
double Tw(int pixels) { return pixels * kTwipsPerPixel; }

QFont BoldFont(double pt) {
  QFont f;
  f.setPointSizeF(pt);
  f.setBold(true);
  return f;
}

// Small pictures for the tool-bar buttons: a prism outline with the
// direction it is seen from, a scale ruler, a play mark, magnifiers.
QPixmap ButtonPicture(const QString& mark) {
  QPixmap pm(20, 20);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(3, 6, 10, 10);
  p.drawLine(3, 6, 7, 2);
  p.drawLine(13, 6, 17, 2);
  p.drawLine(7, 2, 17, 2);
  p.drawLine(17, 2, 17, 12);
  p.drawLine(13, 16, 17, 12);
  QFont f;
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0, 0, 128));
  p.drawText(QRect(3, 6, 11, 11), Qt::AlignCenter, mark);
  return pm;
}

QPixmap ToolPicture(int kind) {
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  switch (kind) {
    case 0:  // Show Motion: a prism moving right
      p.drawRect(2, 6, 7, 7);
      p.drawLine(10, 9, 16, 9);
      p.drawLine(13, 6, 16, 9);
      p.drawLine(13, 12, 16, 9);
      break;
    case 1:  // Zoom: magnifier with a plus
    case 2:  // Zoom out: magnifier with a minus
      p.drawEllipse(2, 2, 10, 10);
      p.drawLine(11, 11, 16, 16);
      p.drawLine(4, 7, 10, 7);
      if (kind == 1) p.drawLine(7, 4, 7, 10);
      break;
  }
  return pm;
}

QPixmap ScalePicture() {
  QPixmap pm(20, 20);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(2, 7, 16, 6);
  for (int x = 4; x < 18; x += 3) p.drawLine(x, 7, x, 10);
  return pm;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(Px(x), Px(y));
  l->adjustSize();
  return l;
}

}  // namespace

// ---- ImageButton -------------------------------------------------------------

ImageButton::ImageButton(const QPixmap& picture, const QString& tip, QWidget* parent) : QLabel(parent) {
  setPixmap(picture);
  setAlignment(Qt::AlignCenter);
  setToolTip(tip);
  setMouseTracking(true);
  SetBorder(false);
}

void ImageButton::SetBorder(bool on) {
  border_ = on;
  setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  setLineWidth(1);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved();
  event->accept();
}

// ---- LayerDisplay ---------------------------------------------------------

LayerDisplay::LayerDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName("LayerDisplay");
  setAttribute(Qt::WA_StyledBackground);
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

void LayerDisplay::BuildToolbar() {
  Toolbar1 = new QWidget(this);
  Toolbar1->setObjectName("Toolbar1");
  Toolbar1->setAttribute(Qt::WA_StyledBackground);
  Toolbar1->setStyleSheet("#Toolbar1 { background: rgb(192,192,192); }");
  Toolbar1->setCursor(Qt::ArrowCursor);
  Toolbar1->setMouseTracking(true);
  Toolbar1->installEventFilter(this);

  const char* marks[4] = {"F", "B", "R", "L"};
  const char* tips[4] = {"Front view (Z-X)", "Back view (Z-X)", "Right view (Z-Y)", "Left view (Z-Y)"};
  const char* names[4] = {"ZXView_Front", "ZXView_Back", "ZYView_Right", "ZYView_Left"};
  const int lefts[4] = {12, 336, 672, 984};
  for (int i = 0; i < 4; ++i) {
    auto* b = new ImageButton(ButtonPicture(marks[i]), tips[i], Toolbar1);
    b->setObjectName(names[i]);
    b->setGeometry(Px(lefts[i]), Px(48), Px(348), Px(348));
    const int16_t code = static_cast<int16_t>(i + 1);
    connect(b, &ImageButton::clicked, this, [this, code] { ViewButtonClick(code); });
    connect(b, &ImageButton::pointerMoved, this, [this, code] {
      tipKind = code;
      Timer1->start();
    });
    viewButtons[static_cast<size_t>(i)] = b;
  }
  Scale_Factor_Button = new ImageButton(ScalePicture(), "Scale", Toolbar1);
  Scale_Factor_Button->setObjectName("Scale_Factor_Button");
  Scale_Factor_Button->setGeometry(Px(1392), Px(48), Px(348), Px(348));
  connect(Scale_Factor_Button, &ImageButton::clicked, this, &LayerDisplay::ScaleButtonClick);
  connect(Scale_Factor_Button, &ImageButton::pointerMoved, this, [this] {
    tipKind = 5;
    Timer1->start();
  });

  auto tool = [this](const char* name, const char* tip, int kind, int left, int width) {
    auto* b = new PushButton3D(QString(), Toolbar1);
    b->setObjectName(name);
    b->setIcon(QIcon(ToolPicture(kind)));
    b->setToolTip(tip);
    b->setGeometry(Px(left), Px(48), Px(width), Px(348));
    return b;
  };
  SSCmdReset = tool("SSCmdReset", "Show Motion", 0, 1728, 372);
  SScmdZoom = tool("SScmdZoom", "Zoom", 1, 2160, 348);
  SScmdZoomOut = tool("SScmdZoomOut", "Zoom out", 2, 2496, 372);
  SSCmdReset->setMouseTracking(true);
  SSCmdReset->installEventFilter(this);
  connect(SSCmdReset, &QPushButton::clicked, this, &LayerDisplay::ShowMotionButtonClick);
  connect(SScmdZoom, &QPushButton::clicked, this, [] { qv::SScmdZoom_Click(); });
  connect(SScmdZoomOut, &QPushButton::clicked, this, &LayerDisplay::ZoomOutClick);

  Label6 = MakeLabel("STATUS: ", Toolbar1, 2904, 120);
  Label6->setFont(BoldFont(7.8));
  Label6->setStyleSheet("color: rgb(255,0,0); background: transparent;");
  Label6->adjustSize();
  txtStatus = MakeLabel(QString(), Toolbar1, 3840, 132);
  txtStatus->setObjectName("txtStatus");
  txtStatus->setStyleSheet("color: rgb(0,0,192); background: transparent;");
}

void LayerDisplay::BuildFieldFrame() {
  ViewFrame = new QGroupBox(" External Field Controls ", this);
  ViewFrame->setObjectName("ViewFrame");
  ViewFrame->setStyleSheet(
      "#ViewFrame { background: rgb(0,128,128); color: rgb(255,255,128); border: 1px solid black;"
      " margin-top: 0px; }"
      "#ViewFrame::title { subcontrol-origin: padding; left: 6px; top: 0px; }");
  ViewFrame->resize(Px(2730), Px(4500));
  QFont small = ViewFrame->font();
  small.setPointSizeF(7.5);
  ViewFrame->setFont(small);

  QFont title("Serif");
  title.setPointSizeF(9);
  auto viewTitle = [&](const QString& text, int x, int y) {
    QLabel* l = MakeLabel(text, ViewFrame, x, y);
    l->setFont(title);
    l->setStyleSheet("color: rgb(255,255,0); background: transparent;");
    l->adjustSize();
    return l;
  };
  auto view = [&](const char* name, int32_t back, int x, int y) {
    auto* v = new CanvasWidget(ViewFrame, back);
    v->setObjectName(name);
    v->setGeometry(Px(x), Px(y), Px(1000), Px(928));
    v->canvas().SetFontSize(6);
    return v;
  };
  PerView = view("PerView", Rgb(192, 192, 192), 210, 450);
  viewTitle("Perspective", 180, 210);
  AzimView = view("AzimView", Rgb(0, 128, 128), 1470, 450);
  viewTitle("Polar/Size", 1455, 210);
  XYView = view("XYView", Rgb(0, 128, 128), 225, 1710);
  viewTitle("Azimuth ", 210, 1485);
  // A click in the perspective view does nothing; the other two set the
  // working field.
  connect(AzimView, &CanvasWidget::mouseDown, this,
          [](int b, double x, double y) { qv::AzimView_MouseDown(b, 0, x, y); });
  connect(XYView, &CanvasWidget::mouseDown, this,
          [](int b, double x, double y) { qv::XYView_MouseDown(b, 0, x, y); });

  auto button = [&](const char* name, const char* caption, int x, int y, int w, int h) {
    auto* b = new PushButton3D(caption, ViewFrame);
    b->setObjectName(name);
    b->setGeometry(Px(x), Px(y), Px(w), Px(h));
    return b;
  };
  ApplyButton = button("ApplyButton", "&Apply", 1344, 1476, 588, 528);
  SSCmdModify = button("SSCmdModify", "&Modify", 1932, 1620, 732, 324);
  SScmdPause = button("SScmdPause", "&Pause", 1356, 2064, 1272, 312);
  SSCmdHelp = button("SSCmdHelp", "&Help", 1350, 2340, 1275, 315);  // has no action
  connect(ApplyButton, &QPushButton::clicked, this, [] { qv::ApplyButton_Click(); });
  connect(SSCmdModify, &QPushButton::clicked, this, [] { qv::SSCmdModify_Click(); });
  connect(SScmdPause, &QPushButton::clicked, this, [] { qv::SScmdPause_Click(); });

  auto* picture1 = new QWidget(ViewFrame);
  picture1->setObjectName("Picture1");
  picture1->setGeometry(Px(45), Px(2700), Px(2625), Px(750));
  auto* scaleCaption = MakeLabel("Field Scale:", picture1, 60, 60);
  scaleCaption->setStyleSheet("color: rgb(255,255,128);");
  FieldScale = new NumericBox(BoxKeys::Unsigned, picture1);
  FieldScale->setObjectName("FieldScale");
  FieldScale->setGeometry(Px(1605), Px(30), Px(930), Px(300));
  // The scale is applied on any loss of the focus, to another window too.
  connect(FieldScale, &NumericBox::focusLost, this, [] { qv::FieldScale_LostFocus(); });
  connect(FieldScale, &QLineEdit::returnPressed, this, [] { qv::FieldScale_LostFocus(); });
  auto* methodCaption = MakeLabel("Run Method:", picture1, 60, 420);
  methodCaption->setStyleSheet("color: rgb(255,255,128);");
  lblRunMethod = new QLabel(picture1);
  lblRunMethod->setObjectName("lblRunMethod");
  lblRunMethod->setGeometry(Px(1605), Px(390), Px(930), Px(300));
  lblRunMethod->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblRunMethod->setStyleSheet("background: white;");

  auto* dataBox = new QWidget(ViewFrame);
  dataBox->setObjectName("DataBox");
  dataBox->setAttribute(Qt::WA_StyledBackground);
  dataBox->setStyleSheet("#DataBox { background: rgb(192,192,192); }");
  dataBox->setGeometry(Px(30), Px(3465), Px(2670), Px(1020));
  auto readout = [&](const char* name, int y) {
    auto* l = new QLabel(dataBox);
    l->setObjectName(name);
    l->setGeometry(Px(1635), Px(y), Px(900), Px(285));
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setStyleSheet("background: white;");
    return l;
  };
  MakeLabel("Azimuth Angle (Deg):", dataBox, 60, 75);
  DispPolAngle = readout("DispPolAngle", 45);
  MakeLabel("Polar Angle (Deg.):", dataBox, 60, 375);
  DispAzimAngle = readout("DispAzimAngle", 345);
  lblMagnitude2 = MakeLabel("Magnitude (kA/m):", dataBox, 60, 675);
  lblMagnitude = MakeLabel("Magnitude (Oe):", dataBox, 60, 675);
  lblMagnitude->hide();
  DispMag = readout("DispMag", 645);
  // The read-out captions are long for their 1635-twip column: a smaller font.
  for (QLabel* l : dataBox->findChildren<QLabel*>()) {
    if (l == DispMag || l == DispAzimAngle || l == DispPolAngle) continue;
    QFont f = l->font();
    f.setPointSizeF(6.5);
    l->setFont(f);
    l->adjustSize();
  }
  SizeFieldFrame();
}

void LayerDisplay::SizeFieldFrame() {
  // Apply reads "&Cancel" during a run and a magnitude read-out may show
  // "-12345.6789": the controls are sized for their longest texts.
  auto width = [](const QWidget* w, const QString& text) {
    return Tw(w->fontMetrics().horizontalAdvance(text));
  };
  FieldFrameMetrics m;
  m.applyText = std::max(width(ApplyButton, "Apply"), width(ApplyButton, "Cancel"));
  m.modifyText = width(SSCmdModify, "Modify");
  m.readoutText = width(DispMag, kLongestReadoutText);
  const FieldFrameLayout l = LayoutFieldFrame(m);
  auto place = [](QWidget* w, const TwipRect& r) {
    w->setGeometry(Px(r.left), Px(r.top), Px(r.width), Px(r.height));
  };
  place(ApplyButton, l.apply);
  place(SSCmdModify, l.modify);
  if (auto* dataBox = ViewFrame->findChild<QWidget*>("DataBox")) place(dataBox, l.dataBox);
  for (QLabel* r : {DispPolAngle, DispAzimAngle, DispMag})
    r->setGeometry(Px(l.readoutLeft), r->y(), Px(l.readoutWidth), r->height());
  ViewFrame->resize(Px(l.frameWidth), ViewFrame->height());
}

void LayerDisplay::Attach(QMdiArea* area) {
  sub_ = area->addSubWindow(this);
  sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  sub_->setWindowTitle("Device");
  sub_->installEventFilter(this);
  sub_->hide();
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
                DispMag->setText(QString::fromStdString(mag));
                DispAzimAngle->setText(QString::fromStdString(azim));
                DispPolAngle->setText(QString::fromStdString(pol));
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
    if (sub_) sub_->setFocus();
    // The focus activates the device window, which comes up over the plot
    // windows the run has just opened: they go back in front.
    RaisePlotWindows();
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
  hooks_.Bind(ReportPlace.LayerpicWidth, [this] { return Layerpic->width(); });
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
  // 2. and 5. No run method chosen yet and the working field at zero
  // (after a design was read: its run method and field angles stay).
  ResetRunOnDeviceWindowLoad();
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
  // The read-outs show the field just reset (not the last one shown).
  DispMag->setText(QString::fromStdString(FormatPicture(Run.FieldMag, "#####0.0###")));
  DispAzimAngle->setText(QString::fromStdString(FormatPicture(FieldView.AzangleDeg, "##0.0#")));
  DispPolAngle->setText(QString::fromStdString(FormatPicture(FieldView.PangleDeg, "##0.0#")));
  // 6. (and 1.) Menu items of the main window.
  if (onLoad_) onLoad_();
  // 7. Curve selection of the results: magnetization curve on, GMR-change
  // curve off.
  CurveMagnetization = 1;
  CurveGmrChange = 0;
  // 8. The polar/size view for the point (0, 0).
  qv::DrawAzim(0, 0);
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
  sub_->setGeometry(0, screen.height() / 20, static_cast<int>(0.8 * screen.width()),
                    static_cast<int>(0.8 * screen.height()));
}

void LayerDisplay::ShowMagnitudeCaption() {
  lblMagnitude2->setVisible(CGSUnits == 0);
  lblMagnitude->setVisible(CGSUnits != 0);
}

void LayerDisplay::ShowWindow() {
  EnsureLoaded();
  if (sub_) {
    sub_->show();
    sub_->raise();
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
  if (watched == sub_ && event->type() == QEvent::Close) {
    event->ignore();
    RequestClose();
    return true;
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
