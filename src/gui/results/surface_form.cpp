/*
 * Builds the surface window's widgets on a fixed-size page laid out in twips converted to pixels,
 * sends each widget event to the core procedure for this window's handle, and shows the core's
 * state again through Sync. While Sync writes control values it sets syncing_, so the connected
 * handlers skip those changes instead of echoing them back to the core. One event filter sits on
 * every control, and later on the MDI frame. It turns arrow keys into the old key codes once per
 * press and moves focus from the frame to the surface view.
 */
#include "gui/results/surface_form.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "gui/platform/window_fit.h"
#include "model/surface_data.h"
#include "results/surface_graph.h"
#include "results/surface_plot.h"
#include "results/surface_window.h"

namespace qv::gui {

namespace {

// Twips to pixels at 15 twips a pixel.
int Tw(int twips) { return (twips + 7) / 15; }

// With both a width and a height it sets the whole geometry; otherwise the widget takes its own
// size hint and is only moved, so labels size to their text.
template <typename W>
W* Place(W* w, int left, int top, int width = 0, int height = 0) {
  if (width > 0 && height > 0) {
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
  } else {
    w->adjustSize();
    w->move(Tw(left), Tw(top));
  }
  return w;
}

// The "bold" property is only a mark, read when fonts are assigned at the end of Build.
QLabel* Label(QWidget* parent, const char* name, const char* text, int left, int top, bool bold = false) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(name);
  if (bold) l->setProperty("bold", true);
  return Place(l, left, top);
}

// Group boxes are always marked bold for their captions; the font pass at the end of Build resets
// their contents to normal.
QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h) {
  auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
  g->setObjectName(name);
  g->setProperty("bold", true);
  return Place(g, l, t, w, h);
}

// Qt's arrow keys as the old key codes 37 to 40 (0 for other keys).
int KeyCode(int qtKey) {
  // Only the four arrows give a nonzero code, and zero means the key is not passed to the core;
  // for example Key_Up gives 38.
  switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

}  // namespace

// Build must run before WatchKeys, so that every child already exists when the filter is installed
// on the tree.
SurfaceForm::SurfaceForm(WinHandle handle, QWidget* parent) : QWidget(parent), handle_(handle) {
  setObjectName("frmSurface");
  Build();
  WatchKeys(this);
}

