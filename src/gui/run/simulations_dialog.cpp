#include "gui/run/simulations_dialog.h"

#include <QApplication>
#include <QScreen>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void Show(QWidget* w, bool shown, bool enabled = true) {
  w->setVisible(shown);
  w->setEnabled(enabled);
}

}  // namespace

QLabel* SimulationsDialog::Label(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

NumericBox* SimulationsDialog::Box(QWidget* parent, const char* name, int x, int y, SimBox box) {
  auto* b = new NumericBox(KeyClass::AnyKey, parent);
  b->setObjectName(name);
  b->setGeometry(x, y, 90, 22);
  b->setText("0");
  connect(b, &NumericBox::left, this, [this, b, box] { Left(b, box); });
  return b;
}

void SimulationsDialog::Left(NumericBox* b, SimBox box) {
  if (!b->isVisible() || !b->isEnabled()) return;
  if (const auto reset = LeaveSimBox(box, b->text().toStdString())) {
    host().Beep();
    b->setText(Text(*reset));
    b->setFocus();
  }
}

SimulationsDialog::SimulationsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSimulations");
  setWindowTitle("Simulation Specifications...");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(560, 330);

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
  fraPolarRange = new QGroupBox(" Polar angle range (Deg.) ", fraFieldData);
  fraPolarRange->setObjectName("fraPolarRange");
  fraPolarRange->setGeometry(5, 120, 155, 140);
  Label(fraPolarRange, "lblStartPolar", "Start:", 8, 30);
  txtStartPolar = Box(fraPolarRange, "txtStartPolar", 55, 26, SimBox::StartPolar);
  Label(fraPolarRange, "lblEndPolar", "End:", 8, 80);
  txtEndPolar = Box(fraPolarRange, "txtEndPolar", 55, 76, SimBox::EndPolar);
  fraAzimRange = new QGroupBox(" Azimuth angle range (Deg.) ", fraFieldData);
  fraAzimRange->setObjectName("fraAzimRange");
  fraAzimRange->setGeometry(165, 120, 160, 140);
  Label(fraAzimRange, "lblStartAzim", "Start:", 8, 30);
  txtStartAzim = Box(fraAzimRange, "txtStartAzim", 55, 26, SimBox::StartAzim);
  Label(fraAzimRange, "lblEndAzim", "End:", 8, 80);
  txtEndAzim = Box(fraAzimRange, "txtEndAzim", 55, 76, SimBox::EndAzim);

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
  cmdOK->setGeometry(130, 292, 90, 28);
  cmdCancel->setGeometry(230, 292, 90, 28);
  cmdHelp->setGeometry(330, 292, 90, 28);
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    accepted_ = true;
    AcceptSimDialog();
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: the list, the chosen method, the unit captions, the backups.
  cboRunMethod->addItems({"Single", "Loop", "Rotation"});
  if (DynamicCalc != 0) cboRunMethod->addItem("Field Pulse");
  const int index = OpenSimDialog();
  chkParamData->setChecked(Run.ParamScanOn != 0);
  const bool cgs = CGSUnits != 0;
  lblField->setText(cgs ? "Field (Oe):" : "Field (kA/m):");
  lblMaxField->setText(cgs ? "Max. Field (Oe):" : "Max. Field (kA/m):");
  lblMinField->setText(cgs ? "Min. Field (Oe):" : "Min. Field (kA/m):");
  lblAmplitude->setText(cgs ? "Amplitude (Oe):" : "Amplitude (kA/m):");
  for (QLabel* l : {lblField, lblMaxField, lblMinField, lblAmplitude}) l->adjustSize();
  cboRunMethod->setCurrentIndex(index);
  DisplayMode(index);
  connect(cboRunMethod, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i < 0) return;
    Run.RunMethod = static_cast<int16_t>(i);
    DisplayMode(i);
  });
  if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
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
  Show(lblMinField, true, loop || pulse);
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
  const RunSettings& r = Run;
  auto put = [](NumericBox* b, const std::string& t) { b->setText(Text(t)); };
  if (single) {
    put(txtMaxField, SettingText(r.SingleHSet));
    put(txtFieldPolar, SettingText(r.SinglePolarDegSet));
    put(txtFieldAzim, SettingText(r.SingleAzimDegSet));
  } else if (loop) {
    put(txtNoDataPoints, FormatGeneral(static_cast<int32_t>(r.LoopPointsSet)));
    put(txtMaxField, SettingText(r.LoopHMaxSet));
    put(txtMinField, SettingText(r.LoopHMinSet));
    put(txtFieldPolar, SettingText(r.LoopPolarDegSet));
    put(txtFieldAzim, SettingText(r.LoopAzimDegSet));
  } else if (rot) {
    put(txtNoDataPoints, SettingText(r.RotPointsSet));
    put(txtMaxField, SettingText(r.RotHSet));
    put(txtStartPolar, SettingText(r.RotPolarStartSet));
    put(txtEndPolar, SettingText(r.RotPolarEndSet));
    put(txtStartAzim, SettingText(r.RotAzimStartSet));
    put(txtEndAzim, SettingText(r.RotAzimEndSet));
  } else if (pulse) {
    put(txtNoDataPoints, FormatGeneral(static_cast<int32_t>(r.PulsePoints)));
    put(txtMaxField, FormatGeneral(r.PulseAmplitude));
    put(txtMinField, FormatGeneral(r.PulsePeakTime));
    put(txtRiseTime, FormatGeneral(r.PulseRiseTime));
    put(txtFallTime, FormatGeneral(r.PulseFallTime));
    put(txtFieldPolar, FormatGeneral(r.PulsePolarDeg));
    put(txtFieldAzim, FormatGeneral(r.PulseAzimDeg));
  }
}

void SimulationsDialog::done(int result) {
  // Cancel, the close box or the system: every setting back as found.
  if (!accepted_) CancelSimDialog();
  QDialog::done(result);
}

void ShowSimulationsDialog(QWidget* parent) {
  SimulationsDialog d(parent);
  d.exec();
}

}  // namespace qv::gui
