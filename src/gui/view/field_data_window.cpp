/*
 * Builds the Field Data dialog from a grid of captioned line edits and two angle frames, and moves
 * its contents to and from a FieldDataForm held in form_. The constructor loads the form and shows
 * it; choosing a method passes form_ through ChooseFieldDataMethod and shows it again, with Show
 * deciding which rows are visible; Accept reads the widgets back over a copy of form_ and hands it
 * to AcceptFieldData. Key presses in the combo and the line edits are filtered here and routed
 * through the boxes_ map to the core's key handlers.
 */
#include "gui/view/field_data_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/app/notice_windows.h"
#include "gui/platform/dialog_setup.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

FieldDataWindow::FieldDataWindow(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, nullptr, "Field Data", kToolWindow);

  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  grid->addWidget(new QLabel("Run Method:", this), 0, 0);
  RunMethodCombo = new QComboBox(this);
  RunMethodCombo->addItems({"Single", "Loop", "Rotation"});
  // No item is selected until Show sets one from a form whose Method is 0 or above.
  RunMethodCombo->setCurrentIndex(-1);
  grid->addWidget(RunMethodCombo, 0, 1);

  auto addBox = [&](QLineEdit*& box, QLabel*& label, const char* caption, FieldDataBox kind,
                    int row) {
    label = new QLabel(caption, this);
    box = new QLineEdit(this);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    // boxes_ ties each edit to its kind so that eventFilter knows which core key rule to apply.
    boxes_[box] = kind;
    box->installEventFilter(this);
  };
  addBox(DataPoints, lblDataPoints, "No. of Data Points:", FieldDataBox::DataPoints, 1);
  DataPoints->setText("10");
  addBox(LFMaxField, lblMaxField, "Max. Field (kA/m):", FieldDataBox::LFMaxField, 2);
  addBox(LFMinField, lblMinField, "Min. Field (kA/m):", FieldDataBox::LFMinField, 3);
  addBox(Azimuth, lblAzimuth, "Polar Angle (Deg.):", FieldDataBox::Azimuth, 4);
  addBox(Poles, lblPoles, "Azimuth Angle (Deg.):", FieldDataBox::Poles, 5);

  auto addFrame = [&](QGroupBox*& frame, const char* title, QLineEdit*& start, QLineEdit*& end,
                      FieldDataBox startKind, FieldDataBox endKind) {
    frame = new QGroupBox(title, this);
    auto* g = new QGridLayout(frame);
    start = new QLineEdit(frame);
    end = new QLineEdit(frame);
    g->addWidget(new QLabel("Start Angle:", frame), 0, 0);
    g->addWidget(start, 0, 1);
    g->addWidget(new QLabel("End Angle:", frame), 1, 0);
    g->addWidget(end, 1, 1);
    boxes_[start] = startKind;
    boxes_[end] = endKind;
    start->installEventFilter(this);
    end->installEventFilter(this);
    top->addWidget(frame);
  };
  addFrame(PolarFrame, " Polar Angle (Deg.) ", tbAzStartAng, tbAzEndAng, FieldDataBox::tbAzStartAng,
           FieldDataBox::tbAzEndAng);
  addFrame(AzimuthFrame, " Azimuth Angle (Deg.) ", tbPolStartAng, tbPolEndAng,
           FieldDataBox::tbPolStartAng, FieldDataBox::tbPolEndAng);

  auto* buttons = new QHBoxLayout;
  auto* accept = AddButton(buttons, this, "&Accept Data");
  auto* cancel = AddButton(buttons, this, "&Cancel");
  auto* help = AddButton(buttons, this, "&Help");
  top->addLayout(buttons);
  RunMethodCombo->installEventFilter(this);

  connect(accept, &QPushButton::clicked, this, &FieldDataWindow::AcceptDataButton_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    WarningNotice notice(this);  // frmWarning, modal
    notice.exec();
  });
  // activated fires only on a user choice, not on the setCurrentIndex in Show, so showing a form
  // never re-enters MethodChosen.
  connect(RunMethodCombo, &QComboBox::activated, this, &FieldDataWindow::MethodChosen);

  form_ = LoadFieldData();
  Show(form_);
}