void SurfaceForm::Build() {
  // The controls on a page of the old window's fixed size, in a body that
  // scrolls where the window is smaller (where the area has no room for it
  // whole clear of the device window's run controls); never larger.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new BodyScrollArea(this);
  outer->addWidget(scroll_);
  auto* page = new QWidget;
  page->setObjectName("surfacePage");
  // Tw rounds to the nearest pixel: Tw(7812) = 7819 / 15 = 521 and Tw(6300) = 6307 / 15 = 420, so
  // the page is 521 by 420 pixels.
  page->setFixedSize(Tw(7812), Tw(6300));
  scroll_->setWidget(page);
  // The form never grows beyond the page; anything smaller scrolls inside scroll_.
  setMaximumSize(page->size());
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
  setPalette(pal);
  // The old dialogs' 8-point sans serif: about 11 pixels.
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);

  Label(page, "lblSurface", "Surface (conventional)", 264, 72, true);
  chkPerspective = Place(new QCheckBox("Perspective view", page), 2304, 48);
  chkPerspective->setObjectName("chkPerspective");
  chkPerspective->setEnabled(false);  // nothing enables it
  TorvSurface1 = Place(new CanvasWidget(page, 16776960), 180, 420, 3705, 3135);
  TorvSurface1->setObjectName("TorvSurface1");
  // Clicking the surface view gives it focus, so arrow keys reach the filter with the view as the
  // focus widget.
  TorvSurface1->setFocusPolicy(Qt::ClickFocus);

  QGroupBox* fraCutPlane = Frame(page, "fraCutPlane", " Cutting plane ", 192, 3696, 3708, 2196);
  auto* frame1 = new QWidget(fraCutPlane);
  frame1->setObjectName("Frame1");
  Place(frame1, 216, 336, 3276, 1380);
  auto* planes = new QButtonGroup(this);
  const char* planeNames[3] = {"X - Y", "Y - Z", "X - Z"};
  const int planeTops[3] = {288, 624, 936};
  for (int i = 0; i < 3; ++i) {
    optCPlane[i] = Place(new QRadioButton(planeNames[i], frame1), 288, planeTops[i]);
    optCPlane[i]->setObjectName(QString("optCPlane%1").arg(i));
    planes->addButton(optCPlane[i], i);
  }
  // X-Y is only the starting choice; Sync replaces it with the core's CutPlaneType.
  optCPlane[0]->setChecked(true);
  chkCplane = Place(new QCheckBox("Show cut", frame1), 1776, 216);
  chkCplane->setObjectName("chkCplane");
  Slider1 = Place(new QSlider(Qt::Horizontal, frame1), 1680, 510, 1395, 405);
  Slider1->setObjectName("Slider1");
  // The starting range of -10 to 10 is replaced by the core's SliderMin and SliderMax at each
  // Sync.
  Slider1->setRange(-10, 10);
  Slider1->setPageStep(1);
  Slider1->setTickPosition(QSlider::TicksBelow);
  Label(frame1, "lblCutValue", "Value:", 1272, 1008);
  txtCutValue = Place(new QLineEdit("0", frame1), 1776, 984, 996, 288);
  txtCutValue->setObjectName("txtCutValue");
  chkAxes = Place(new QCheckBox("Show axes", fraCutPlane), 360, 1848);
  chkAxes->setObjectName("chkAxes");
  chkGrid = Place(new QCheckBox("Show grid", fraCutPlane), 1896, 1848);
  chkGrid->setObjectName("chkGrid");

  QGroupBox* fraCurve = Frame(page, "fraCurve", " Curve ", 4008, 192, 3708, 5988);
  Label(fraCurve, "lblCutTrace", "Cut Trace", 1536, 144, true);
  SimpleGraph1 = Place(new CanvasWidget(fraCurve), 180, 420, 3405, 2565);
  SimpleGraph1->setObjectName("SimpleGraph1");
  auto* types = new QButtonGroup(this);
  optCurveType[0] = Place(new QRadioButton("Cartesian", fraCurve), 840, 3024);
  optCurveType[1] = Place(new QRadioButton("Polar", fraCurve), 2328, 3024);
  for (int i = 0; i < 2; ++i) {
    optCurveType[i]->setObjectName(QString("optCurveType%1").arg(i));
    types->addButton(optCurveType[i], i);
  }
  optCurveType[0]->setChecked(true);
  // Polar stays disabled until Sync applies the core's PolarEnabled.
  optCurveType[1]->setEnabled(false);
  auto* picture1 = new QWidget(fraCurve);
  picture1->setObjectName("Picture1");
  Place(picture1, 384, 3336, 3132, 300);
  picture1->setAutoFillBackground(true);
  lblDataCoords = Label(picture1, "lblDataCoords", " ", 936, 48);
  // The fixed width runs from the label's left to the strip's right edge: Tw(2196) = 2203 / 15 =
  // 146 pixels. The label is kept out of the later adjustSize pass so long coordinates do not
  // widen it.
  lblDataCoords->setFixedWidth(Tw(3132 - 936));
  Label(fraCurve, "lblParamLabel", "Parameter: ", 168, 3648);
  lblParamName = Label(fraCurve, "lblParamName", "", 1110, 3645);
  lblParamName->setFixedWidth(Tw(3600 - 1110));
  Label(fraCurve, "lblParamValue", "Current value: ", 168, 3960);
  txtParamValue = Place(new QLineEdit("0", fraCurve), 1320, 3936, 876, 288);
  txtParamValue->setObjectName("txtParamValue");
  lblParamUnits = Label(fraCurve, "lblParamUnits", "", 2280, 3960);
  FitUnitsLabel();
  Label(fraCurve, "lblScanLabel", "Scan number:", 216, 4320);
  lblCurrentScan = Label(fraCurve, "lblCurrentScan", "0", 312, 4608, true);
  Label(fraCurve, "lblOf", "of", 672, 4608);
  lblTotScans = Label(fraCurve, "lblTotScans", "0", 984, 4608, true);
  // The width is fixed at Tw(330) = 22 pixels, so a changing scan number does not resize the label
  // and shift "of".
  for (QLabel* l : {lblCurrentScan, lblTotScans}) l->setFixedWidth(Tw(330));
  picCurve = Place(new CanvasWidget(fraCurve), 1344, 4296, 2172, 1644);
  picCurve->setObjectName("picCurve");
  cmdNextScan = Place(new QPushButton("&Next Scan", fraCurve), 264, 4920, 876, 348);
  cmdNextScan->setObjectName("cmdNextScan");
  cmdCancel = Place(new QPushButton("&Cancel", fraCurve), 264, 5472, 852, 324);
  cmdCancel->setObjectName("cmdCancel");

  // Fonts are set on every control (a group box's bold caption must not
  // pass to its contents).
  QFont bold = small, normal = small;
  bold.setBold(true);
  normal.setBold(false);
  // Each widget gets its font explicitly; otherwise a bold group box would pass its bold font on
  // to the controls inside it.
  for (QWidget* w : findChildren<QWidget*>()) w->setFont(w->property("bold").toBool() ? bold : normal);
  for (QLabel* l : findChildren<QLabel*>())
    if (l->width() < l->sizeHint().width() && l != lblDataCoords) l->adjustSize();
  // If the bold title now reaches the Perspective box, the box moves to 8 pixels right of it; it
  // is never moved left.
  if (QLabel* title = findChild<QLabel*>("lblSurface"))
    chkPerspective->move(std::max(chkPerspective->x(), title->geometry().right() + 8), chkPerspective->y());

  const WinHandle h = handle_;
  // The handlers forward only user actions: while syncing_ is set, values written by Sync are
  // ignored.
  connect(planes, &QButtonGroup::idClicked, this, [this, h](int id) {
    if (!syncing_) SurfacePlaneClick(h, static_cast<int16_t>(id));
  });
  connect(types, &QButtonGroup::idClicked, this, [this, h](int id) {
    if (!syncing_) SurfaceCurveTypeClick(h, static_cast<int16_t>(id));
  });
  connect(Slider1, &QSlider::valueChanged, this, [this, h](int v) {
    if (!syncing_) SurfaceSliderClick(h, static_cast<int16_t>(v));
  });
  // textEdited fires only for user typing, not for setText, so Sync's own writes never reach the
  // core through this handler.
  connect(txtCutValue, &QLineEdit::textEdited, this, [this, h](const QString& t) {
    if (!syncing_) SurfaceCutValueChange(h, t.toStdString());
  });
  auto check = [this, h](QCheckBox* box, SurfaceSwitch which) {
    connect(box, &QCheckBox::clicked, this, [this, h, which](bool on) {
      if (!syncing_) SurfaceSwitchClick(h, which, on);
    });
  };
  check(chkAxes, SurfaceSwitch::Axes);
  check(chkGrid, SurfaceSwitch::Grid);
  check(chkPerspective, SurfaceSwitch::Perspective);
  check(chkCplane, SurfaceSwitch::CutPlane);
  // Mouse-downs cannot come from Sync, so they have no syncing_ guard.
  connect(picCurve, &CanvasWidget::mouseDown, this,
          [h](int button, double x, double y) { SurfaceCurveMouseDown(h, button, x, y); });
  connect(SimpleGraph1, &CanvasWidget::mouseDown, this, [this, h](int button, double x, double y) {
    // The core's answer decides whether a popup menu is asked for; any other answer opens nothing.
    if (SurfaceGraphMouseDown(h, button, x, y) == SurfacePopup::Curve) emit popupCurveMenu();
  });
  connect(TorvSurface1, &CanvasWidget::mouseDown, this, [this, h](int button, double, double) {
    if (SurfacePlotMouseDown(h, button) == SurfacePopup::Surface) emit popupSurfaceMenu();
  });
  connect(cmdNextScan, &QPushButton::clicked, this, [] { SurfaceNextScanClick(); });
  connect(cmdCancel, &QPushButton::clicked, this, [] { SurfaceCancelClick(); });
}

