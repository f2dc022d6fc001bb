/*
 * Offers an editable combo of element names for an exchange or a GMR coupling partner. On OK it
 * resolves the combo's index and typed text to an entry index through PickedEntry.
 */
#include "gui/editors/pick_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/element_session.h"
#include "gui/platform/dialog_setup.h"

namespace qv::gui {

PickPartnerDialog::PickPartnerDialog(char kind, const std::vector<std::string>& names,
                                     QWidget* parent)
    : QDialog(parent), names_(names) {
  // Any kind other than 'x' gives the GMR names and caption.
  const bool x = kind == 'x';
  SetUpDialog(*this, x ? "frmElemToXCouple" : "frmElemToGCouple",
              x ? "Select element to Exchange Couple" : "Select element to GMR couple", kToolWindow);
  auto* v = new QVBoxLayout(this);
  combo = new QComboBox(this);
  combo->setObjectName(x ? "cboElemToXCouple" : "cboElemToGCouple");
  combo->setEditable(true);
  // Typed text is never added to the list; OK matches it against the names instead.
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& n : names) combo->addItem(QString::fromStdString(n));
  // With no names, no entry is current, so the index starts at -1.
  combo->setCurrentIndex(names.empty() ? -1 : 0);
  combo->setMinimumWidth(320);
  v->addWidget(combo);
  auto* h = new QHBoxLayout;
  auto* ok = AddButton(h, this, "&OK", "cmdOk");
  auto* cancel = AddButton(h, this, "&Cancel", "cmdCancel");
  ok->setDefault(true);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, this, &PickPartnerDialog::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PickPartnerDialog::cmdOK_Click() {
  // Both the index and the typed text are passed, since an edited text may match no entry or a
  // different one from the index.
  picked_ = PickedEntry(names_, combo->currentIndex(), combo->currentText().toStdString());
  accept();
}

int16_t PickPartner(char kind, const std::vector<std::string>& names, QWidget* parent) {
  PickPartnerDialog dialog(kind, names, parent);
  dialog.exec();
  // After Cancel or a frame close, picked_ keeps its starting value of -1.
  return dialog.picked();
}

}  // namespace qv::gui
