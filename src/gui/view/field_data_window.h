// The "Field Data" dialog (frmFieldData): the field sequence of a Single,
// Loop or Rotation run.  No menu command opens it (the simulation settings
// dialog does this job); its logic is the core's FieldDataForm.
#pragma once

#include <QDialog>
#include <map>

#include "view/field_data_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qv::gui {

class FieldDataWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FieldDataWindow(QWidget* parent = nullptr);

  QComboBox* RunMethodCombo = nullptr;
  QLineEdit* DataPoints = nullptr;
  QLineEdit* LFMaxField = nullptr;
  QLineEdit* LFMinField = nullptr;
  QLineEdit* Azimuth = nullptr;
  QLineEdit* Poles = nullptr;
  QLineEdit* tbAzStartAng = nullptr;
  QLineEdit* tbAzEndAng = nullptr;
  QLineEdit* tbPolStartAng = nullptr;
  QLineEdit* tbPolEndAng = nullptr;
  QLabel* lblDataPoints = nullptr;
  QLabel* lblMaxField = nullptr;
  QLabel* lblMinField = nullptr;
  QLabel* lblAzimuth = nullptr;
  QLabel* lblPoles = nullptr;
  QGroupBox* PolarFrame = nullptr;    // " Polar Angle (Deg.) "
  QGroupBox* AzimuthFrame = nullptr;  // " Azimuth Angle (Deg.) "

  void AcceptDataButton_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(const FieldDataForm& form);  // the form's texts and boxes into the widgets
  FieldDataForm Read() const;            // the widgets' texts into a form
  void MethodChosen(int index);

  FieldDataForm form_;
  std::map<QObject*, FieldDataBox> boxes_;
};

// Shows the dialog modally, centred on the screen.
void ShowFieldDataDialog(QWidget* parent);

}  // namespace qv::gui
