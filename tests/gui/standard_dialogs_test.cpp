// The program's standard dialogs in the main window, answered as a user
// answers them: the file dialog of Open, Save As and print-to-file starts
// in /proc and lists it without reading a file (an entry's type comes from
// its name), takes typed folders, names and patterns, adds the default
// suffix, asks before replacing and keeps its state in QtProject.conf; the
// input box and the message box are wide enough for their titles.
//
// HOME and XDG_CONFIG_HOME point into a folder of the test's own from the
// start (main below), so that anything written there is seen.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QSettings>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QTreeView>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/qt_host.h"
#include "gui/platform/title_fit.h"
#include "main_window_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "when_shown.h"

using qv::gui::FileDialog;
using qv::test::WhenShown;

namespace {

// The folder standing for the user's home during the whole test.
QString& HomeDir() {
  static QString dir;
  return dir;
}

// Every file under the home folder.
QStringList FilesUnderHome() {
  QStringList files;
  QDirIterator it(HomeDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

// Ends the test program with a message when the main thread has not
// answered for `seconds`: a blocked main thread would otherwise hang the
// suite until its time limit.
class Watchdog {
 public:
  explicit Watchdog(int seconds)
      : thread_([this, seconds] {
          for (int i = 0; i < seconds * 10 && !done_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (!done_) {
            std::fprintf(stderr, "the main thread stopped answering\n");
            std::abort();
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Writes a text into the dialog's name box and presses Enter there (the
// text is set, not typed: typing would open the name completion's pop-up,
// which takes the Enter).
void TypeName(FileDialog* c, const QString& text) {
  auto* name = c->findChild<QLineEdit*>("fileNameEdit");
  name->setFocus();
  name->setText(text);
  QTest::keyClick(name, Qt::Key_Return);
}

void Cancel(FileDialog* c) { c->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click(); }

QString Folder(FileDialog* c) { return QDir::cleanPath(c->directory().absolutePath()); }

// The type the dialog's list shows for a file of the listed folder, once
// the model has it.
QString ListedKind(FileDialog* c, const QString& fileName) {
  QFileSystemModel* m = c->model();
  const QModelIndex i = m->index(QDir(Folder(c)).filePath(fileName));
  return i.isValid() ? m->index(i.row(), 2, i.parent()).data().toString() : QString();
}

// The names the list shows in the listed folder, sorted (the model hides
// what the name filter does not take).
QStringList ListedNames(FileDialog* c) {
  QFileSystemModel* m = c->model();
  const QModelIndex root = m->index(Folder(c));
  QStringList names;
  for (int r = 0; r < m->rowCount(root); ++r) names << m->index(r, 0, root).data().toString();
  names.sort();
  return names;
}

using qv::test::AddGroup;

// The main window on the program's own host: its dialogs are the real ones.
struct Program : qv::test::ShownMainWindow<qv::gui::QtHost> {
  Program() : ShownMainWindow(1200, 800) {}
};

}  // namespace

class StandardDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::ResetRunSettings();
    qv::ResetProgramState();
  }

  // File > Open started in /proc (the working folder, no design open yet),
  // in detail view, as root: the folder lists, every entry gets its type and
  // the main thread keeps answering (reading /proc/kmsg to learn its kind
  // blocks until the kernel logs something).  The next Open starts where
  // this one ended, in /proc again, and answers as well.
  void openStartedInProcAnswers() {
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent("/proc"));
    Program p;
    qv::DesignPath.clear();
    Watchdog watchdog(60);
    QStringList started;
    for (int pass = 0; pass < 2; ++pass) {
      WhenShown<FileDialog>([&](FileDialog* c) {
        started << Folder(c);
        c->findChild<QToolButton*>("detailModeButton")->click();
        TypeName(c, "*.*");
        QTRY_VERIFY_WITH_TIMEOUT(!ListedKind(c, "uptime").isEmpty(), 20000);
        if (QFile::exists("/proc/kmsg")) QTRY_VERIFY_WITH_TIMEOUT(!ListedKind(c, "kmsg").isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(ListedNames(c).contains("self"), 20000);  // the listing comes in parts
        Cancel(c);  // (while the rest of the listing may still arrive)
      });
      p.w.action("mnuopen")->trigger();
    }
    QDir::setCurrent(before);
    QCOMPARE(started, QStringList({"/proc", "/proc"}));
  }

  // File > Open pointed at /proc by typing it: the folder lists, and a
  // file's type is the one its name gives, not the one its first bytes
  // would give (a design file is "Micromagnetics Data", not "unknown").  Then a typed folder and name open the design.
  void openListsProcAndKindsComeFromNames() {
    QTemporaryDir dir;
    // A file without a suffix that starts like a PNG picture.
    QFile png(dir.filePath("picture"));
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    png.close();
    Program p;
    AddGroup();
    const QString design = dir.filePath("saved.zel");
    qv::DesignPath = design.toStdString();
    QVERIFY(qv::SaveFileProc());
    qv::ResetProgramState();
    qv::DesignPath.clear();

    Watchdog watchdog(60);
    QString procKind, pictureKind, designKind;
    int procEntries = 0;
    WhenShown<FileDialog>([&](FileDialog* c) {
      TypeName(c, "/proc");
      QCOMPARE(Folder(c), QString("/proc"));
      TypeName(c, "*.*");
      QTRY_VERIFY_WITH_TIMEOUT(!ListedKind(c, "uptime").isEmpty(), 20000);
      procKind = ListedKind(c, "uptime");
      procEntries = c->model()->rowCount(c->model()->index("/proc"));
      TypeName(c, dir.path());
      QCOMPARE(Folder(c), QDir::cleanPath(dir.path()));
      QTRY_VERIFY(!ListedKind(c, "picture").isEmpty());
      pictureKind = ListedKind(c, "picture");
      designKind = ListedKind(c, "saved.zel");
      TypeName(c, "saved.zel");
    });
    p.w.action("mnuopen")->trigger();
    QVERIFY(procEntries > 0);
    // A name the type tables do not know: "File"; the program's own files
    // by the name of the filter that takes them.
    QCOMPARE(procKind, QString("File"));
    QCOMPARE(designKind, QString("Micromagnetics Data"));
    // The content would have said PNG (where the system's type tables know
    // it); the name says nothing of the kind.
    if (QMimeDatabase().mimeTypeForFile(png.fileName()).name() == "image/png")
      QVERIFY2(pictureKind != QMimeDatabase().mimeTypeForName("image/png").comment(), qPrintable(pictureKind));
    QCOMPARE(QString::fromStdString(qv::DesignPath), QFileInfo(design).absoluteFilePath());
    QCOMPARE(int(qv::ProbDef.NumGroups), 1);
  }

  // The list's types come from the whole name, as the system's type tables
  // give them for it, not from its last suffix alone: several suffixes, a
  // case that tells C++ from C, names of their own with or without a dot.
  // Names the tables do not know keep the program's kinds.
  void kindsComeFromTheWholeName() {
    struct Case {
      const char* name;
      const char* type;  // the tables' type, "" for the program's own kind
      const char* own;
    };
    const Case cases[] = {
        {"run.tar.gz", "application/x-compressed-tar", ""},
        {"libfoo.so.6", "application/x-sharedlib", ""},
        {"prog.C", "text/x-c++src", ""},
        {"prog.c", "text/x-csrc", ""},
        {"Makefile", "text/x-makefile", ""},
        {"CMakeLists.txt", "text/x-cmake", ""},
        {"notes.txt", "text/plain", ""},
        {"old.tar.gz.zel", "", "Micromagnetics Data"},
        {"data_00010", "", "File"},
        {"run.q9z", "", "Q9Z File"},
    };
    QTemporaryDir dir;
    for (const Case& k : cases) {
      QFile f(dir.filePath(k.name));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The tables' own words for a gzip-compressed tar archive.
    const QMimeDatabase tables;
    QCOMPARE(tables.mimeTypeForName("application/x-compressed-tar").comment(),
             QString("Tar archive (gzip-compressed)"));
    Program p;
    qv::DesignPath = dir.filePath("absent.zel").toStdString();
    Watchdog watchdog(60);
    QMap<QString, QString> shown;
    WhenShown<FileDialog>([&](FileDialog* c) {
      TypeName(c, "*.*");
      if (!QTest::qWaitFor(
              [&] {
                for (const Case& k : cases)
                  if (ListedKind(c, k.name).isEmpty()) return false;
                return true;
              },
              20000))
        qWarning("not every file was listed");
      for (const Case& k : cases) shown[k.name] = ListedKind(c, k.name);
      Cancel(c);
    });
    p.w.action("mnuopen")->trigger();
    for (const Case& k : cases) {
      const QString expected =
          *k.type ? tables.mimeTypeForName(k.type).comment() : QString::fromLatin1(k.own);
      QVERIFY(!expected.isEmpty());
      QCOMPARE(shown.value(k.name), expected);
    }
    // A second dialog lists the same kinds from what the first one learnt.
    QCOMPARE(qv::gui::NameOnlyIcons().type(QFileInfo(dir.filePath("libbar.so.12"))),
             tables.mimeTypeForName("application/x-sharedlib").comment());
    QCOMPARE(qv::gui::NameOnlyIcons().type(QFileInfo(dir.filePath("x.C"))),
             tables.mimeTypeForName("text/x-c++src").comment());
  }

  // The Open dialog lists what "Files of type:" names: the program's design
  // filter first; a typed pattern filters the list and shows in the box
  // ("*.*" is the program's "All Files (*.*)", which lists every file, also
  // one without a dot in its name); a filter chosen in the box as well.
  void filtersListWhatTheyName_data() {
    QTest::addColumn<QString>("typed");  // "down": the next entry chosen in the box
    QTest::addColumn<QString>("shownFilter");
    QTest::addColumn<QStringList>("listed");
    const QString zel = "Micromagnetics Data (*.zel)", all = "All Files (*.*)";
    QTest::newRow("design filter first") << "" << zel << QStringList{"a.zel", "sub"};
    QTest::newRow("typed *.*") << "*.*" << all << QStringList{"a.zel", "b.txt", "noext", "sub"};
    QTest::newRow("chosen All Files") << "down" << all << QStringList{"a.zel", "b.txt", "noext", "sub"};
    QTest::newRow("typed *.zel") << "*.zel" << zel << QStringList{"a.zel", "sub"};
    QTest::newRow("typed own pattern") << "*.txt" << "*.txt" << QStringList{"b.txt", "sub"};
    QTest::newRow("typed folder and pattern") << "FOLDER/sub/*" << "*" << QStringList{"c.zel"};
  }
  void filtersListWhatTheyName() {
    QFETCH(QString, typed);
    QFETCH(QString, shownFilter);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    for (const char* name : {"a.zel", "b.txt", "noext", "sub/c.zel"}) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    typed.replace("FOLDER", dir.path());
    Program p;
    qv::DesignPath = dir.filePath("a.zel").toStdString();
    QString filter;
    QStringList names;
    WhenShown<FileDialog>([&](FileDialog* c) {
      auto* types = c->findChild<QComboBox*>("fileTypeCombo");
      if (typed == "down") {
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
      } else if (!typed.isEmpty()) {
        TypeName(c, typed);
      }
      // The whole listing, waited for without leaving the handler (which
      // must cancel); the names are compared below.
      if (!QTest::qWaitFor([&] { return ListedNames(c) == listed; }, 10000))
        qWarning("the listing did not become the expected one");
      names = ListedNames(c);
      filter = types->currentText();
      Cancel(c);
    });
    p.w.action("mnuopen")->trigger();
    QCOMPARE(filter, shownFilter);
    QCOMPARE(names, listed);
  }

  // Save As through the dialog: a name without a suffix gets ".zel"; an
  // existing file is replaced only after Yes; a folder that does not exist
  // is said and keeps the dialog open; Cancel chooses nothing.
  void saveAsSuffixReplaceAndCancel_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");  // the replace question's answer, 0 when not asked
    QTest::addColumn<QString>("written");
    QTest::newRow("suffix added") << "new" << false << 0 << "new.zel";
    QTest::newRow("own suffix kept") << "new.txt" << false << 0 << "new.txt";
    QTest::newRow("replace: yes") << "old.zel" << true << int(QMessageBox::Yes) << "old.zel";
    QTest::newRow("replace: no") << "old.zel" << true << int(QMessageBox::No) << "";
    QTest::newRow("no such folder") << "nowhere/new.zel" << false << 0 << "";
  }
  void saveAsSuffixReplaceAndCancel() {
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QTemporaryDir dir;
    if (exists) {
      QFile f(dir.filePath(typed));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    Program p;
    AddGroup();
    qv::DesignPath = dir.filePath("start.zel").toStdString();
    qv::SetSaveMenus(true, true);
    QString said;
    WhenShown<FileDialog>([&](FileDialog* c) {
      if (answer != 0 || typed.contains('/'))
        WhenShown<QMessageBox>([&, c](QMessageBox* box) {
          said = box->text();
          if (answer != 0) {
            box->button(QMessageBox::StandardButton(answer))->click();
          } else {
            box->accept();
          }
          // Still open after a No or a message: the user cancels.
          QTimer::singleShot(0, c, [c] {
            if (c->isVisible()) Cancel(c);
          });
        });
      TypeName(c, typed);
    });
    p.w.action("mnuSaveAs")->trigger();
    if (answer != 0) QVERIFY2(said.contains("already exists"), qPrintable(said));
    if (typed.contains('/')) QVERIFY2(said.contains("does not exist"), qPrintable(said));
    if (written.isEmpty()) {
      QCOMPARE(QString::fromStdString(qv::DesignPath), dir.filePath("start.zel"));
      if (exists) {
        QFile f(dir.filePath(typed));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
      }
      return;
    }
    const QString path = QDir(dir.path()).filePath(written);
    QCOMPARE(QString::fromStdString(qv::DesignPath), QFileInfo(path).absoluteFilePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.size() > 100);
  }

  // File > Print without a printer asks for its PDF file through the same
  // dialog, with the PDF filter; a name without a suffix gets ".pdf".
  void printToFileAsksThroughTheDialog() {
    QTemporaryDir dir;
    Program p;
    AddGroup();
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    QString title, filter;
    WhenShown<FileDialog>([&](FileDialog* c) {
      title = c->windowTitle();
      filter = c->findChild<QComboBox*>("fileTypeCombo")->currentText();
      TypeName(c, dir.filePath("device"));
    });
    p.w.mnuprint_Click();
    QCOMPARE(title, QString("Print to PDF File"));
    QCOMPARE(filter, QString("PDF Files (*.pdf)"));
    QVERIFY(QFileInfo(dir.filePath("device.pdf")).size() > 0);
    QCOMPARE(printer.outputFileName(), QString());
  }

  // The dialog's state is Qt's, kept in ~/.config/QtProject.conf and
  // nowhere else under the home folder: the folder an Open ended in is the
  // one the next dialog starts in when no design names one.
  void stateKeptInQtProjectConf() {
    QTemporaryDir dir;
    QString startedIn;
    {
      Program p;
      AddGroup();
      qv::SetSaveMenus(true, true);
      qv::DesignPath.clear();
      WhenShown<FileDialog>([&](FileDialog* c) { TypeName(c, dir.filePath("kept.zel")); });
      p.w.action("mnuSaveAs")->trigger();
      QVERIFY(QFile::exists(dir.filePath("kept.zel")));
      qv::DesignPath.clear();
      WhenShown<FileDialog>([&](FileDialog* c) {
        startedIn = Folder(c);
        Cancel(c);
      });
      p.w.action("mnuopen")->trigger();
    }
    QCOMPARE(startedIn, QDir::cleanPath(dir.path()));
    const QString conf = QDir(HomeDir()).filePath(".config/QtProject.conf");
    QCOMPARE(FilesUnderHome(), QStringList{conf});
    QSettings kept(conf, QSettings::IniFormat);
    QCOMPARE(QDir::cleanPath(QUrl(kept.value("FileDialog/lastVisited").toString()).toLocalFile()),
             QDir::cleanPath(dir.path()));
  }

  // The group-name input box (the problem window's New) and a message box
  // titled with the program's name (Edit with no group chosen) are wide
  // enough for their whole titles.
  void boxesAreWideEnoughForTheirTitles() {
    Program p;
    p.w.action("mnuDispProbWin")->trigger();
    int inputWidth = 0, messageWidth = 0;
    QString inputTitle, messageTitle;
    WhenShown<QInputDialog>([&](QInputDialog* d) {
      inputTitle = d->windowTitle();
      inputWidth = d->width();
      d->reject();
    });
    p.w.findChild<QPushButton*>("SScmdNew")->click();
    WhenShown<QMessageBox>([&](QMessageBox* b) {
      messageTitle = b->windowTitle();
      messageWidth = b->width();
      b->accept();
    });
    p.w.findChild<QPushButton*>("SScmdEdit")->click();
    QCOMPARE(inputTitle, QString("Group Name definition..."));
    QCOMPARE(messageTitle, QString("Quorvane"));
    // The title in a bold font a tenth larger, and four bars' height of
    // room for the icon and the buttons.
    auto needed = [](const QString& title) {
      QFont f = QApplication::font();
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.1);
      return QFontMetrics(f).horizontalAdvance(title) + 4 * (QFontMetrics(f).height() + 8);
    };
    QVERIFY2(inputWidth >= needed(inputTitle), qPrintable(QString::number(inputWidth)));
    QVERIFY2(messageWidth >= needed(messageTitle), qPrintable(QString::number(messageWidth)));
  }
};

int main(int argc, char** argv) {
  // The home folder before anything can read where settings go.
  static QTemporaryDir home;
  HomeDir() = home.path();
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(".config").toUtf8());
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvane");
  StandardDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "standard_dialogs_test.moc"
