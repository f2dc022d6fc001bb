#include "gui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "gui/run/simulations_dialog.h"
#include "run/frame_recording.h"
#include "run/param_driver.h"
#include "run/replay.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "gui/app/mdi_arrange.h"
#include "gui/app/notice_windows.h"
#include "gui/app/window_links.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/image_memory.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/print_target.h"
#include "gui/platform/qt_host.h"
#include "gui/results/results_windows.h"
#include "gui/run/calc_preferences_window.h"
#include "gui/results/surface_windows.h"
#include "gui/view/device_window.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"
#include "view/device_drawing.h"
#include "view/view_state.h"

namespace qv::gui {

namespace {

struct Overlay {
  const char* name;
  bool MenuChecks::*check;
  int16_t* state;
};

const Overlay kOverlays[] = {
    {"ArrowFlag", &MenuChecks::ArrowFlag, &ShowArrows},   {"CurrentFlag", &MenuChecks::CurrentFlag, &ShowCircuits},
    {"PinHFlag", &MenuChecks::PinHFlag, &ShowPinning},    {"UniMAFlag", &MenuChecks::UniMAFlag, &ShowAniso},
    {"CoAxFlag", &MenuChecks::CoAxFlag, &ShowAxes},
};
constexpr size_t kCoAxFlag = 4;  // the coordinate axes, a hidden item
static_assert(std::size(kOverlays) == kCoAxFlag + 1);

}  // namespace

WindowLinks& Links() {
  static WindowLinks links;
  return links;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), files_(*this) {
  setObjectName("frmMain");
  setWindowTitle(kMainCaption);
  mdi_ = new QMdiArea(this);
  mdi_->setBackground(QColor(0, 128, 128));
  // A window activated while another is maximised keeps its own size (the
  // plot windows of a run over a maximised device window, the fixed-size
  // editors); a press on any child window brings it in front, and a change
  // of the active window moves no other window.
  mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  // A window reaching past the area's visible part (the main window made
  // smaller, a plot placed on a larger screen) stays reachable by the
  // area's scroll bars; the device window is fitted into it as well.
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  stacking_ = std::make_unique<WindowStacking>(mdi_);
  // A window shown past the area's edge brings its part of the scroll
  // range, and takes it with it when closed.
  scrollRange_ = std::make_unique<ScrollRangeOfShownWindows>(mdi_);
  closeKey_ = std::make_unique<CloseKey>(mdi_);
  dialogsOnScreen_ = std::make_unique<DialogsOnScreen>();
  setCentralWidget(mdi_);
  // The pictures of the first run's plot windows (640 x 640 pixels at the
  // most) paint into memory written before: on some virtual machines the
  // first write to a fresh page costs tens of microseconds.
  PrepareImageMemory(QSize(640, 640), 4);
  BuildMenus();
  BuildToolbar();
  device_ = new LayerDisplay;
  device_->Attach(mdi_);
  device_->SetOnLoad([this] {
    mnuPrint_->setEnabled(true);
    for (size_t i = 0; i < kCoAxFlag; ++i) overlays_[i]->setEnabled(true);  // not the hidden axes
  });
  hooks_.Bind(DeviceWin.ChecksChanged, [this] { UpdateCheckMarks(); });
  editors_ = std::make_unique<EditorWindows>(*this);
  lstDeviceGroups = editors_->problem->lstDeviceGroups;
  new ResultsWindows(this);  // the plot, results and report windows
  // The calculation preferences, parented to this window.
  Links().ShowCalcPreferences = PreferencesEntry{this};
  BindRunControls();
  files_.Bind();
  new SurfaceWindows(*this);  // the surface windows and their pop-up commands
  MDIForm_Load();
}

MainWindow::~MainWindow() {
  editors_.reset();
  // The application-wide filters go before the area they watch.
  dialogsOnScreen_.reset();
  closeKey_.reset();
  scrollRange_.reset();
  stacking_.reset();
  if (boundHost_ && &qv::host() == boundHost_) {
    boundHost_->SetStatusLabelProvider(nullptr);
    boundHost_->SetDialogParent(nullptr);
  }
  // Taken back only while it is still this window's: a procedure set later
  // by another window is kept.
  if (const auto* e = Links().ShowCalcPreferences.target<PreferencesEntry>(); e && e->owner == this)
    Links().ShowCalcPreferences = nullptr;
  // The hooks this window bound are cleared by hooks_.
}

void MainWindow::BindRunControls() {
  // The run control's hooks into the solvers, the menus and animation
  // buttons it switches around a run, and the problem window's lock
  // (RunUi.LockProblemWindow).  The Save menus' hook is the File menu
  // binding's (file_commands).
  InstallRunControl();
  // A parametric run that ran to its end has put the design back as it was
  // before its first scan: the picture shows that design, not the last
  // scan's final motion step, which may have carried the device out of the
  // picture.  (The view's own redraw: the run's redraw hook counts the
  // run's drawings.)
  ParametricRun = [] {
    const RunEnd end = ApplyBtnProcParam();
    if (end == RunEnd::Completed) qv::DrawDevice();
    return end;
  };
  hooks_.Bind(RunUi.SetSaveCalcResEnabled, [this](bool on) { SpSvCalcRes_->setEnabled(on); });
  hooks_.Bind(RunUi.SetAnimButtonEnabled, [this](AnimButton b, bool on) {
    const auto buttons = AnimButtons();
    if (const auto i = static_cast<size_t>(b); i < buttons.size()) buttons[i]->setEnabled(on);
  });
  hooks_.Bind(RunUi.SetRecordCaption, [this](std::string_view c) {
    SScmdRecord->setText(QString::fromUtf8(c.data(), static_cast<int>(c.size())));
  });
  hooks_.Bind(RunUi.ShowSimulations, [this] { ShowSimulationsDialog(this); });
  hooks_.Bind(RunUi.LockProblemWindow, [this](bool locked) {
    if (editors_) editors_->LockProblemWindow(locked);
  });
  connect(SScmdRecord, &QPushButton::clicked, this, [] { SScmdRecord_Click(); });
  BindReplay();
}

void MainWindow::BindReplay() {
  auto text = [](std::string_view c) { return QString::fromUtf8(c.data(), static_cast<int>(c.size())); };
  hooks_.Bind(ReplayUi.SetPauseCaption,
              [this, text](std::string_view c) { SScmdPause->setText(text(c)); });
  hooks_.Bind(ReplayUi.SetAutoManCaption,
              [this, text](std::string_view c) { SScmdAutoMan->setText(text(c)); });
  hooks_.Bind(ReplayUi.SetAutoManEnabled, [this](bool on) { SScmdAutoMan->setEnabled(on); });
  hooks_.Bind(ReplayUi.CancelEnabled, [this] { return SScmdCancel->isEnabled(); });
  connect(SScmdCancel, &QPushButton::clicked, this, [] { frmMain::SScmdCancel_Click(); });
  connect(SScmdPause, &QPushButton::clicked, this, [] { frmMain::SScmdPause_Click(); });
  connect(SScmdFowardPlay, &QPushButton::clicked, this, [] { frmMain::SScmdFowardPlay_Click(); });
  connect(SScmdBackPlay, &QPushButton::clicked, this, [] { frmMain::SScmdBackPlay_Click(); });
  connect(SScmdAutoMan, &QPushButton::clicked, this, [] { frmMain::SScmdAutoMan_Click(); });
}

QAction* MainWindow::Add(QMenu* menu, const char* name, const char* caption, bool enabled,
                         const QKeySequence& key) {
  QAction* a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(name);
  a->setEnabled(enabled);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  connect(Add(file, "mnunew", "&New Problem"), &QAction::triggered, this, [this] { files_.mnunew_Click(); });
  connect(Add(file, "mnuopen", "&Open"), &QAction::triggered, this, [this] { files_.mnuopen_Click(); });
  mnuSave_ = Add(file, "mnuSave", "&Save", false);
  connect(mnuSave_, &QAction::triggered, this, [this] { files_.mnusave_Click(); });
  mnuSaveAs_ = Add(file, "mnuSaveAs", "S&ave As", false);
  connect(mnuSaveAs_, &QAction::triggered, this, [this] { files_.mnusaveas_Click(); });
  file->addSeparator();
  connect(Add(file, "mnuprintsetup", "Print Se&tup"), &QAction::triggered, this, &MainWindow::mnuprintsetup_Click);
  mnuPrint_ = Add(file, "mnuPrint", "&Print", false);
  connect(mnuPrint_, &QAction::triggered, this, &MainWindow::mnuprint_Click);
  file->addSeparator();
  connect(Add(file, "mnuexit", "E&xit", true, QKeySequence(Qt::CTRL | Qt::Key_X)), &QAction::triggered, this,
          &MainWindow::mnuexit_Click);

  QMenu* display = menuBar()->addMenu("&Display");
  display->setObjectName("mnuDisplay");
  connect(Add(display, "mnuDispProbWin", "Display Problem &Window", true, QKeySequence(Qt::Key_F7)),
          &QAction::triggered, this, &MainWindow::mnuDispProbWin_Click);
  const char* captions[] = {"Show &Magnetization Vectors", "Show &Electrical Circuits", "Show &Pinning Fields",
                            "Show &Uniaxial Magnetic Anisotropy Axes", "Show C&oordinate Axes"};
  for (size_t i = 0; i < std::size(kOverlays); ++i) {
    QAction* a = overlays_[i] = Add(display, kOverlays[i].name, captions[i], false);
    a->setCheckable(true);
    const QString name = kOverlays[i].name;
    connect(a, &QAction::triggered, this, [this, name] { OverlayClick(name); });
  }
  overlays_[kCoAxFlag]->setVisible(false);
  QAction* mat = Add(display, "MatTypeFlag", "Show Mate&rial Types", false);
  mat->setCheckable(true);
  mat->setVisible(false);
  connect(mat, &QAction::triggered, this, &MainWindow::MatTypeFlag_Click);
  Add(display, "HdWidgets", "&Hide All", false)->setVisible(false);
  Add(display, "AllWidgets", "Show &All", false)->setVisible(false);

  QMenu* special = menuBar()->addMenu("&Special");
  special->setObjectName("mnuSpecial");
  SpSvCalcRes_ = Add(special, "SpSvCalcRes", "&Save Calculation results...", false);
  connect(SpSvCalcRes_, &QAction::triggered, this, &MainWindow::SpSvCalcRes_Click);
  special->addSeparator();
  connect(Add(special, "mnuCalcPreferences", "&Calculation Preferences..."), &QAction::triggered, this,
          &MainWindow::mnuCalcPreferences_Click);

  windowMenu_ = menuBar()->addMenu("&Window");
  windowMenu_->setObjectName("mnuWindow");
  connect(Add(windowMenu_, "mnucascade", "&Cascade"), &QAction::triggered, this, &MainWindow::mnucascade_Click);
  connect(Add(windowMenu_, "mnutile", "&Tile"), &QAction::triggered, this, &MainWindow::mnutile_Click);
  connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::RefreshWindowMenu);

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  connect(Add(help, "mnucontents", "&Contents", false), &QAction::triggered, this, &MainWindow::mnucontents_Click);
  help->addSeparator();
  connect(Add(help, "mnuabout", "&About Simulator"), &QAction::triggered, this, &MainWindow::mnuabout_Click);

