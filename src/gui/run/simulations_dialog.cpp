#include "gui/run/simulations_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include "gui/platform/dialog_setup.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/param_setup.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void Show(QWidget* w, bool shown, bool enabled = true) {
  w->setVisible(shown);
  w->setEnabled(enabled);
}

}  // namespace

QLabel* SimulationsDialog::Label(QWidget* parent, const char* name, const char* text, int x,
                                 int y) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

NumericBox* SimulationsDialog::Box(QWidget* parent, const char* name, int x, int y, SimBox box) {
  auto* b = new NumericBox(BoxKeys::Any, parent);
  b->setObjectName(name);
  b->setGeometry(x, y, 90, 22);
  b->setText("0");
  Watch(b, box);
  return b;
}

void SimulationsDialog::Watch(NumericBox* b, SimBox box) {
  boxes_.emplace_back(box, b);
  leaving_->Watch(b, [this, b, box] { return Left(b, box); });
}

NumericBox* SimulationsDialog::BoxOf(SimBox box) const {
  for (const auto& [shown, b] : boxes_) {
    if (shown == box) return b;
  }
  return nullptr;
}

void SimulationsDialog::PutTexts(int method) {
  for (const auto& [box, text] : SimBoxTexts(method)) {
    if (NumericBox* b = BoxOf(box)) b->setText(Text(text));
  }
}

bool SimulationsDialog::Left(NumericBox* b, SimBox box) {
  if (!b->isVisible() || !b->isEnabled()) return true;
  const auto reset = LeaveSimBox(box, b->text().toStdString());
  if (!reset) return true;
  host().Beep();
  b->setText(Text(*reset));
  return false;
}

SimulationsDialog::SimulationsDialog(QWidget* parent)
    : QDialog(parent), leaving_(new BoxLeaving(*this)) {
  Build();
  Open();
}