// Recurses over widget children only, so every descendant control reports its events to this form.
void SurfaceForm::WatchKeys(QWidget* w) {
  w->installEventFilter(this);
  for (QObject* child : w->children())
    if (auto* cw = qobject_cast<QWidget*>(child)) WatchKeys(cw);
}

bool SurfaceForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // The arrow keys turn the surface: they do not scroll the body too.
      if (watched == scroll_ && KeyCode(static_cast<QKeyEvent*>(event)->key()) != 0) return true;
      // The window sees every key first, once: the filter sits on every
      // control, and a key the focused control does not use travels on to
      // its parents, which must not count it again.  The key still
      // reaches the control.
      if (watched == QApplication::focusWidget()) {
        // Only the widget that holds focus forwards the key, so a key passed up to its parents is
        // counted once.
        if (const int code = KeyCode(static_cast<QKeyEvent*>(event)->key())) SurfaceFormKeyDown(handle_, code);
      }
      break;
    // When addSubWindow reparents the form into its QMdiSubWindow, the frame gets the filter too,
    // so its FocusIn is seen.
    case QEvent::ParentChange:
      // The frame the window lives in (its MDI sub-window) is watched too.
      if (watched == this && parentWidget() != nullptr) parentWidget()->installEventFilter(this);
      break;
    case QEvent::FocusIn:
      // Activated by its title bar, the frame itself takes the focus, and
      // no key would reach the window: the focus goes on to the view.
      if (watched == parentWidget() && parentWidget()->hasFocus())
        TorvSurface1->setFocus(static_cast<QFocusEvent*>(event)->reason());
      break;
    default:
      break;
  }
  // Apart from the swallowed arrow keys on the scroll area, every event goes on to its target
  // unchanged.
  return QWidget::eventFilter(watched, event);
}

