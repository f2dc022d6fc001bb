// The program's file chooser, used by every Open and Save As: a "Look in:"
// list of the folder and the folders above it, an Up button, the folder's
// entries (name, size, type, date), the "File name:" box and the "Files of
// type:" list.
//
// Listing a folder never reads a file: an entry's kind and icon come from
// its name and from the file system's own record (folder, file), so folders
// such as /proc, whose files may block a reader, list at once.  The chooser
// keeps nothing on disk; within a run it starts where the last one ended
// unless it is given a name to start with.
#pragma once

#include <QDialog>
#include <QFileIconProvider>
#include <QStringList>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolButton;
class QTreeView;

namespace qv::gui {

// Icons and kinds from a file's name and its file-system record alone.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

enum class ChooserMode { Open, Save };

// The patterns of one Qt name filter ("Micromagnetics Data (*.zel)" gives
// "*.zel"); "*.*" means every file, whether or not its name has a dot.
QStringList FilterPatterns(const QString& filter);

class FileChooser : public QDialog {
  Q_OBJECT
 public:
  // filters: Qt name filters joined by ";;"; the first is chosen.
  FileChooser(QWidget* parent, ChooserMode mode, const QString& title, const QString& filters,
              const QString& defaultSuffix);
  ~FileChooser() override;

  // Starts in the folder of `name` with its file name in the box (a name
  // without a folder that exists: the last folder of this run).
  void Start(const QString& name);
  // The folder listed now, and the file chosen when the dialog was accepted.
  QString folder() const { return folder_; }
  QString chosen() const { return chosen_; }
  void GoTo(const QString& folder);
  QFileSystemModel* model() const { return model_; }

  // Asks for a file name; nothing when cancelled.
  static std::optional<QString> Ask(QWidget* parent, ChooserMode mode, const QString& title,
                                    const QString& filters, const QString& defaultSuffix,
                                    const QString& initialName);

 protected:
  // Backspace in the list goes up one folder.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The name box's text, or the accept button: a folder is entered, a
  // pattern filters the list, a file name is checked and taken.
  void AcceptTyped();
  void Activated(const QModelIndex& index);
  void CurrentChanged(const QModelIndex& index);
  void FilterChosen(int index);
  void FillLookIn();
  // A message box over the chooser.
  void Say(const QString& text) const;
  bool AskReplace(const QString& name) const;

  ChooserMode mode_;
  QString defaultSuffix_;
  QString folder_;
  QString chosen_;
  NameOnlyIconProvider icons_;
  QFileSystemModel* model_ = nullptr;
  QComboBox* lookIn_ = nullptr;
  QToolButton* up_ = nullptr;
  QTreeView* list_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* types_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace qv::gui
