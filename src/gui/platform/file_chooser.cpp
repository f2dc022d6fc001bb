/*
 * Implements an Open / Save As file dialog built on QFileSystemModel. It has a combo of the
 * current folder's ancestors, an up button, a sortable file list, a name box and a filter combo.
 * Start picks the first folder, and GoTo re-roots the model and view and rebuilds the ancestor
 * combo. AcceptTyped interprets what is in the name box: it enters a folder, applies wildcard
 * filters, or checks a file path, adds the default suffix and asks before replacing. It then
 * records the chosen path and the folder for the next chooser. The static Ask wraps a whole run
 * and returns no value on cancel.
 */
#include "gui/platform/file_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv::gui {

namespace {

// The folder the last chooser of this run ended in.
QString& LastFolder() {
  // A function-local static is shared by every chooser in the process; it is empty until the first
  // accept.
  static QString folder;
  return folder;
}

bool IsRoot(const QFileInfo& info) { return info.isDir() && info.isRoot(); }

// "~" and "~/..." name the home folder.
QString ExpandHome(const QString& typed) {
  if (typed == "~") return QDir::homePath();
  // "~/runs" becomes the home path plus "/runs". Forms such as "~user" are left as typed.
  if (typed.startsWith("~/")) return QDir::homePath() + typed.mid(1);
  return typed;
}

}  // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
  // Filesystem roots show the drive icon, and everything else shows a folder or file icon.
  if (IsRoot(info)) return QFileIconProvider::icon(Drive);
  return QFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
  if (IsRoot(info)) return QStringLiteral("Drive");
  if (info.isDir()) return QStringLiteral("Folder");
  // By the name only: reading a file's first bytes to learn its kind can
  // block for ever (a device or kernel file with nothing to read).
  static const QMimeDatabase mimes;
  const QMimeType kind = mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  // When the MIME database has no description, the type name, such as "application/octet-stream",
  // is shown.
  return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

