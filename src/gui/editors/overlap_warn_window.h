// The overlap warning box frmOverlapWarn ("WARNING - OVERLAP!!!!"), modal.
// No command opens it yet (the editors have no overlap test).
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace qv::gui {

class OverlapWarnWindow : public QDialog {
  Q_OBJECT
 public:
  OverlapWarnWindow(int32_t recordToEdit, bool addingElement, QWidget* parent = nullptr);

  QLabel* lblFirst = nullptr;   // the first element number
  QLabel* lblSecond = nullptr;  // the second element number
  QPushButton* CancelButton = nullptr;
  QPushButton* ProceedButton = nullptr;

  // kOverlapCancel or kOverlapProceed once a button closed the box.
  std::optional<int16_t> answer() const { return answer_; }

 private:
  std::optional<int16_t> answer_;
};

// Shows the box for the element editor's record recordToEdit; returns the
// value for OverlapCancelled (1 Cancel, 0 Proceed), or nothing when the box
// was closed by its frame.
std::optional<int16_t> ShowOverlapWarning(QWidget* parent, int32_t recordToEdit,
                                          bool addingElement);

}  // namespace qv::gui
