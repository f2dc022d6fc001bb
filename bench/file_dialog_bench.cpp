// The file dialog listing a large folder: the time from the dialog's new
// folder to the whole folder listed (the model's every row present, each
// with its type and icon from the icon provider), in a folder of 10,000
// files of ten suffixes.  Cases:
//
//   BM_ListFolder/QtProvider      Qt's own dialog with Qt's icon provider;
//   BM_ListFolder/NameOnlyFresh   the program's FileDialog whose provider
//                                 learns every suffix anew (as the first
//                                 dialog of a run of the program);
//   BM_ListFolder/NameOnly        the program's FileDialog, the provider
//                                 having learnt the suffixes before (every
//                                 later dialog).
//
// Each iteration makes a new dialog (a new model, whose folder thread lists
// the folder again).  Runs on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise.  QV_BENCH_FILES sets another number of files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <memory>

#include "gui/platform/file_dialog.h"

namespace {

int FileCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QV_BENCH_FILES", &ok);
  return ok && n > 0 ? n : 10000;
}

// A folder of `count` empty files: data_00001.dat, ..., ten suffixes in
// turn (and a name without one).
const QString& Folder() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    const char* suffixes[] = {".dat", ".zel", ".txt", ".png",    ".csv",
                              ".pdf", ".log", ".xml", ".tar.gz", ""};
    for (int i = 1; i <= FileCount(); ++i) {
      QFile f(dir.filePath(
          QStringLiteral("data_%1%2").arg(i, 5, 10, QChar('0')).arg(suffixes[i % 10])));
      if (!f.open(QIODevice::WriteOnly)) break;
    }
  }
  static const QString path = dir.path();
  return path;
}

// Lists the folder in the dialog and waits until the model holds all of
// it; returns the seconds taken.  Every row's type and icon are read, as a
// view asks for them.
double ListIn(QFileDialog& dialog) {
  QFileSystemModel* model = dialog.findChild<QFileSystemModel*>();
  if (!model) return -1;
  bool loaded = false;
  const QString folder = Folder();
  QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                   [&](const QString& path) { loaded |= QDir(path) == QDir(folder); });
  QElapsedTimer clock;
  clock.start();
  dialog.setDirectory(folder);
  const QModelIndex root = model->index(folder);
  while (!loaded || model->rowCount(root) < FileCount()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (clock.elapsed() > 120000) return -1;  // never listed
  }
  for (int r = 0; r < model->rowCount(root); ++r) {
    benchmark::DoNotOptimize(model->data(model->index(r, 2, root), Qt::DisplayRole));
    benchmark::DoNotOptimize(model->data(model->index(r, 0, root), Qt::DecorationRole));
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

enum Case { kQtProvider, kNameOnlyFresh, kNameOnly };

void BM_ListFolder(benchmark::State& state, Case which) {
  Folder();
  for (auto _ : state) {
    double seconds = -1;
    if (which == kQtProvider) {
      QFileDialog dialog;
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.setDirectory(QDir::tempPath());
      seconds = ListIn(dialog);
    } else {
      // A provider of its own learns every suffix again; the program's one
      // provider has learnt them in the iterations before.
      const QString filters = "All Files (*.*);;Micromagnetics Data (*.zel)";
      auto fresh = std::make_unique<qv::gui::NameOnlyIconProvider>();
      fresh->LearnKinds(filters.split(";;"));
      qv::gui::FileDialog dialog(nullptr, qv::gui::ChooserMode::Open, "Open", filters, "zel");
      if (which == kNameOnlyFresh) dialog.setIconProvider(fresh.get());
      dialog.setDirectory(QDir::tempPath());
      seconds = ListIn(dialog);
    }
    if (seconds < 0) {
      state.SkipWithError("the folder was not listed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["files"] = FileCount();
}
BENCHMARK_CAPTURE(BM_ListFolder, QtProvider, kQtProvider)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListFolder, NameOnlyFresh, kNameOnlyFresh)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListFolder, NameOnly, kNameOnly)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
