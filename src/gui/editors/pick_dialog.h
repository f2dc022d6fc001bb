// The coupling-partner pick dialogs frmElemToXCouple ("Select element to
// Exchange Couple") and frmElemToGCouple ("Select element to GMR couple"):
// an editable combo box of the working group's element names, OK and
// Cancel.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;

namespace qv::gui {

class PickPartnerDialog : public QDialog {
  Q_OBJECT
 public:
  // kind 'x' exchange, 'g' GMR.
  PickPartnerDialog(char kind, const std::vector<std::string>& names, QWidget* parent = nullptr);
  QComboBox* combo = nullptr;  // cboElemToXCouple / cboElemToGCouple
  // After OK: the index of the entry chosen (PickedEntry: the selected one,
  // or the first matching a typed text), -1 when the text matches no entry;
  // -1 after Cancel.
  int16_t picked() const { return picked_; }
  void cmdOK_Click();

 private:
  int16_t picked_ = -1;
  std::vector<std::string> names_;
};

// Shows the dialog modally and returns its pick.
int16_t PickPartner(char kind, const std::vector<std::string>& names, QWidget* parent);

}  // namespace qv::gui