void SimulationsDialog::Build() {
  SetUpDialog(*this, "frmSimulations", "Simulation Specifications...", kFixedDialog);
  setFixedSize(560, 530);

  fraFieldData = new QGroupBox(" Field Data ", this);
  fraFieldData->setObjectName("fraFieldData");
  fraFieldData->setGeometry(10, 10, 330, 270);
  lblNoDataPoints = Label(fraFieldData, "lblNoDataPoints", "No. of data points:", 10, 28);
  txtNoDataPoints = Box(fraFieldData, "txtNoDataPoints", 130, 24, SimBox::NoDataPoints);
  txtNoDataPoints->setText("10");
  lblMaxField = Label(fraFieldData, "lblMaxField", "Max. Field (kA/m):", 10, 62);
  lblField = Label(fraFieldData, "lblField", "Field (kA/m):", 10, 80);
  lblAmplitude = Label(fraFieldData, "lblAmplitude", "Amplitude (kA/m):", 10, 98);
  txtMaxField = Box(fraFieldData, "txtMaxField", 10, 82, SimBox::MaxField);
  lblMinField = Label(fraFieldData, "lblMinField", "Min. Field (kA/m):", 170, 62);
  lblFieldDuration = Label(fraFieldData, "lblFieldDuration", "Peak Field duration (ns):", 170, 80);
  txtMinField = Box(fraFieldData, "txtMinField", 170, 82, SimBox::MinField);
  lblRiseTime = Label(fraFieldData, "lblRiseTime", "Rise time (ns):", 10, 116);
  txtRiseTime = Box(fraFieldData, "txtRiseTime", 10, 136, SimBox::RiseTime);
  lblFallTime = Label(fraFieldData, "lblFallTime", "Fall time (ns):", 170, 116);
  txtFallTime = Box(fraFieldData, "txtFallTime", 170, 136, SimBox::FallTime);
  lblFieldPolar = Label(fraFieldData, "lblFieldPolar", "Polar Angle (Deg.):", 10, 200);
  txtFieldPolar = Box(fraFieldData, "txtFieldPolar", 10, 220, SimBox::FieldPolar);
  lblFieldAzim = Label(fraFieldData, "lblFieldAzim", "Azimuth Angle (Deg.):", 170, 200);
  txtFieldAzim = Box(fraFieldData, "txtFieldAzim", 170, 220, SimBox::FieldAzim);
  // The rotation's two range frames side by side, each with its Start and
  // End box (pixels in the frame; a label sits 4 below its box's top).
  auto rangeFrame = [this](const char* name, const char* caption, int x, int width) {
    auto* frame = new QGroupBox(caption, fraFieldData);
    frame->setObjectName(name);
    frame->setGeometry(x, 120, width, 140);
    return frame;
  };
  auto rangeBox = [this](QGroupBox* frame, const char* labelName, const char* caption, int y,
                         const char* name, SimBox box) {
    Label(frame, labelName, caption, 8, y + 4);
    return Box(frame, name, 55, y, box);
  };
  fraPolarRange = rangeFrame("fraPolarRange", " Polar angle range (Deg.) ", 5, 155);
  txtStartPolar =
      rangeBox(fraPolarRange, "lblStartPolar", "Start:", 26, "txtStartPolar", SimBox::StartPolar);
  txtEndPolar = rangeBox(fraPolarRange, "lblEndPolar", "End:", 76, "txtEndPolar", SimBox::EndPolar);
  fraAzimRange = rangeFrame("fraAzimRange", " Azimuth angle range (Deg.) ", 165, 160);
  txtStartAzim =
      rangeBox(fraAzimRange, "lblStartAzim", "Start:", 26, "txtStartAzim", SimBox::StartAzim);
  txtEndAzim = rangeBox(fraAzimRange, "lblEndAzim", "End:", 76, "txtEndAzim", SimBox::EndAzim);
  // Each range frame as wide as its caption needs ("Azimuth angle range
  // (Deg.)" whole): the field-data frame, and the run method's column and
  // the dialog beside it, widen with them.
  const int polarW = std::max(fraPolarRange->width(), fraPolarRange->minimumSizeHint().width());
  const int azimW = std::max(fraAzimRange->width(), fraAzimRange->minimumSizeHint().width());
  fraPolarRange->resize(polarW, fraPolarRange->height());
  fraAzimRange->setGeometry(fraPolarRange->x() + polarW + 5, fraAzimRange->y(), azimW,
                            fraAzimRange->height());
  const int widen = std::max(0, fraAzimRange->geometry().right() + 6 - fraFieldData->width());

  lblRunMethod = Label(this, "lblRunMethod", "Run Method:", 360, 14);
  cboRunMethod = new QComboBox(this);
  cboRunMethod->setObjectName("cboRunMethod");
  cboRunMethod->setGeometry(360, 34, 180, 24);
  chkParamData = new QCheckBox("Generate parametric data", this);
  chkParamData->setObjectName("chkParamData");
  chkParamData->move(360, 70);
  chkParamData->setEnabled(false);

  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdHelp = new QPushButton("&Help", this);  // does nothing
  cmdOK->setObjectName("cmdOK");
  cmdCancel->setObjectName("cmdCancel");
  cmdHelp->setObjectName("cmdHelp");
  cmdOK->setGeometry(130, 492, 90, 28);
  cmdCancel->setGeometry(230, 492, 90, 28);
  cmdHelp->setGeometry(330, 492, 90, 28);
  cmdOK->setDefault(true);
  leaving_->SetCancel(cmdCancel);
  BuildParamFrame();
  if (widen > 0) {
    // The run method's column moves right, the parametric frame widens and
    // the buttons stay centred under it.
    fraFieldData->resize(fraFieldData->width() + widen, fraFieldData->height());
    fraPSSpecs->resize(fraPSSpecs->width() + widen, fraPSSpecs->height());
    for (QWidget* w : std::initializer_list<QWidget*>{lblRunMethod, cboRunMethod, chkParamData})
      w->move(w->x() + widen, w->y());
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, cmdHelp})
      w->move(w->x() + widen / 2, w->y());
    setFixedSize(width() + widen, height());
  }
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // By click or by Enter: the box the focus is in counts first, and a
    // refused text keeps the dialog open with the focus on it.
    if (!leaving_->Commit()) return;
    accepted_ = true;
    AcceptSimDialog();
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cboRunMethod, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i < 0) return;
    Run.RunMethod = static_cast<int16_t>(i);
    DisplayMode(i);
    // A scan on: the lists and the greying follow the new method (Rotation
    // greys the check box, so the scan is turned off there).
    if (Run.ParamScanOn != 0) {
      if (i == kRunRotation) {
        chkParamData->setChecked(false);
      } else {
        PSPlotTypeClick(Run.ParamPlotType != 0 ? 1 : 0);
      }
      SyncParamFrame();
    }
  });
}