  // The hidden pop-up menus of the plot and surface windows: never in the
  // menu bar, popped up by those windows at the mouse.
  auto popup = [this](const char* name, const char* n1, const char* c1, const char* n2, const char* c2) {
    auto* m = new QMenu(name, this);
    m->setObjectName(name);
    Add(m, n1, c1);
    Add(m, n2, c2);
  };
  popup("DataPlot", "mnuSaveAs2", "S&ave As", "mnuPrint2", "&Print");
  popup("PSSurface", "munPSSurSave", "&Save", "mnuPSSurfPrint", "&Print");
  popup("PSCurve", "mnuPSCurveSave", "&Save", "mnuPSCurvePrint", "&Print");
}

void MainWindow::BuildToolbar() {
  auto* bar = new QToolBar("picRecCntrls", this);
  bar->setObjectName("picRecCntrlsBar");
  bar->setMovable(false);
  bar->setFloatable(false);
  picRecCntrls = new QWidget(bar);
  picRecCntrls->setObjectName("picRecCntrls");
  auto* h = new QHBoxLayout(picRecCntrls);
  h->setContentsMargins(4, 2, 4, 2);
  auto label = [&](const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromLatin1(caption), picRecCntrls);
    l->setObjectName(name);
    h->addWidget(l);
  };
  auto button = [&](const char* name, const char* caption, bool enabled) {
    auto* b = new PushButton3D(caption, picRecCntrls);
    b->setObjectName(name);
    b->setEnabled(enabled);
    h->addWidget(b);
    return b;
  };
  // The recording and replay buttons start disabled until a recording
  // exists; the mode button shows the mode of a new design.
  label("lblRecCntrls", "Animation Recording Controls");
  SScmdCancel = button("SScmdCancel", "&Cancel", false);
  SScmdPause = button("SScmdPause", "Pa&use", false);
  SScmdRecord = button("SScmdRecord", "&Record", false);
  SScmdFowardPlay = button("SScmdFowardPlay", "&Foward Play", false);
  SScmdBackPlay = button("SScmdBackPlay", "Re&verse Play", false);
  label("lblReplayMode", "Replay Mode:");
  SScmdAutoMan = button("SScmdAutoMan", "A&uto", true);
  h->addStretch();
  bar->addWidget(picRecCntrls);
  addToolBar(Qt::TopToolBarArea, bar);
}

