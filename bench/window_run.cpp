// window_run: opens a design through the program's main window and runs it
// by the device window's Apply, as a user does, with the plot and surface
// windows the run opens; prints the run's wall time, its event pumps and
// the longest gap between two pumps, beside the headless run of the same
// file by run_design (the tool built beside this one).
//
//   window_run DESIGN.zel [--no-pacing] [--runs N] [--no-headless]
//
// --no-pacing    every drawing call repaints its picture at once (the
//                pictures and read-outs are not held to one paint a frame).
// --runs N       runs the design N times in the same window (Apply again
//                after each run) and prints each run.
// --no-headless  skips the headless run.
// --hold MS      waits MS ms before the first run and after the last one,
//                serving the window's events (to look at the window, on a
//                display of its own: QT_QPA_PLATFORM=xcb).
//
// Unless QT_QPA_PLATFORM is set, the program runs on Qt's offscreen
// platform with one 1600 x 1000 screen (a configuration file written to
// the temporary folder), so the main window and its children have the
// sizes they have on such a screen.  Message boxes are answered with their
// default button and printed.
//
// The window time runs from the press of Apply to the end of the run with
// its last frame painted.  A pump delivers the program's posted events and,
// at most every millisecond, serves the window system's events and the
// timers (QtHost::DoEvents); the gaps are measured from the start of one
// served pump to the start of the next, so the painting a pump does counts
// in the gap after it.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/app/main_window.h"
#include "gui/app/startup.h"
#include "gui/platform/paint_pacer.h"
#include "gui/platform/qt_host.h"
#include "gui/view/device_window.h"
#include "model/program_state.h"

namespace {

class TimingHost final : public qv::gui::QtHost {
 public:
  std::string designPath;
  long pumps = 0;   // calls of DoEvents
  long served = 0;  // passes of the event dispatcher
  double maxGapMs = 0;
  double maxGapAtMs = 0;  // where the longest gap began, ms into the run
  std::string maxGapFrom, maxGapTo;  // the status texts at its two ends
  double maxServeMs = 0;

  void Start() {
    pumps = served = 0;
    maxGapMs = maxGapAtMs = maxServeMs = 0;
    statusAtLast_ = Status();
    clock_.start();
    last_ = 0;
  }
  // The stretch from the last pass to the end of the run counts too.
  void End() { Gap(Now()); }

  void DoEvents() override {
    ++pumps;
    QtHost::DoEvents();
  }
  void WaitEvents() override {
    QtHost::WaitEvents();
    last_ = Now();  // a pause is no gap
  }

  qv::MsgResult MsgBox(std::string_view text, std::string_view, qv::MsgIcon, qv::MsgButtons buttons,
                       int defaultButton) override {
    std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
    return qv::DefaultAnswer(buttons, defaultButton);
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view d) override {
    return std::string(d);
  }
  std::optional<std::string> OpenFileName(const qv::FileRequest&) override { return designPath; }
  std::optional<std::string> SaveFileName(const qv::FileRequest&) override { return std::nullopt; }

 private:
  double Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  void ServeEvents() override {
    if (!clock_.isValid()) return QtHost::ServeEvents();
    const double now = Now();
    Gap(now);
    last_ = now;
    statusAtLast_ = Status();
    ++served;
    QtHost::ServeEvents();
    maxServeMs = std::max(maxServeMs, Now() - now);
  }
  void Gap(double now) {
    if (now - last_ <= maxGapMs) return;
    maxGapMs = now - last_;
    maxGapAtMs = last_;
    maxGapFrom = statusAtLast_;
    maxGapTo = Status();
  }
  QElapsedTimer clock_;
  double last_ = 0;
  std::string statusAtLast_;
};

// The offscreen platform with one 1600 x 1000 screen, unless the caller
// chose a platform.
void UseOffscreenScreen() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  const QString path = QDir::temp().filePath("quorvane_window_run_screen.json");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(R"({ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": 1600, "height": 1000,
  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
  }
}

// The headless run of run_design on the file: its "run" line.
std::string HeadlessRun(const QString& self, const std::string& design) {
  const QString tool = QFileInfo(self).dir().filePath("run_design");
  std::string command = "\"";
  command.append(tool.toStdString()).append("\" \"").append(design).append("\"");
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "(run_design could not be started)";
  std::string line, found;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) {
    line = buffer;
    if (line.rfind("run ", 0) == 0 || line.rfind("longest pump gap", 0) == 0 ||
        line.rfind("pumps ", 0) == 0)
      found.append("  headless ").append(line);
  }
  pclose(p);
  return found.empty() ? "(no run line from run_design)\n" : found;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_run DESIGN.zel [--no-pacing] [--runs N] [--no-headless] [--hold MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string design;
  bool pacing = true, headless = true;
  int runs = 1, holdMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-pacing") {
      pacing = false;
    } else if (a == "--no-headless") {
      headless = false;
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--hold" && i + 1 < argc) {
      holdMs = std::max(0, std::atoi(argv[++i]));
    } else if (design.empty() && a.rfind("--", 0) != 0) {
      design = a;
    } else {
      return Usage();
    }
  }
  if (design.empty()) return Usage();
  design = QFileInfo(QString::fromStdString(design)).absoluteFilePath().toStdString();

  UseOffscreenScreen();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvane");
  qv::gui::PaintPacer::SetEnabled(pacing);
  TimingHost host;
  host.designPath = design;
  // The program's start without the splash: constants, then the main window
  // maximised on the screen.
  qv::gui::SetStartConstants();
  qv::gui::MainWindow w;
  w.BindHost(host);
  if (QScreen* screen = QApplication::primaryScreen()) w.setGeometry(screen->availableGeometry());
  w.showMaximized();
  QApplication::processEvents();

  w.action("mnuopen")->trigger();
  QApplication::processEvents();
  std::printf("design            %s\n", design.c_str());
  std::printf("screen            %dx%d, main window %dx%d, pacing %s\n",
              QApplication::primaryScreen()->geometry().width(),
              QApplication::primaryScreen()->geometry().height(), w.width(), w.height(),
              pacing ? "on" : "off");

  qv::gui::LayerDisplay* device = w.deviceWindow();
  host.WaitEventsFor(holdMs);
  for (int run = 1; run <= runs; ++run) {
    host.Start();
    QElapsedTimer t;
    t.start();
    device->ApplyButton->click();
    // The run is over once the last frame is on the screen.
    qv::gui::PaintPacer::PaintNow();
    QApplication::processEvents();
    host.End();
    // What the event loop does between two presses of Apply: the windows
    // closed before are deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    int shown = 0;
    for (QMdiSubWindow* s : w.mdiArea()->subWindowList())
      if (s->isVisible()) ++shown;
    std::printf("window run %d      %10.3f ms (status \"%s\", %d windows shown)\n", run, ms,
                host.Status().c_str(), shown);
    std::printf("  pumps           %ld (%ld served the window system)\n", host.pumps, host.served);
    std::printf("  longest gap     %10.3f ms between two served pumps, from %.3f ms into the run "
                "(status \"%s\" to \"%s\"; longest pump %.3f ms)\n",
                host.maxGapMs, host.maxGapAtMs, host.maxGapFrom.c_str(), host.maxGapTo.c_str(),
                host.maxServeMs);
  }
  host.WaitEventsFor(holdMs);
  if (headless) std::printf("%s", HeadlessRun(QString::fromLocal8Bit(argv[0]), design).c_str());
  qv::ProbDef.Dirty = 0;  // nothing to ask at the close
  return 0;
}
