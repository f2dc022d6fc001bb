#include "gui/platform/file_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <vector>

namespace qv::gui {

namespace {

bool IsRoot(const QFileInfo& info) { return info.isDir() && info.isRoot(); }

QStringList SplitPatterns(const QString& list) {
  static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
  return list.split(separators, Qt::SkipEmptyParts);
}

bool HasWildcard(const QString& text) { return text.contains('*') || text.contains('?'); }

}  // namespace

QIcon NameOnlyIconProvider::icon(IconType type) const {
  QStyle* style = QApplication::style();
  switch (type) {
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case File: break;
  }
  return style->standardIcon(QStyle::SP_FileIcon);
}

namespace {

// The patterns of the system's type tables that a name's start can decide,
// or its end where that lies before its first dot: all but those of the form
// "*.xxx", whose match always lies within the name's part from its first
// dot on (and so is the same for every name of that part).  Read once from
// the glob lists of the type tables (mime/globs2 in every data folder with
// a type database, the folders Qt's database reads); where a database has
// no such list, or Qt adds its built-in database, none are known and every
// name is matched whole.
class NamePatterns {
 public:
  static const NamePatterns& Read() {
    static const NamePatterns patterns;
    return patterns;
  }
  bool known() const { return known_; }
  // Whether one of these patterns may take the name (case aside).
  bool MayTake(const QString& name) const {
    const QString lower = name.toLower();
    if (literal_.contains(lower)) return true;
    for (const Glob& g : globs_)
      if (lower.startsWith(g.head) && lower.endsWith(g.tail) && g.match.match(lower).hasMatch())
        return true;
    return false;
  }

 private:
  struct Glob {
    QString head, tail;  // the literal text before the first wildcard and after the last
    QRegularExpression match;
  };
  NamePatterns() {
    const QStringList databases =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                  QStandardPaths::LocateDirectory);
    // Without the shared database's main package Qt adds its built-in
    // database, whose patterns no list here holds.
    if (std::none_of(databases.begin(), databases.end(), [](const QString& folder) {
          return QFileInfo::exists(folder + QStringLiteral("/packages/freedesktop.org.xml"));
        }))
      return;
    for (const QString& folder : databases) {
      QFile list(folder + QStringLiteral("/globs2"));
      if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return;  // a database without one
      while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // weight:type:pattern[:flags]
        const QStringList fields = line.split(':');
        if (fields.size() >= 3) Add(fields[2].toLower());
      }
    }
    known_ = true;
  }
  void Add(const QString& pattern) {
    if (pattern.isEmpty() || pattern.startsWith(QStringLiteral("*."))) return;
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
    const qsizetype first = pattern.indexOf(wildcard);
    if (first < 0) {
      literal_.insert(pattern);
      return;
    }
    qsizetype last = first;
    for (qsizetype i = first; i < pattern.size(); ++i)
      if (pattern[i] == '*' || pattern[i] == '?' || pattern[i] == '[' || pattern[i] == ']')
        last = i;
    globs_.push_back(
        {pattern.left(first), pattern.mid(last + 1),
         QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))});
  }

  bool known_ = false;
  QSet<QString> literal_;  // lower-case whole names ("makefile", "cmakelists.txt")
  std::vector<Glob> globs_;
};

// The key under which a name's kind is learnt: the name's part from its
// first dot (".tar.gz", ".so.6", ".C"; "" without a dot) when no name
// pattern may take the name, else the whole name.
QString PatternKey(const QString& name) {
  const NamePatterns& patterns = NamePatterns::Read();
  if (!patterns.known() || patterns.MayTake(name)) return QStringLiteral("=") + name;
  const qsizetype dot = name.indexOf('.');
  return dot < 0 ? QString() : name.mid(dot);
}

}  // namespace