void SurfaceForm::FitUnitsLabel() {
  // Beside the value box to the frame's inner edge, on one line where the
  // units fit there; a longer text (a file's, "Pinning field, Hp") wraps
  // onto a second line in the same room, raised to the foot of the
  // parameter's row so that it ends above the live curve, and shows whole.
  QLabel* l = lblParamUnits;
  // The room runs from the label's left edge to two pixels inside the frame's contents edge.
  const int width = l->parentWidget()->contentsRect().right() - 2 - l->x();
  const QFontMetrics fm = l->fontMetrics();
  const bool wraps = fm.horizontalAdvance(l->text()) > width;
  l->setWordWrap(wraps);
  // A wrapped text gets two line spacings of height; a single line gets one font height.
  l->setFixedSize(width, wraps ? 2 * fm.lineSpacing() : fm.height());
  // Unwrapped, the label goes back to the "Current value" row, Tw(3960) = 264 pixels; wrapped, it
  // starts just below the parameter name.
  l->move(l->x(), wraps ? lblParamName->geometry().bottom() + 1 : Tw(3960));
}

void SurfaceForm::Sync() {
  SurfaceWindowData* w = FindSurfaceWindow(handle_);
  // The core no longer holds this window, so there is nothing to show.
  if (w == nullptr) return;
  syncing_ = true;
  const SurfaceFormState& f = w->Form;
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(QString::fromStdString(w->Caption));
  setWindowTitle(QString::fromStdString(w->Caption));
  // Any CutPlaneType outside 0 to 2, for example 3 or -1, shows X-Y.
  optCPlane[w->Control.CutPlaneType >= 0 && w->Control.CutPlaneType <= 2 ? w->Control.CutPlaneType : 0]
      ->setChecked(true);
  optCPlane[2]->setEnabled(f.XZEnabled);
  optCurveType[f.CurvePolar != 0 ? 1 : 0]->setChecked(true);
  optCurveType[1]->setEnabled(f.PolarEnabled);
  chkCplane->setChecked(f.ShowCutChecked);
  chkAxes->setChecked(f.ShowAxesChecked);
  chkGrid->setChecked(f.ShowGridChecked);
  chkPerspective->setChecked(f.PerspectiveChecked);
  // The range is set before the value, so the value is not clamped to the old range: with -10 to
  // 10 still set, a value of 30 for a new 0 to 50 range would become 10.
  Slider1->setRange(f.SliderMin, f.SliderMax);
  Slider1->setValue(f.SliderValue);
  const QString cut = QString::fromStdString(f.CutValueText);
  // Text is written only when it differs, so a field the user is typing in keeps its cursor and
  // selection.
  if (txtCutValue->text() != cut) txtCutValue->setText(cut);
  lblDataCoords->setText(QString::fromStdString(f.DataCoordsText));
  lblParamName->setText(QString::fromStdString(w->ParamNameText));
  // The label is refitted only when its text changes, because the fit depends on the text's width.
  if (lblParamUnits->text() != QString::fromStdString(w->ParamUnitsText)) {
    lblParamUnits->setText(QString::fromStdString(w->ParamUnitsText));
    FitUnitsLabel();
  }
  const QString value = QString::fromStdString(w->ParamValueText);
  if (txtParamValue->text() != value) txtParamValue->setText(value);
  // An empty core text shows as "0", the same as the starting text.
  lblCurrentScan->setText(QString::fromStdString(w->CurrentScanText.empty() ? "0" : w->CurrentScanText));
  lblTotScans->setText(QString::fromStdString(w->TotScansText.empty() ? "0" : w->TotScansText));
  cmdNextScan->setEnabled(f.NextScanEnabled);
  cmdCancel->setEnabled(f.CancelEnabled);
  DrawSurface(TorvSurface1->canvas(), *w);
  if (w->Graph.Drawn) {
    DrawTraceGraph(SimpleGraph1->canvas(), w->Graph);
  } else {
    // With no trace drawn, the graph is cleared to white so an earlier trace does not stay on
    // screen.
    Canvas& g = SimpleGraph1->canvas();
    g.SetBackColor(Rgb(255, 255, 255));
    g.Cls();
    g.Refresh();
  }
  if (w->Form.FocusCutValue) {
    // The request is cleared before focusing, so only this Sync moves focus to the cut value and
    // later ones leave focus alone.
    w->Form.FocusCutValue = false;
    txtCutValue->setFocus();
  }
  syncing_ = false;
}

}  // namespace qv::gui
