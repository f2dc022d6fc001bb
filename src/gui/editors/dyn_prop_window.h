// The "Dynamic Properties..." dialog (frmDynProp), modal, opened by the
// element editor's caption-less button beside "Dynamic Properties:".  It
// edits the element editor's working damping constant and
// gyromagnetic-ratio index (DynamicProps); the editor writes them into
// the element when it stores it.
#pragma once

#include <QDialog>

#include "editors/dyn_prop_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::gui {

class DynPropWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DynPropWindow(const DynamicProps& values, QWidget* parent = nullptr);

  QLabel* lblDampConst = nullptr;   // "Damping Constant (GHz/Oe) :", C.G.S.
  QLabel* lblDampConst2 = nullptr;  // "Damping Constant (GHz/kA/m) :", S.I.
  QLineEdit* txtDampConst = nullptr;
  QLabel* lblGyroRatio = nullptr;
  QComboBox* cboGyroRatio = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  // The values after OK (as given before).
  const DynamicProps& values() const { return values_; }
  void cmdOK_Click();

 private:
  DynamicProps values_;
  DynPropForm form_;
};

// The element editor's SScmdDynamicProperties: runs the dialog on values;
// after OK they hold the entered damping (GHz/Oe) and ratio index and true
// is returned; Cancel and the close box leave them unchanged.
bool ShowDynPropDialog(QWidget* parent, DynamicProps& values);

}  // namespace qv::gui
