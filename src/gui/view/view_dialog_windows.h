// The two view-settings dialogs: ScaleFactors ("Scale Factors", opened by
// the device window's scale button) and frmPresent ("Presentation", opened
// by the element editor's Presentation button).  Their logic is the core's
// (view/view_dialogs.h); the windows only bind widgets to it.
#pragma once

#include <QDialog>
#include <array>

#include "view/view_dialogs.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qv::gui {

class NumericBox;

class ScaleFactorsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ScaleFactorsDialog(QWidget* parent = nullptr);

  NumericBox* X_Scale = nullptr;      // "Horiz. Scale:"
  NumericBox* Z_Scale = nullptr;      // "Vert. Scale: "
  NumericBox* Angle_Scale = nullptr;  // "Angle:", degrees
  QPushButton* ApplyButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;

  // Stores the three values and redraws (the dialog then closes); a box
  // whose text is refused (its message names it and the range) shows the
  // value before, takes the focus, and the dialog stays.
  void ApplyButton_Click();
};

// Shows ScaleFactors modally; true when Apply stored new values.
bool ShowScaleFactorsDialog(QWidget* parent);

class PresentWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PresentWindow(const PresentationValues& values, QWidget* parent = nullptr);

  std::array<QRadioButton*, 2> optOA{};  // "Element Outline", "Magnetization arrows"
  QLabel* picColor = nullptr;            // the selected colour as its background
  QPushButton* cmdColor = nullptr;       // "Co&lor"
  QComboBox* cboArrowDensity = nullptr;  // "1" to "10"
  QPushButton* cmdClose = nullptr;       // "&Close"

  const PresentationValues& values() const { return logic_.values(); }

 private:
  void ShowColor();
  PresentDialog logic_;
};

// Shows frmPresent modally on the element editor's working values and
// returns them as the dialog leaves them (there is no cancel: changes are
// made as the controls are used).
PresentationValues ShowPresentDialog(const PresentationValues& values, QWidget* parent);

}  // namespace qv::gui