QMdiSubWindow* MainWindow::problemWindow() const { return editors_->problem->subWindow(); }

void MainWindow::PreferencesEntry::operator()() const { ShowCalcPreferencesDialog(owner); }

void MainWindow::MDIForm_Load() {
  // DesignPath "", shields off, colour counter 1, NewProblem, ShowArrows 1,
  // GeometryChanged -1.
  InitDesignOnLoad();
  ElementEditorOpen = 0;
  View.DeviceWindowShown = 0;
  Run.LoopPointsSet = 10;
  Run.RotPointsSet = 10.0;
  Run.LoopHMaxSet = Run.LoopHMinSet = Run.LoopPolarDegSet = Run.LoopAzimDegSet = 0;
  Run.SingleHSet = Run.SingleAzimDegSet = Run.SinglePolarDegSet = 0;
  Run.RotAzimStartSet = Run.RotAzimEndSet = Run.RotPolarStartSet = Run.RotPolarEndSet = 0;
  ProgramPrinter().setColorMode(QPrinter::Color);
  SetSaveMenus(false, false);
  UpdateFileMenu();
  UpdateCheckMarks();
  editors_->problem->ShowWindow();
}

void MainWindow::BindHost(QtHost& host) {
  boundHost_ = &host;
  host.SetDialogParent(this);
  LayerDisplay* device = device_;
  host.SetStatusLabelProvider([device]() -> QLabel* {
    device->EnsureLoaded();
    return device->txtStatus;
  });
}

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

