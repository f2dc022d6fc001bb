// The file dialog of every Open, Save As and print-to-file choice: Qt's own
// QFileDialog with its widgets (not the desktop's native dialog), so that
// hidden files, "New Folder", name completion, the places sidebar, the
// history and "~user/" paths work alike everywhere.
//
// Listing a folder never opens a file: an entry's type and icon come from
// its name and its file-system record alone (NameOnlyIconProvider), so
// folders such as /proc, whose files may block a reader for ever (kmsg as
// root), list at once.  Qt keeps the dialog's state (last folder, history,
// sidebar, view) in ~/.config/QtProject.conf.
#pragma once

#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QStringList>
#include <optional>

class QFileSystemModel;

namespace qv::gui {

// Icons and types from a file's name and its file-system record (folder,
// file, root) alone: the provider never reads a file.  A file's kind is
// the one the system's type tables give its whole name ("run.tar.gz" a
// gzip-compressed tar archive, "libfoo.so.6" a shared library, "prog.C"
// C++ source, "Makefile" a Makefile), learnt once per pattern: names that
// no name pattern of the tables takes ("Makefile", "README*") share the kind
// of their part from the first dot (".tar.gz"), and the text and icon of a
// kind are learnt at its first file, so a folder of thousands of files lists
// at once.  A name the tables do not
// know takes the name of the program's filter for its last suffix
// ("Micromagnetics Data" for ".zel"), else "ZEL File"; without a suffix it
// is a "File".
class NameOnlyIconProvider : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
  // Learns the kinds the filters name: "Micromagnetics Data (*.zel)".
  void LearnKinds(const QStringList& filters);

 private:
  struct Kind {
    QString type;
    QIcon icon;
  };
  // The kind of a file of this name, learnt at the first ask.
  Kind KindOf(const QString& name) const;

  // The patterns whose kinds are kept (see PatternKey: a whole name where
  // a name pattern may take it); the list starts again when it holds this
  // many.
  static constexpr qsizetype kPatternsKept = 100000;
  QHash<QString, QString> kinds_;  // lower-case suffix -> the filter's name
  mutable QMutex mutex_;           // the model may ask from its own thread
  // A type's name ("application/x-compressed-tar"), or "*." and the
  // lower-case suffix of a name the type tables do not know -> its kind.
  mutable QHash<QString, Kind> learnt_;
  mutable QHash<QString, QString> kindOfPattern_;  // a name's pattern key -> its key in learnt_
};

// The one provider of every file dialog, alive for the whole run.
NameOnlyIconProvider& NameOnlyIcons();

enum class ChooserMode { Open, Save };

// The patterns of one Qt name filter ("Micromagnetics Data (*.zel)" gives
// "*.zel"; a bare "*.txt *.dat" gives both).
QStringList FilterPatterns(const QString& filter);

class FileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // filters: Qt name filters joined by ";;"; the first is chosen.
  // defaultSuffix: added to a saved name without one ("zel").
  FileDialog(QWidget* parent, ChooserMode mode, const QString& title, const QString& filters,
             const QString& defaultSuffix);

  // Starts in the folder of `name` with its file name in the name box; a
  // name without an existing folder keeps the folder the dialog last
  // ended in.
  void Start(const QString& name);
  QFileSystemModel* model() const { return model_; }

  // Asks for a file name; nothing when cancelled.  The next dialog starts
  // in the chosen file's folder.
  static std::optional<QString> Ask(QWidget* parent, ChooserMode mode, const QString& title,
                                    const QString& filters, const QString& defaultSuffix,
                                    const QString& initialName);

  // A typed pattern ("*.*", "*.txt *.dat") filters the list and shows in
  // "Files of type:"; a saved name's folder must exist.
  void accept() override;

 protected:
  // Enter in the name box with a pattern: the list is filtered (the Open
  // button is disabled for a name no file has, so Enter would not reach
  // accept()).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Applies the typed patterns when the name box holds some; true then.
  bool FilterByTyped();
  // "*.*" means every file, also one whose name has no dot.
  void EveryFileForStarDotStar();
  void Say(const QString& text);

  ChooserMode mode_;
  QFileSystemModel* model_ = nullptr;
};

}  // namespace qv::gui