void SimulationsDialog::Open() {
  // The list's own choices below are no user's: the method is chosen here.
  const QSignalBlocker quiet(cboRunMethod);
  // 1. Centred on the screen, not accepted (accepted_ starts false).
  if (QScreen* s = QApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  // 2. The run-method list: Field Pulse only in a dynamic calculation.
  const char* methods[] = {"Single", "Loop", "Rotation", "Field Pulse"};
  for (int i = 0; i < SimMethodCount(); ++i) cboRunMethod->addItem(methods[i]);
  // 3, 4. A method the list does not hold opens as Single; its layout and
  // its boxes (OpenParamFrame keeps the parameter and its values aside).
  const int index = OpenSimDialog();
  cboRunMethod->setCurrentIndex(index);
  DisplayMode(index);
  // 5. The check box shows ParamScanOn; OpenParamFrame runs its handler.
  {
    const QSignalBlocker checkQuiet(chkParamData);
    chkParamData->setChecked(Run.ParamScanOn != 0);
  }
  // 6. The field labels in the display units.
  const bool cgs = CGSUnits != 0;
  lblField->setText(cgs ? "Field (Oe):" : "Field (kA/m):");
  lblMaxField->setText(cgs ? "Max. Field (Oe):" : "Max. Field (kA/m):");
  lblMinField->setText(cgs ? "Min. Field (Oe):" : "Min. Field (kA/m):");
  lblAmplitude->setText(cgs ? "Amplitude (Oe):" : "Amplitude (kA/m):");
  for (QLabel* l : {lblField, lblMaxField, lblMinField, lblAmplitude}) l->adjustSize();
  // 7. The parametric frame: its lists, the stored parameter, start and end.
  OpenParamFrame();
  // 8. The number of sweeps (the box outside the run-method layouts).
  PutTexts(kEveryMethod);
  SyncParamFrame();
  // 9. The backups: the settings as the whole opening left them.
  SaveToBackups();
}

void SimulationsDialog::BuildParamFrame() {
  fraPSSpecs = new QGroupBox(" Parametric simulation specifications ", this);
  fraPSSpecs->setObjectName("fraPSSpecs");
  fraPSSpecs->setGeometry(10, 290, 540, 190);
  fraPSPlotType = new QGroupBox(" Surface plot type ", fraPSSpecs);
  fraPSPlotType->setObjectName("fraPSPlotType");
  fraPSPlotType->setGeometry(8, 24, 160, 90);
  const char* types[2] = {"For magnetic system", "For external fields"};
  for (int i = 0; i < 2; ++i) {
    optPSPlotType[i] = new QRadioButton(types[i], fraPSPlotType);
    optPSPlotType[i]->setObjectName(QString("optPSPlotType%1").arg(i));
    optPSPlotType[i]->setGeometry(10, 26 + 28 * i, 145, 22);
    connect(optPSPlotType[i], &QRadioButton::clicked, this, [this, i] {
      PSPlotTypeClick(i);
      SyncParamFrame();
    });
  }
  lblPSGroup = Label(fraPSSpecs, "lblPSGroup", "Group:", 180, 26);
  cboPSGroup = new QComboBox(fraPSSpecs);
  cboPSGroup->setObjectName("cboPSGroup");
  cboPSGroup->setGeometry(180, 44, 150, 24);
  lblPSElem = Label(fraPSSpecs, "lblPSElem", "Element:", 180, 74);
  cboPSElem = new QComboBox(fraPSSpecs);
  cboPSElem->setObjectName("cboPSElem");
  cboPSElem->setGeometry(180, 92, 150, 24);
  lblPSParam = Label(fraPSSpecs, "lblPSParam", "Parameters:", 340, 26);
  lstPSParam = new QListWidget(fraPSSpecs);
  lstPSParam->setObjectName("lstPSParam");
  lstPSParam->setGeometry(340, 44, 192, 96);
  lblPSStartVal = Label(fraPSSpecs, "lblPSStartVal", "Start value:", 8, 152);
  txtPSStartVal = new NumericBox(BoxKeys::Any, fraPSSpecs);
  txtPSStartVal->setObjectName("txtPSStartVal");
  txtPSStartVal->setGeometry(80, 148, 90, 22);
  lblPSEndVal = Label(fraPSSpecs, "lblPSEndVal", "End value:", 185, 152);
  txtPSEndVal = new NumericBox(BoxKeys::Any, fraPSSpecs);
  txtPSEndVal->setObjectName("txtPSEndVal");
  txtPSEndVal->setGeometry(255, 148, 90, 22);
  lblPSNumSweeps = Label(fraPSSpecs, "lblPSNumSweeps", "No. of sweeps:", 360, 152);
  txtPSNumSweeps = Box(fraPSSpecs, "txtPSNumSweeps", 450, 148, SimBox::NumSweeps);
  txtPSNumSweeps->resize(80, 22);
  txtPSStartVal->setText("0");
  txtPSEndVal->setText("0");
  txtPSNumSweeps->setText("10");
  fraPSSpecs->setEnabled(false);

  connect(chkParamData, &QCheckBox::toggled, this, [this](bool on) {
    PSCheckClick(on);
    SyncParamFrame();
  });
  connect(cboPSGroup, &QComboBox::activated, this, [this](int i) {
    PSGroupClick(i);
    SyncParamFrame();
  });
  connect(cboPSElem, &QComboBox::activated, this, [this](int i) {
    PSElemClick(i);
    SyncParamFrame();
  });
  connect(lstPSParam, &QListWidget::currentRowChanged, this, [this](int i) {
    if (i < 0) return;
    PSParamClick(i);
    SyncParamFrame();
  });
  // A click on the entry already chosen changes no row, yet it chooses the
  // parameter again (for the element chosen since, say).
  lstPSParam->viewport()->installEventFilter(this);
  auto leave = [this](NumericBox* b, bool (*read)(const std::string&)) {
    leaving_->Watch(b, [this, b, read] {
      if (!b->isEnabled() || read(b->text().toStdString())) return true;
      host().Beep();
      SyncParamFrame();
      return false;
    });
  };
  leave(txtPSStartVal, LeavePSStartBox);
  leave(txtPSEndVal, LeavePSEndBox);
}

void SimulationsDialog::SyncParamFrame() {
  const ParamFrame& f = PSFrame;
  fraPSSpecs->setEnabled(f.enabled);
  SetEnabled({lblPSGroup, cboPSGroup, lblPSElem, cboPSElem}, f.groupListsEnabled);
  SetEnabled({lblPSParam, lstPSParam}, f.paramListEnabled);
  const int type = Run.ParamPlotType != 0 ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    optPSPlotType[i]->blockSignals(true);
    optPSPlotType[i]->setChecked(i == type);
    optPSPlotType[i]->blockSignals(false);
  }
  auto fill = [](QComboBox* c, const std::vector<std::string>& items, int sel) {
    c->blockSignals(true);
    c->clear();
    for (const std::string& t : items) c->addItem(Text(t));
    c->setCurrentIndex(sel);
    c->blockSignals(false);
  };
  fill(cboPSGroup, f.groups, f.group);
  fill(cboPSElem, f.elements, f.element);
  lstPSParam->blockSignals(true);
  bool same = lstPSParam->count() == static_cast<int>(f.params.size());
  for (int i = 0; same && i < lstPSParam->count(); ++i)
    same = lstPSParam->item(i)->text() == Text(f.params[static_cast<std::size_t>(i)]);
  if (!same) {
    lstPSParam->clear();
    for (const std::string& t : f.params) lstPSParam->addItem(Text(t));
  }
  lstPSParam->setCurrentRow(f.param);
  lstPSParam->blockSignals(false);
  txtPSStartVal->setText(Text(f.startText));
  txtPSEndVal->setText(Text(f.endText));
  for (const auto& [name, on] : PSFrame.inputSwitches) {
    if (auto* w = findChild<QWidget*>(QString::fromStdString(name))) w->setEnabled(on);
  }
  PSFrame.inputSwitches.clear();
}