NameOnlyIconProvider::Kind NameOnlyIconProvider::KindOf(const QString& name) const {
  const QString key = PatternKey(name);
  {
    const QMutexLocker lock(&mutex_);
    if (const auto seen = kindOfPattern_.constFind(key); seen != kindOfPattern_.cend())
      if (const auto known = learnt_.constFind(*seen); known != learnt_.cend()) return *known;
  }
  // By the whole name only: reading a file's first bytes to learn its kind
  // can block for ever (a device or kernel file with nothing to read).  The
  // type tables match the name's own patterns ("*.tar.gz", "*.so.[0-9]*",
  // "*.C" apart from "*.c", "Makefile", "CMakeLists.txt"); a name without a
  // dot that no name pattern takes has no kind of the tables.
  static const QMimeDatabase mimes;
  const QMimeType mime =
      key.isEmpty() ? QMimeType() : mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  const bool typed = mime.isValid() && !mime.isDefault();
  const QString suffix = QFileInfo(name).suffix().toLower();
  // Known types by their names; the others by their last suffix.
  const QString kindKey = typed ? mime.name() : QStringLiteral("*.") + suffix;
  {
    const QMutexLocker lock(&mutex_);
    if (kindOfPattern_.size() >= kPatternsKept) kindOfPattern_.clear();
    kindOfPattern_.insert(key, kindKey);
    if (const auto known = learnt_.constFind(kindKey); known != learnt_.cend()) return *known;
  }
  Kind kind{QStringLiteral("File"), icon(File)};
  if (typed) {
    kind.type = mime.comment().isEmpty() ? mime.name() : mime.comment();
    // The icon theme's icon for the kind, where a theme has one.
    kind.icon =
        QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), kind.icon));
  } else if (!suffix.isEmpty()) {
    const QMutexLocker lock(&mutex_);
    const auto named = kinds_.constFind(suffix);
    kind.type = named != kinds_.cend() ? *named : suffix.toUpper() + QStringLiteral(" File");
  }
  const QMutexLocker lock(&mutex_);
  learnt_.insert(kindKey, kind);
  return kind;
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
  if (IsRoot(info)) return icon(Drive);
  if (info.isDir()) return icon(Folder);
  return KindOf(info.fileName()).icon;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
  if (IsRoot(info)) return QStringLiteral("Drive");
  if (info.isDir()) return QStringLiteral("Folder");
  return KindOf(info.fileName()).type;
}

void NameOnlyIconProvider::LearnKinds(const QStringList& filters) {
  static const QRegularExpression named(QStringLiteral("^\\s*(.*\\S)\\s*\\([^()]*\\)\\s*$"));
  const QMutexLocker lock(&mutex_);
  for (const QString& filter : filters) {
    const QRegularExpressionMatch m = named.match(filter);
    if (!m.hasMatch()) continue;
    for (const QString& p : FilterPatterns(filter))
      if (p.startsWith("*.") && !p.mid(2).contains('*') && !p.mid(2).contains('?')) {
        const QString suffix = p.mid(2).toLower();
        if (kinds_.value(suffix) == m.captured(1)) continue;
        kinds_.insert(suffix, m.captured(1));
        learnt_.remove(QStringLiteral("*.") + suffix);  // learnt again, with this name
      }
  }
}

NameOnlyIconProvider& NameOnlyIcons() {
  static NameOnlyIconProvider provider;
  return provider;
}

QStringList FilterPatterns(const QString& filter) {
  static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const QRegularExpressionMatch m = inParentheses.match(filter);
  return SplitPatterns(m.hasMatch() ? m.captured(1) : filter);
}

FileDialog::FileDialog(QWidget* parent, ChooserMode mode, const QString& title,
                       const QString& filters, const QString& defaultSuffix)
    : QFileDialog(parent), mode_(mode) {
  setObjectName("FileDialog");
  // Qt's widgets, then at once the name-only provider: the folder listed
  // so far (where the last dialog ended, from QtProject.conf) has given
  // the model its folders only; its files arrive through the event loop,
  // which runs after this.
  setOption(QFileDialog::DontUseNativeDialog);
  setIconProvider(&NameOnlyIcons());
  model_ = findChild<QFileSystemModel*>();
  // Files that the filter does not take are hidden, not shown disabled.
  if (model_) model_->setNameFilterDisables(false);
  setWindowTitle(!title.isEmpty() ? title : mode == ChooserMode::Open ? "Open" : "Save As");
  setAcceptMode(mode == ChooserMode::Open ? AcceptOpen : AcceptSave);
  setFileMode(mode == ChooserMode::Open ? ExistingFile : AnyFile);
  QStringList list = filters.split(";;", Qt::SkipEmptyParts);
  if (list.isEmpty()) list << "All Files (*)";
  NameOnlyIcons().LearnKinds(list);
  setNameFilters(list);
  selectNameFilter(list.first());
  setDefaultSuffix(defaultSuffix);
  connect(this, &QFileDialog::filterSelected, this, &FileDialog::EveryFileForStarDotStar);
  EveryFileForStarDotStar();
  if (auto* name = findChild<QLineEdit*>("fileNameEdit")) name->installEventFilter(this);
  // Room for the names, and for the sizes, types and dates beside them
  // (the widths the user gave them, when wider, are kept).
  resize(900, 520);
  if (auto* details = findChild<QTreeView*>("treeView")) {
    const QFontMetrics fm = details->fontMetrics();
    const QString date = QLocale().toString(QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59)),
                                            QLocale::ShortFormat);
    // (The types are the tables' texts for whole names: "Tar archive
    // (gzip-compressed)" among the longer ones.)
    const int needed[] = {fm.horizontalAdvance("000.00 KiB"),
                          fm.horizontalAdvance("Tar archive (gzip-compressed)"),
                          fm.horizontalAdvance(date)};
    QHeaderView* header = details->header();
    for (int column = 1; column <= 3; ++column)
      header->resizeSection(column, std::max(header->sectionSize(column), needed[column - 1] + 24));
  }
}