// Only a trailing parenthesised group is taken. For example, "Data (*.dat *.txt)" gives "*.dat"
// and "*.txt", and "Text (*.txt;*.log)" splits on the semicolon as well. "*.*" becomes "*". A
// filter with no parentheses is split whole, and an empty result falls back to "*".
QStringList FilterPatterns(const QString& filter) {
  static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const QRegularExpressionMatch m = inParentheses.match(filter);
  const QString list = m.hasMatch() ? m.captured(1) : filter;
  QStringList patterns;
  for (const QString& p : list.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
    patterns << (p == "*.*" ? QStringLiteral("*") : p);
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return patterns;
}

FileChooser::FileChooser(QWidget* parent, ChooserMode mode, const QString& title,
                         const QString& filters, const QString& defaultSuffix)
    : QDialog(parent), mode_(mode), defaultSuffix_(defaultSuffix) {
  setObjectName("FileChooser");
  setWindowTitle(!title.isEmpty() ? title : mode == ChooserMode::Open ? "Open" : "Save As");

  model_ = new QFileSystemModel(this);
  // Before the model lists anything: its gatherer asks this provider.
  model_->setIconProvider(&icons_);
  model_->setReadOnly(true);
  // "." and ".." are not listed; going up is done by the up button or Backspace.
  model_->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
  // Files that do not match the filter are hidden rather than shown greyed out.
  model_->setNameFilterDisables(false);

  lookIn_ = new QComboBox(this);
  lookIn_->setObjectName("lookIn");
  lookIn_->setMinimumContentsLength(30);
  lookIn_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  up_ = new QToolButton(this);
  up_->setObjectName("upButton");
  up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up_->setToolTip("Up One Level");

  list_ = new QTreeView(this);
  list_->setObjectName("fileList");
  list_->setModel(model_);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setSortingEnabled(true);
  list_->sortByColumn(0, Qt::AscendingOrder);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->header()->setStretchLastSection(false);
  list_->installEventFilter(this);

  name_ = new QLineEdit(this);
  name_->setObjectName("fileName");
  types_ = new QComboBox(this);
  types_->setObjectName("fileType");
  for (const QString& f : filters.split(";;", Qt::SkipEmptyParts)) types_->addItem(f);
  // An empty filters string still leaves one entry that matches every file.
  if (types_->count() == 0) types_->addItem("All Files (*)");

  accept_ = new QPushButton(mode == ChooserMode::Open ? "&Open" : "&Save", this);
  accept_->setObjectName("acceptButton");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("cancelButton");
  // Enter acts where it is typed (the name box, the list), never through a
  // default button as well.
  accept_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  auto* lookInLabel = new QLabel("Look &in:", this);
  lookInLabel->setBuddy(lookIn_);
  top->addWidget(lookInLabel);
  top->addWidget(lookIn_, 1);
  top->addWidget(up_);
  auto* bottom = new QGridLayout;
  auto* nameLabel = new QLabel("File &name:", this);
  auto* typeLabel = new QLabel("Files of &type:", this);
  nameLabel->setBuddy(name_);
  typeLabel->setBuddy(types_);
  bottom->addWidget(nameLabel, 0, 0);
  bottom->addWidget(name_, 0, 1);
  bottom->addWidget(accept_, 0, 2);
  bottom->addWidget(typeLabel, 1, 0);
  bottom->addWidget(types_, 1, 1);
  bottom->addWidget(cancel_, 1, 2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(list_, 1);
  all->addLayout(bottom);
  // Room for the names and for the sizes, kinds and dates beside them.
  const QFontMetrics fm = list_->fontMetrics();
  // Columns 1 to 3 of QFileSystemModel are size, kind and date. The sample strings are sized for
  // their widest text, plus padding.
  list_->header()->resizeSection(1, fm.horizontalAdvance("0000.00 MiB") + 16);
  list_->header()->resizeSection(2, fm.horizontalAdvance("Micromagnetics Data") + 16);
  list_->header()->resizeSection(3, fm.horizontalAdvance("00 Mmm 0000 00:00") + 24);
  resize(760, 440);

  connect(up_, &QToolButton::clicked, this, [this] {
    QDir d(folder_);
    // cdUp fails at a root, and then the folder stays as it is.
    if (d.cdUp()) GoTo(d.absolutePath());
  });
  connect(lookIn_, &QComboBox::activated, this,
          [this](int i) { GoTo(lookIn_->itemData(i).toString()); });
  connect(list_, &QTreeView::activated, this, &FileChooser::Activated);
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) { CurrentChanged(now); });
  connect(name_, &QLineEdit::returnPressed, this, &FileChooser::AcceptTyped);
  connect(accept_, &QPushButton::clicked, this, &FileChooser::AcceptTyped);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(types_, &QComboBox::currentIndexChanged, this, &FileChooser::FilterChosen);
  // The first filter was added before the connection existed, so it is applied by hand here.
  FilterChosen(0);
}

// Member objects such as icons_ are destroyed after this body but before the base QDialog deletes
// its children, so the model must be deleted here while icons_ still exists.
FileChooser::~FileChooser() {
  // The model's gatherer may still ask the provider: the model goes first.
  delete model_;
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
    // Backspace in the list goes up one folder and is consumed there.
    up_->click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FileChooser::Start(const QString& name) {
  // The start folder is the last folder of this run, or the process's current folder on the first
  // use.
  QString start = LastFolder().isEmpty() ? QDir::currentPath() : LastFolder();
  if (!name.isEmpty()) {
    const QFileInfo info(ExpandHome(name));
    // The folder is used only if it exists, but the name box always gets the file name. For
    // example, "~/runs/a.dat" opens the home folder's runs folder with "a.dat" typed.
    if (info.absoluteDir().exists()) start = info.absolutePath();
    name_->setText(info.fileName());
  }
  GoTo(start);
  name_->setFocus();
}

void FileChooser::GoTo(const QString& folder) {
  // A relative folder resolves against the process's current folder, and cleanPath removes "." and
  // "..".
  folder_ = QDir::cleanPath(QDir(folder).absolutePath());
  model_->setRootPath(folder_);
  list_->setRootIndex(model_->index(folder_));
  list_->clearSelection();
  FillLookIn();
}

void FileChooser::FillLookIn() {
  lookIn_->clear();
  QStringList chain;
  // The loop walks from folder_ up to the root, prepending each step. "/home/u/runs" gives "/", "
  // home", "    u" and "      runs", the last one is selected, and up is enabled because there are
  // four entries.
  for (QDir d(folder_);; ) {
    chain.prepend(d.absolutePath());
    if (!d.cdUp()) break;
  }
  const QIcon folderIcon = icons_.icon(QFileIconProvider::Folder);
  for (qsizetype i = 0; i < chain.size(); ++i) {
    const QString& path = chain[i];
    const QString shown = i == 0 ? path : QString(static_cast<int>(2 * i), ' ') + QFileInfo(path).fileName();
    lookIn_->addItem(folderIcon, shown, path);
  }
  lookIn_->setCurrentIndex(lookIn_->count() - 1);
  up_->setEnabled(chain.size() > 1);
}

void FileChooser::FilterChosen(int index) {
  // The combo reports -1 when it has no current item, and then the filters stay as they are.
  if (index < 0) return;
  model_->setNameFilters(FilterPatterns(types_->itemText(index)));
}

void FileChooser::CurrentChanged(const QModelIndex& index) {
  // Selecting a folder leaves the typed name alone; only files are copied into the name box.
  if (!index.isValid() || model_->isDir(index)) return;
  name_->setText(model_->fileName(index));
}

void FileChooser::Activated(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Activating a folder opens it; activating a file accepts it as if its name were typed.
  if (model_->isDir(index)) {
    GoTo(model_->filePath(index));
    return;
  }
  name_->setText(model_->fileName(index));
  AcceptTyped();
}

void FileChooser::Say(const QString& text) const {
  QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok,
                  const_cast<FileChooser*>(this));
  box.exec();
}

