// The element editor Layer ("Media Characteristics"): one element of the
// working group in the modes add, insert, edit and clone, with its
// geometry, material, fields, currents and exchange and GMR couplings.  A
// modeless child window; its logic is the core's element session
// (editors/element_session.h), its box rules those of editors/field_rules.h.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "editors/element_session.h"
#include "gui/editors/editor_sub_window.h"
#include "gui/platform/buttons_3d.h"
#include "gui/platform/numeric_box.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;

namespace qv::gui {

class ElementEditorWindow : public EditorWindow {
  Q_OBJECT
 public:
  explicit ElementEditorWindow(QWidget* parent = nullptr);

  void Attach(QMdiArea* area);
  // Opens a session in the mode the group editor set, and shows it with its
  // frames scrolled to their top-left.
  void OpenSession();
  // Closes the window like Cancel (New, Open and the group editor's close).
  void CloseSession();
  // Renders the session into the controls.
  void Refresh();
  // Called after the window closed (the group editor is enabled again).
  void SetOnClosed(std::function<void()> f) { closed_ = std::move(f); }
  // The presentation and dynamic-properties dialogs of other parts.
  void SetOnPresentation(std::function<void()> f) { presentation_ = std::move(f); }
  void SetOnDynamicProperties(std::function<void()> f) { dynamicProperties_ = std::move(f); }

  void OK_Click();
  void Cancel_Click();
  void NextButton_Click();
  void PreviousButton_Click();

  // Controls by name (the numeric and text boxes through box()).
  NumericBox* box(ElemBox b) const { return boxes_.at(b); }
  QLineEdit* LayerName = nullptr;
  QComboBox* MaterialTypes = nullptr;
  QComboBox* cboMagnetType = nullptr;
  PushButton3D* SScmdDynamicProperties = nullptr;
  QGroupBox *MagneticGroup = nullptr, *fraPerm = nullptr, *GeometryGroup = nullptr,
            *OriginsGroup = nullptr, *fraInitMagOrient = nullptr, *UniaxialAnisotropy = nullptr,
            *PinningField = nullptr, *Frame1 = nullptr, *fraGMRCoupling = nullptr,
            *ExchangeCoupling = nullptr;
  QLabel *lblMagnetization = nullptr, *lblResistivity = nullptr, *lblPerm = nullptr,
         *lblUMagnitude = nullptr, *lblPMagnitude = nullptr, *lblUpperField = nullptr,
         *txtCurrent = nullptr;
  std::array<QRadioButton*, 3> optPerm{};
  QRadioButton *btnIndependent = nullptr, *btnCommon = nullptr;
  QComboBox* cmbDirectionList = nullptr;
  std::array<QRadioButton*, 3> optGCouplingPlane{}, optXCouplingPlane{};
  QComboBox *cboGCouplingElement = nullptr, *cboXCouplingElement = nullptr;
  PushButton3D *SScmdGDefine = nullptr, *SScmdGDelete = nullptr, *SScmdXDefine = nullptr,
               *SScmdXDelete = nullptr;
  QCheckBox* SpinScattering = nullptr;
  QPushButton *cmdPresentation = nullptr, *PreviousButton = nullptr, *NextButton = nullptr,
              *OK = nullptr, *Cancel = nullptr, *Help = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();  // element_editor_layout.cpp
  void KeepOneLayout();  // element_editor_layout.cpp
  // The labels whose caption names the display unit, with their captions in
  // S.I. and in C.G.S. units (element_editor_layout.cpp).
  struct UnitLabel {
    QLabel* label;
    const char* si;
    const char* cgs;
  };
  std::array<UnitLabel, 4> UnitLabels() const;
  void Connect();
  NumericBox* MakeBox(ElemBox b, QWidget* parent, const char* name);
  // Commits the focused box by its leave rule; false when it keeps the focus.
  bool CommitFocusedBox();
  void ReadTexts();
  void FocusBox(ElemBox b);
  // OK, Next and Previous: commits the focused box, reads the texts and runs
  // the session's step; a refused box gets the focus, else the editor
  // closes (`closes`) or shows the element now current.
  void Store(std::optional<ElemBox> (*step)(), bool closes);
  void DefineCoupling(char kind);
  void Finish();

  std::map<ElemBox, NumericBox*> boxes_;
  // The box whose text was refused last, until it takes a text: the
  // command whose press refused it (the button took the focus) waits.
  QPointer<NumericBox> refusedBox_;
  std::function<void()> closed_, presentation_, dynamicProperties_;
};

}  // namespace qv::gui
