/*
 * Shows a modal warning that names two overlapping layers, using text that LoadOverlapWarning
 * builds from the record and the adding flag. Each button stores its code in answer_ before it
 * closes the box. Closing by the frame sets nothing, so the caller can tell that case apart from
 * Cancel.
 */
#include "gui/editors/overlap_warn_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/overlap_warning.h"
#include "gui/platform/dialog_setup.h"

namespace qv::gui {

OverlapWarnWindow::OverlapWarnWindow(int32_t recordToEdit, bool addingElement, QWidget* parent)
    : QDialog(parent) {
  SetUpDialog(*this, "frmOverlapWarn", "WARNING - OVERLAP!!!!", kFixedDialog);
  // The box is drawn as white text on a dark blue background.
  SetBackground(*this, QColor(0, 0, 128), QColor(Qt::white));

  const OverlapWarnForm f = LoadOverlapWarning(recordToEdit, addingElement);
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);
  top->addWidget(new QLabel("Two Layers are overlapping!!!", this));
  auto* grid = new QGridLayout;
  lblFirst = new QLabel(QString::fromStdString(f.First), this);
  lblSecond = new QLabel(QString::fromStdString(f.Second), this);
  grid->addWidget(new QLabel("Layer: ", this), 0, 0);
  grid->addWidget(lblFirst, 0, 1);
  grid->addWidget(new QLabel("and Layer: ", this), 1, 0);
  grid->addWidget(lblSecond, 1, 1);
  top->addLayout(grid);
  top->addWidget(new QLabel("are overlapping.", this));
  auto* buttons = new QHBoxLayout;
  CancelButton = AddButton(buttons, this, "&Cancel");
  ProceedButton = AddButton(buttons, this, "&Proceed");
  top->addLayout(buttons);

  connect(CancelButton, &QPushButton::clicked, this, [this] {
    // The answer is set before reject, so it is in place when exec returns.
    answer_ = kOverlapCancel;
    reject();
  });
  connect(ProceedButton, &QPushButton::clicked, this, [this] {
    answer_ = kOverlapProceed;
    accept();
  });
}

std::optional<int16_t> ShowOverlapWarning(QWidget* parent, int32_t recordToEdit,
                                          bool addingElement) {
  OverlapWarnWindow box(recordToEdit, addingElement, parent);
  // The exec result is ignored, because Cancel and the frame both reject; only answer_ tells them
  // apart, staying empty after a frame close.
  box.exec();
  return box.answer();
}

}  // namespace qv::gui