void SimulationsDialog::DisplayMode(int method) {
  const bool single = method == kRunSingle, loop = method == kRunLoop, rot = method == kRunRotation,
             pulse = method == kRunFieldPulse;
  Show(lblNoDataPoints, true, !single);
  Show(txtNoDataPoints, true, !single);
  Show(lblMaxField, loop);
  Show(lblField, single || rot);
  lblField->move(lblField->x(), lblMaxField->y());
  Show(lblAmplitude, pulse);
  lblAmplitude->move(lblAmplitude->x(), lblMaxField->y());
  Show(txtMaxField, true);
  // The box below is the peak's duration in a Field Pulse: its caption
  // stands there alone (both captions at one place would be drawn over
  // each other).
  Show(lblMinField, !pulse, loop);
  Show(lblFieldDuration, pulse);
  lblFieldDuration->move(lblFieldDuration->x(), lblMinField->y());
  Show(txtMinField, true, loop || pulse);
  for (QWidget* w : {static_cast<QWidget*>(lblRiseTime), static_cast<QWidget*>(txtRiseTime),
                     static_cast<QWidget*>(lblFallTime), static_cast<QWidget*>(txtFallTime)})
    Show(w, pulse);
  for (QWidget* w : {static_cast<QWidget*>(lblFieldPolar), static_cast<QWidget*>(txtFieldPolar),
                     static_cast<QWidget*>(lblFieldAzim), static_cast<QWidget*>(txtFieldAzim)})
    Show(w, !rot);
  Show(fraPolarRange, rot);
  Show(fraAzimRange, rot);
  chkParamData->setEnabled(!rot);
  PutTexts(method);
}

bool SimulationsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstPSParam->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const int row = lstPSParam->indexAt(press->position().toPoint()).row();
    if (press->button() == Qt::LeftButton && row >= 0 && row == lstPSParam->currentRow() &&
        lstPSParam->isEnabled()) {
      PSParamClick(row);
      SyncParamFrame();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SimulationsDialog::done(int result) {
  // Cancel, Esc, the close box or the system: every setting back as found;
  // the box the focus leaves as the dialog hides stores nothing.
  leaving_->Forget();
  if (!accepted_) CancelSimDialog();
  QDialog::done(result);
}

void ShowSimulationsDialog(QWidget* parent) {
  SimulationsDialog d(parent);
  d.exec();
}

}  // namespace qv::gui
