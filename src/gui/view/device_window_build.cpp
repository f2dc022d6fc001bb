#include "gui/view/device_window.h"

#include <QApplication>
#include <cmath>
#include <QEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "gui/platform/paint_pacer.h"
#include "gui/view/device_window_parts.h"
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

// The device window's widgets: the tool bar and the external-field frame,
// placed at their design positions (twips), and the frame's measured layout.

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
  txtStatus = new StatusLabel(Toolbar1);
  txtStatus->move(Px(3840), Px(132));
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
  connect(ApplyButton, &QPushButton::clicked, this, [this] {
    // The field scale typed before the click counts first; a refused one
    // has the focus back and nothing runs.
    if (!CommitFieldScale()) return;
    qv::ApplyButton_Click();
    // The run's last pictures are on the screen when Apply returns.
    PaintPacer::PaintNow();
  });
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
  // The scale is applied on any loss of the focus, to another window too,
  // once the event that moved the focus is over: applying it redraws the
  // field views, whose redraw pumps events, and pumped inside a mouse press
  // they would hand a queued release to Apply before its press, losing the
  // click.  Apply commits a scale still pending (CommitFieldScale).
  connect(FieldScale, &NumericBox::focusLost, this, [this] {
    fieldScalePending_ = true;
    QTimer::singleShot(0, this, [this] {
      if (!FieldScale->refused()) CommitFieldScale();
    });
  });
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

bool LayerDisplay::CommitFieldScale() {
  if (FieldScale->refused()) {
    FieldScale->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!fieldScalePending_) return true;
  fieldScalePending_ = false;
  qv::FieldScale_LostFocus();
  return true;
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
  // The least size that keeps the tool bar's row and the whole frame, its
  // read-outs at its foot, beside a drawing half as wide as the window, and
  // the calculation caption whole left of the frame at its longest (a
  // dynamic run's total time) (Window > Tile and Cascade give the window no
  // less).  The frame stands at 0.99 of the width from the left.
  const int caption = lblCalc->fontMetrics().horizontalAdvance(kLongestCalcCaption) + 8;
  setMinimumSize(static_cast<int>(std::ceil(std::max(ViewFrame->width() / 0.49,
                                                     (ViewFrame->width() + caption) / 0.99))),
                 Px(456) + ViewFrame->height() + 4);
}

}  // namespace qv::gui
