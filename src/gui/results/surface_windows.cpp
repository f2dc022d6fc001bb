#include "gui/results/surface_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>

#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/platform/print_target.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/window_roles.h"
#include "gui/results/surface_form.h"
#include "gui/results/window_placing.h"
#include "model/program_state.h"
#include "model/surface_data.h"
#include "results/plot_files.h"
#include "results/plot_windows.h"
#include "results/surface_window.h"

namespace qv::gui {

namespace {

SurfaceWindows* bound = nullptr;

// Prints on the program's printer; without an installed printer that is a
// PDF file the user chooses (a cancelled choice prints nothing).
void PrintOnProgramPrinter(bool (*print)(Canvas&)) {
  PrintJob job;
  if (!job.ready()) return;
  PrinterCanvas printer(job.printer());
  print(printer);
}

}  // namespace

SurfaceWindows::SurfaceWindows(MainWindow& main) : QObject(&main), main_(main) {
  bound = this;
  SurfaceHooks.Created = [this](WinHandle h) { Create(h); };
  SurfaceHooks.Closing = [this](WinHandle h) { Destroy(h); };
  SurfaceHooks.Changed = [this](WinHandle h) {
    if (SurfaceForm* f = form(h)) f->Sync();
  };
  SurfaceHooks.CurveCanvas = [this](WinHandle h) -> Canvas* {
    SurfaceForm* f = form(h);
    return f ? &f->curveCanvas() : nullptr;
  };
  auto on = [this](const char* name, auto fn) {
    if (QAction* a = main_.action(name)) connect(a, &QAction::triggered, this, fn);
  };
  on("munPSSurSave", [] { SaveSurfaceData(); });
  on("mnuPSSurfPrint", [] { PrintOnProgramPrinter(PrintSurfacePlot); });
  on("mnuPSCurveSave", [] { SaveSurfaceCutTrace(); });
  on("mnuPSCurvePrint", [] { PrintOnProgramPrinter(PrintSurfaceCutTrace); });
}

SurfaceWindows::~SurfaceWindows() {
  if (bound == this) {
    bound = nullptr;
    SurfaceHooks.Created = nullptr;
    SurfaceHooks.Closing = nullptr;
    SurfaceHooks.Changed = nullptr;
    SurfaceHooks.CurveCanvas = nullptr;
  }
  for (WinHandle h : windows_.Handles()) {
    if (SurfaceWindowData* w = FindSurfaceWindow(h)) w->Surface.OnRefresh = nullptr;
  }
}

SurfaceForm* SurfaceWindows::form(WinHandle h) const { return windows_.Widget<SurfaceForm>(h); }

QMdiSubWindow* SurfaceWindows::subWindow(WinHandle h) const { return windows_.Sub(h); }

void SurfaceWindows::Create(WinHandle h) {
  auto* f = new SurfaceForm(h);
  QMdiArea* area = main_.mdiArea();
  // At most its whole size (its controls scroll inside it where it is
  // smaller), with the system menu and the close box.
  QMdiSubWindow* sub = area->addSubWindow(f, kResultsWindowFlags);
  sub->setMaximumSize(sub->sizeHint());
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  SetStackRole(sub, StackRole::AboveBase);
  sub->setObjectName("frmSurfaceWindow");
  // Clear of the device window's controls (and of its drawing while there
  // is room), beside the surface windows open; at its whole size, else
  // smaller, its controls scrolling inside it, rather than over the run
  // controls.
  const QSize size = sub->sizeHint();
  const QRect place = NewResultsWindowPlace(*area, std::nullopt, size, Shrinks::Sides,
                                            ClearOfResults(*main_.deviceWindow(),
                                                           *main_.editors().problem),
                                            windows_.Places());
  windows_.Add(h, sub, this);
  windows_.Place(h, place);
  connect(f, &SurfaceForm::popupCurveMenu, this, [this] {
    if (QMenu* m = main_.menu("PSCurve")) m->popup(QCursor::pos());
  });
  connect(f, &SurfaceForm::popupSurfaceMenu, this, [this] {
    if (QMenu* m = main_.menu("PSSurface")) m->popup(QCursor::pos());
  });
  if (SurfaceWindowData* w = FindSurfaceWindow(h)) {
    w->Surface.OnRefresh = [this, h] {
      if (SurfaceForm* sf = form(h)) sf->Sync();
    };
  }
  SurfaceFormLoad(h);
  sub->show();
  f->Sync();
  // The creator fills the caption and texts after the window exists, and
  // enters it in its group's descriptor: then the window goes where the
  // user put that group's surface of that kind before, if anywhere.
  QMetaObject::invokeMethod(f, "Sync", Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      this,
      [this, h] {
        QMdiSubWindow* made = windows_.Sub(h);
        if (!made) return;
        const std::optional<ResultsWindowKey> key = SurfaceWindowKey(h);
        const QSize a = main_.mdiArea()->viewport()->size();
        if (const std::optional<AreaRect> kept = key ? UserPlace(*key) : std::nullopt) {
          windows_.Place(h, ToQRect(FitInsideArea(*kept, a.width(), a.height())));
          return;
        }
        KeptClear clear = ClearOfResults(*main_.deviceWindow(), *main_.editors().problem);
        // A design file's surfaces are made before the problem's Accept
        // places the device window: one that now lies over the device
        // window's controls (where it would stand under them) goes where a
        // new one would go.
        const AreaRect now = ToAreaRect(made->geometry());
        if (std::none_of(clear.always.begin(), clear.always.end(),
                         [&](const AreaRect& c) { return c.Meets(now); }))
          return;
        windows_.Place(h, NewResultsWindowPlace(*main_.mdiArea(), std::nullopt, made->sizeHint(),
                                                Shrinks::Sides, std::move(clear),
                                                windows_.Places(h)));
        made->raise();
        KeepAboveBase(main_.mdiArea());
      },
      Qt::QueuedConnection);
}

void SurfaceWindows::Destroy(WinHandle h) {
  if (!windows_.Remove(h, this)) return;
  if (CurSurfaceForm == h) CurSurfaceForm = kNoWindow;
}

bool SurfaceWindows::eventFilter(QObject* watched, QEvent* event) {
  if (const auto change = windows_.UserChange(watched, event)) {
    if (const auto key = SurfaceWindowKey(change->first)) KeepUserPlace(*key, change->second);
    return false;
  }
  if (event->type() == QEvent::Close) {
    const WinHandle handle = windows_.HandleOf(watched);
    if (handle != kNoWindow) {
      // The core closes it (its Closing hook destroys the widget), unless
      // the window may not close now.
      event->ignore();
      if (SurfaceFormMayClose()) CloseSurfaceWindow(handle);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qv::gui
