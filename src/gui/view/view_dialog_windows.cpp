/*
 * Builds two modal dialogs over core logic. Scale Factors fills three unsigned boxes from
 * ScaleFactorsLoad and, on Apply, passes their texts to ScaleFactorsApply, closing only when none
 * is refused. Presentation keeps its values in logic_, forwards each radio, colour and density
 * action to it and repaints the colour swatch from it; ShowPresentDialog hands back the values
 * once the dialog closes.
 */
#include "gui/view/view_dialog_windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/app/notice_windows.h"
#include "gui/platform/dialog_setup.h"
#include "gui/platform/numeric_box.h"
#include "gui/platform/painter_canvas.h"

namespace qv::gui {

// ---- ScaleFactors ------------------------------------------------------------

ScaleFactorsDialog::ScaleFactorsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ScaleFactors");
  setWindowTitle("Scale Factors");
  setModal(true);
  auto* grid = new QGridLayout(this);
  auto box = [this, grid](const char* name, const char* caption, int row) {
    auto* b = new NumericBox(BoxKeys::Unsigned, this);
    b->setObjectName(name);
    auto* label = new QLabel(caption, this);
    label->setBuddy(b);
    grid->addWidget(label, row, 0);
    grid->addWidget(b, row, 1);
    return b;
  };
  X_Scale = box("X_Scale", "Horiz. Scale:", 0);
  Z_Scale = box("Z_Scale", "Vert. Scale: ", 1);
  Angle_Scale = box("Angle_Scale", "Angle:", 2);
  auto* buttons = new QVBoxLayout;
  ApplyButton = AddButton(buttons, this, "&Apply", "ApplyButton");
  ApplyButton->setDefault(true);
  CancelButton = AddButton(buttons, this, "&Cancel", "CancelButton");  // Escape rejects the dialog too
  HelpButton = AddButton(buttons, this, "&Help", "HelpButton");
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 4, 1);
  // The button column spans rows 0 to 3 and the empty row 3 takes any spare height, so the three
  // boxes stay at the top.
  grid->setRowStretch(3, 1);

  // The texts are in box order, 0 horizontal, 1 vertical, 2 angle; ApplyButton_Click relies on the
  // same order.
  const ScaleFactorTexts texts = ScaleFactorsLoad();
  X_Scale->setText(QString::fromStdString(texts[0]));
  Z_Scale->setText(QString::fromStdString(texts[1]));
  Angle_Scale->setText(QString::fromStdString(texts[2]));

  connect(ApplyButton, &QPushButton::clicked, this, &ScaleFactorsDialog::ApplyButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    WarningNotice notice(this);
    notice.exec();
  });
  setFixedSize(sizeHint());
}

void ScaleFactorsDialog::ApplyButton_Click() {
  const std::array<NumericBox*, 3> boxes = {X_Scale, Z_Scale, Angle_Scale};
  // Holds the index of a refused text, or nothing when all are taken; a refused vertical scale
  // gives 1 and so Z_Scale.
  const std::optional<int> bad =
      ScaleFactorsApply({X_Scale->text().toStdString(), Z_Scale->text().toStdString(),
                         Angle_Scale->text().toStdString()});
  if (bad) {
    // The value before back in the refused box, which takes the focus.
    const auto k = static_cast<std::size_t>(*bad);
    NumericBox* b = boxes[k];
    b->setText(QString::fromStdString(ScaleFactorsLoad()[k]));
    b->setFocus();
    // Selecting the restored text lets the next keys replace it; the dialog stays open.
    b->selectAll();
    return;
  }
  accept();
}

bool ShowScaleFactorsDialog(QWidget* parent) {
  ScaleFactorsDialog dialog(parent);
  // True only when Apply accepted; Cancel, Escape and the close box give false.
  return dialog.exec() == QDialog::Accepted;
}

// ---- frmPresent --------------------------------------------------------------

PresentWindow::PresentWindow(const PresentationValues& values, QWidget* parent)
    : QDialog(parent), logic_(values) {
  // Fixed tool-window border, no minimize or maximize button.
  SetUpDialog(*this, "frmPresent", "Presentation", kToolWindow | Qt::CustomizeWindowHint);
  setModal(true);
  auto* top = new QVBoxLayout(this);
  auto* colours = new QHBoxLayout;
  auto* options = new QVBoxLayout;
  optOA[0] = new QRadioButton("Element Outline", this);
  optOA[1] = new QRadioButton("Magnetization arrows", this);
  // The two radios share a parent, so Qt makes them exclusive; each passes its index to the logic,
  // and the swatch is then repainted from shownColor().
  for (int i = 0; i < 2; ++i) {
    optOA[static_cast<std::size_t>(i)]->setObjectName(QString("optOA%1").arg(i));
    options->addWidget(optOA[static_cast<std::size_t>(i)]);
    connect(optOA[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
      logic_.optOA_Click(i);
      ShowColor();
    });
  }
  optOA[0]->setChecked(true);
  colours->addLayout(options);
  picColor = new QLabel(this);
  picColor->setObjectName("picColor");
  picColor->setFixedSize(48, 32);
  picColor->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Needed for the Window colour that ShowColor sets to fill the label.
  picColor->setAutoFillBackground(true);
  colours->addWidget(picColor);
  cmdColor = AddButton(colours, this, "Co&lor", "cmdColor");
  top->addLayout(colours);

  auto* density = new QHBoxLayout;
  density->addWidget(new QLabel("Arrow Density:", this));
  cboArrowDensity = new QComboBox(this);
  cboArrowDensity->setObjectName("cboArrowDensity");
  // Items read 1 to kDensityItems, so index i stands for density i + 1; the starting index comes
  // from logic_.
  for (int i = 1; i <= kDensityItems; ++i) cboArrowDensity->addItem(QString::number(i));
  cboArrowDensity->setCurrentIndex(logic_.densityIndex());
  density->addWidget(cboArrowDensity);
  density->addStretch();
  cmdClose = AddButton(density, this, "&Close", "cmdClose");
  top->addLayout(density);

  connect(cmdColor, &QPushButton::clicked, this, [this] {
    logic_.cmdColor_Click();
    ShowColor();
  });
  connect(cboArrowDensity, &QComboBox::activated, this,
          [this](int index) { logic_.cboArrowDensity_Click(index); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  ShowColor();
  setFixedSize(sizeHint());
}

void PresentWindow::ShowColor() {
  QPalette p = picColor->palette();
  p.setColor(QPalette::Window, ToQColor(logic_.shownColor()));
  picColor->setPalette(p);
}

PresentationValues ShowPresentDialog(const PresentationValues& values, QWidget* parent) {
  PresentWindow dialog(values, parent);
  // The result of exec is ignored: dialog.values() is returned however the dialog was closed,
  // Escape and the title bar included.
  dialog.exec();
  return dialog.values();
}

}  // namespace qv::gui