void FileDialog::Start(const QString& name) {
  if (name.isEmpty()) return;
  QString path = name;
  if (path == "~" || path.startsWith("~/")) path = QDir::homePath() + path.mid(1);
  const QFileInfo info(path);
  // A bare name keeps the folder the last dialog ended in.
  if (path.contains('/') && info.absoluteDir().exists()) setDirectory(info.absolutePath());
  selectFile(info.fileName());
}

void FileDialog::EveryFileForStarDotStar() {
  if (!model_) return;
  QStringList patterns = model_->nameFilters();
  if (!patterns.contains("*.*")) return;
  for (QString& p : patterns)
    if (p == "*.*") p = "*";
  model_->setNameFilters(patterns);
}

bool FileDialog::FilterByTyped() {
  auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (!name) return false;
  QString typed = name->text().trimmed();
  if (!HasWildcard(typed)) return false;
  // "/data/*.zel": the folder, then the pattern.
  if (const qsizetype slash = typed.lastIndexOf('/'); slash >= 0 && !typed.contains(' ')) {
    QString folder = typed.left(slash);
    if (folder.isEmpty()) folder = "/";
    if (folder == "~" || folder.startsWith("~/")) folder = QDir::homePath() + folder.mid(1);
    if (!QFileInfo(folder).isDir()) return false;
    setDirectory(QDir(directory()).absoluteFilePath(folder));
    typed = typed.mid(slash + 1);
  }
  const QStringList patterns = SplitPatterns(typed);
  // The program's filter of the same patterns when there is one ("*.*" is
  // "All Files (*.*)"), else the typed patterns as one more entry: "Files
  // of type:" always names what the list shows.
  QStringList filters = nameFilters();
  QString chosen;
  for (const QString& f : filters)
    if (FilterPatterns(f) == patterns) chosen = f;
  if (chosen.isEmpty()) {
    chosen = patterns.join(' ');
    if (!filters.contains(chosen)) {
      filters << chosen;
      setNameFilters(filters);
    }
  }
  selectNameFilter(chosen);
  EveryFileForStarDotStar();
  name->clear();
  return true;
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->objectName() == "fileNameEdit") {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FilterByTyped()) return true;
  }
  return QFileDialog::eventFilter(watched, event);
}

void FileDialog::Say(const QString& text) { QMessageBox::warning(this, windowTitle(), text); }

void FileDialog::accept() {
  if (FilterByTyped()) return;
  if (mode_ == ChooserMode::Save) {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
      const QFileInfo info(files.first());
      if (!info.isDir() && !info.absoluteDir().exists()) {
        Say(info.absolutePath() + "\nThe folder does not exist.\nCheck the path and try again.");
        return;
      }
    }
  }
  QFileDialog::accept();
}

std::optional<QString> FileDialog::Ask(QWidget* parent, ChooserMode mode, const QString& title,
                                       const QString& filters, const QString& defaultSuffix,
                                       const QString& initialName) {
  FileDialog dialog(parent, mode, title, filters, defaultSuffix);
  dialog.Start(initialName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  const QFileInfo chosen(files.first());
  // The next dialog starts in the chosen file's folder, also when the name
  // was typed with another folder than the one listed.
  dialog.setDirectory(chosen.absolutePath());
  return chosen.absoluteFilePath();
}

}  // namespace qv::gui