bool FileChooser::AskReplace(const QString& name) const {
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  name + " already exists.\nDo you want to replace it?",
                  QMessageBox::Yes | QMessageBox::No, const_cast<FileChooser*>(this));
  // No is the default, so pressing Enter never replaces a file.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void FileChooser::AcceptTyped() {
  const QString typed = name_->text().trimmed();
  // An empty name opens the current list item if it is a folder, and otherwise does nothing.
  if (typed.isEmpty()) {
    const QModelIndex current = list_->currentIndex();
    if (current.isValid() && model_->isDir(current)) GoTo(model_->filePath(current));
    return;
  }
  // Text such as "*.dat *.txt" becomes the model's filters, while the type combo keeps showing its
  // old entry.
  if (typed.contains('*') || typed.contains('?')) {
    model_->setNameFilters(typed.split(' ', Qt::SkipEmptyParts));
    return;
  }
  // Relative text resolves against folder_, and an absolute path stands. With folder "/data",
  // typing "../x.dat" gives "/x.dat".
  QString path = QDir::cleanPath(QDir(folder_).absoluteFilePath(ExpandHome(typed)));
  QFileInfo info(path);
  if (info.isDir()) {
    GoTo(path);
    name_->clear();
    return;
  }
  if (mode_ == ChooserMode::Open) {
    if (!info.exists()) {
      Say(info.fileName() + "\nFile not found.\nCheck the file name and try again.");
      return;
    }
  } else {
    if (!info.absoluteDir().exists()) {
      Say(info.absolutePath() + "\nThe folder does not exist.\nCheck the path and try again.");
      return;
    }
    // The suffix is added only when the name has none. With "dat", "run" becomes "run.dat" and
    // "run.txt" is kept.
    if (!defaultSuffix_.isEmpty() && info.suffix().isEmpty()) {
      path += '.' + defaultSuffix_;
      info = QFileInfo(path);
    }
    // The suffixed name may itself be a folder, which is then entered instead.
    if (info.isDir()) {
      GoTo(path);
      name_->clear();
      return;
    }
    // Answering No keeps the dialog open.
    if (info.exists() && !AskReplace(info.fileName())) return;
  }
  chosen_ = info.absoluteFilePath();
  // The next chooser in this run starts in this folder.
  LastFolder() = info.absolutePath();
  accept();
}

std::optional<QString> FileChooser::Ask(QWidget* parent, ChooserMode mode, const QString& title,
                                        const QString& filters, const QString& defaultSuffix,
                                        const QString& initialName) {
  FileChooser chooser(parent, mode, title, filters, defaultSuffix);
  chooser.Start(initialName);
  // Cancel, or an accept with no chosen path, gives no value.
  if (chooser.exec() != QDialog::Accepted || chooser.chosen().isEmpty()) return std::nullopt;
  return chooser.chosen();
}

}  // namespace qv::gui