void FieldDataWindow::Show(const FieldDataForm& f) {
  if (f.Method >= 0) RunMethodCombo->setCurrentIndex(f.Method);
  DataPoints->setText(Q(f.DataPoints));
  LFMaxField->setText(Q(f.LFMaxField));
  LFMinField->setText(Q(f.LFMinField));
  Azimuth->setText(Q(f.Azimuth));
  Poles->setText(Q(f.Poles));
  tbAzStartAng->setText(Q(f.tbAzStartAng));
  tbAzEndAng->setText(Q(f.tbAzEndAng));
  tbPolStartAng->setText(Q(f.tbPolStartAng));
  tbPolEndAng->setText(Q(f.tbPolEndAng));
  lblMaxField->setText(Q(f.LFMaxFieldCaption));
  lblMinField->setText(Q(f.LFMinFieldCaption));
  DataPoints->setVisible(f.ShowDataPoints);
  lblDataPoints->setVisible(f.ShowDataPoints);
  LFMaxField->setVisible(f.ShowLFMaxField);
  lblMaxField->setVisible(f.ShowLFMaxField);
  LFMinField->setVisible(f.ShowLFMinField);
  lblMinField->setVisible(f.ShowLFMinField);
  Azimuth->setVisible(f.ShowAzimuth);
  lblAzimuth->setVisible(f.ShowAzimuth);
  Poles->setVisible(f.ShowPoles);
  lblPoles->setVisible(f.ShowPoles);
  PolarFrame->setVisible(f.ShowPolarFrame);
  AzimuthFrame->setVisible(f.ShowAzimuthFrame);
  // Fits the dialog to the rows left visible.
  adjustSize();
}

FieldDataForm FieldDataWindow::Read() const {
  // Starting from form_ keeps what the widgets do not hold, such as the method, the captions and
  // the show flags, as the last load or method choice left them.
  FieldDataForm f = form_;
  f.DataPoints = S(DataPoints);
  f.LFMaxField = S(LFMaxField);
  f.LFMinField = S(LFMinField);
  f.Azimuth = S(Azimuth);
  f.Poles = S(Poles);
  f.tbAzStartAng = S(tbAzStartAng);
  f.tbAzEndAng = S(tbAzEndAng);
  f.tbPolStartAng = S(tbPolStartAng);
  f.tbPolEndAng = S(tbPolEndAng);
  return f;
}

void FieldDataWindow::MethodChosen(int index) {
  ChooseFieldDataMethod(form_, static_cast<int16_t>(index));
  Show(form_);
}

void FieldDataWindow::AcceptDataButton_Click() {
  const FieldDataForm f = Read();
  // The texts are read before the dialog closes; AcceptFieldData gets that copy after accept().
  accept();
  AcceptFieldData(f);
}

bool FieldDataWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  int ascii = 0;
  // Only Backspace (as 8) and single printable ASCII characters (32 to 126) reach the core;
  // Delete, arrows, Enter and non-ASCII text go to the default handling.
  if (key->key() == Qt::Key_Backspace) {
    ascii = 8;
  } else if (key->text().size() == 1 && key->text()[0].unicode() >= 32 &&
             key->text()[0].unicode() < 127) {
    ascii = key->text()[0].unicode();
  } else {
    return QDialog::eventFilter(watched, event);  // navigation and editing keys
  }
  // Every such key on the combo is consumed after RunMethodCombo_KeyPress, so the combo's own
  // keyboard search never sees it.
  if (watched == RunMethodCombo) {
    RunMethodCombo_KeyPress(ascii);
    return true;
  }
  const auto it = boxes_.find(watched);
  // A false from FieldDataKeyPress drops the key: typing a into DataPoints calls FieldDataKeyPress
  // with DataPoints and 97, and the edit gets the a only if that returns true. Objects not in
  // boxes_ get the default filtering.
  if (it != boxes_.end() && !FieldDataKeyPress(it->second, ascii)) return true;
  return QDialog::eventFilter(watched, event);
}

void ShowFieldDataDialog(QWidget* parent) {
  FieldDataWindow dialog(parent);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    // adjustSize comes first so the width and height used for centring are the final ones; without
    // a primary screen the dialog keeps its default place.
    dialog.adjustSize();
    dialog.move(r.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  dialog.exec();
}

}  // namespace qv::gui