QMenu* MainWindow::menu(const QString& name) const { return findChild<QMenu*>(name); }

void MainWindow::UpdateFileMenu() {
  mnuSave_->setEnabled(SaveMenuEnabled);
  mnuSaveAs_->setEnabled(SaveAsMenuEnabled);
}

void MainWindow::UpdateCheckMarks() {
  for (size_t i = 0; i < std::size(kOverlays); ++i)
    overlays_[i]->setChecked(Checks.*(kOverlays[i].check));
}

void MainWindow::SyncShowMenus() {
  qv::SyncShowMenus();
  UpdateCheckMarks();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (RunState != kIdle) {
    host().Beep();
    event->ignore();
    return;
  }
  if (files_.MyCancelProc() == 0) {
    event->ignore();
    return;
  }
  // A replay playing under this close (its loop pumps the events that
  // delivered it) ends first, so that the event loop can return.
  EndReplay();
  event->accept();
  ended_ = true;
  QCoreApplication::quit();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  const Qt::WindowStates now = windowState();
  const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
  if ((was & large) && !(now & (large | Qt::WindowMinimized))) FitOnScreenAsItSettles(*this);
}

void MainWindow::mnuprintsetup_Click() { ShowPrintSetup(this); }  // a cancel keeps the choice

void MainWindow::mnuprint_Click() {
  PrintJob job;
  if (!job.ready()) return;  // no PDF file chosen
  PrinterCanvas printer(job.printer());
  qv::DrawDevice(printer, View.ViewDir, 1);
}

void MainWindow::mnuexit_Click() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  close();
}

void MainWindow::mnuDispProbWin_Click() { editors_->problem->ShowWindow(); }

void MainWindow::OverlayClick(const QString& name) {
  for (const Overlay& o : kOverlays) {
    if (name != o.name) continue;
    const bool on = !(Checks.*(o.check));
    Checks.*(o.check) = on;
    *o.state = on ? 1 : 0;
  }
  UpdateCheckMarks();
  if (ProbDef.NumGroups > 0) qv::DrawDevice();
}

void MainWindow::MatTypeFlag_Click() {}  // Qt flips the check mark; nothing else

void MainWindow::SpSvCalcRes_Click() { Links().ShowSaveCalcData(); }

void MainWindow::mnuCalcPreferences_Click() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  if (ProbDef.NumGroups == 0) {
    host().MsgBox("Feature cannot be invoked for empty system", "Warning", MsgIcon::None, MsgButtons::Ok);
    return;
  }
  Links().ShowCalcPreferences();
}

void MainWindow::mnucascade_Click() { CascadeSubWindows(mdi_); }

void MainWindow::mnutile_Click() { TileSubWindows(mdi_); }

void MainWindow::RefreshWindowMenu() {
  for (QAction* a : windowListActions_) {
    windowMenu_->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (w->isVisible()) windows << w;
  if (windows.isEmpty()) return;
  windowListActions_.push_back(windowMenu_->addSeparator());
  int n = 1;
  for (QMdiSubWindow* w : windows) {
    QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(n++).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    QPointer<QMdiSubWindow> target(w);
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      mdi_->setActiveSubWindow(target);
      ScrollIntoView(*target);  // also one that Tile put below the area's foot
    });
    windowListActions_.push_back(a);
  }
}

void MainWindow::mnucontents_Click() {
  WarningNotice notice(this);
  notice.exec();
}

void MainWindow::mnuabout_Click() {
  AboutBox about(this);
  about.exec();
}

}  // namespace qv::gui
