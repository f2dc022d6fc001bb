#include "gui/results/plot_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "results/plot_windows.h"
#include "gui/results/window_placing.h"
#include "gui/platform/window_roles.h"
#include "results/window_place.h"

namespace qv::gui {

namespace {

constexpr double kTwipsPerPixel = 15.0;

}  // namespace

PlotWindow::PlotWindow(WinHandle handle, QWidget* parent)
    : CanvasWidget(parent,
                   PlotWindowBackColour(FindPlotWindow(handle) ? FindPlotWindow(handle)->Family
                                                               : PlotFamily::Field)),
      handle_(handle) {
  const PlotWindowData* data = FindPlotWindow(handle);
  const PlotFamily family = data ? data->Family : PlotFamily::Field;
  setObjectName(PlotWindowClassName(family));
  canvas().SetForeColor(Rgb(0, 0, 0));
  connect(this, &CanvasWidget::mouseDown, this,
          [this](int button, double x, double y) { PlotWindowMouseDown(handle_, button, x, y); });
  connect(this, &CanvasWidget::mouseUp, this, [this](int button, double, double) {
    if (PlotWindowMouseUp(handle_, button)) emit dataPlotMenuWanted();
  });
}

void PlotWindow::resizeEvent(QResizeEvent* event) {
  CanvasWidget::resizeEvent(event);  // the picture takes the new size first
  RedrawPlotWindow(handle_);
}

PlotWindowsGui::PlotWindowsGui(QMdiArea* area, QMenu* dataPlotMenu,
                               std::function<KeptClear()> keepClear, QObject* parent)
    : QObject(parent), area_(area), menu_(dataPlotMenu), keepClear_(std::move(keepClear)) {
  PlotWindowsUi.Created = [this](WinHandle h) { Create(h); };
  PlotWindowsUi.Closing = [this](WinHandle h) { Destroy(h); };
  PlotWindowsUi.Show = [this](WinHandle h) {
    QMdiSubWindow* s = subWindow(h);
    if (!s || !area_) return;
    // Where it was placed, then in front.  A window placed past the area's
    // right edge or foot (no room in view clear of the controls and of the
    // other windows' titles) stays there, behind the scroll bars: moved in,
    // it stood on the other plots, hiding them.  One that lies before the
    // area's top-left corner (the area scrolled since) comes in from there.
    const QRect g = s->geometry();
    if (g.left() < 0 || g.top() < 0)
      windows_.Place(h, g.translated(std::max(-g.left(), 0), std::max(-g.top(), 0)));
    s->show();
    s->raise();
  };
  PlotWindowsUi.CaptionChanged = [this](WinHandle h, const std::string& caption) {
    if (QMdiSubWindow* s = subWindow(h)) s->setWindowTitle(QString::fromStdString(caption));
  };
  PlotWindowsUi.CanvasOf = [this](WinHandle h) -> Canvas* {
    PlotWindow* w = window(h);
    return w ? &w->canvas() : nullptr;
  };
  PlotWindowsUi.GetPlace = [this](WinHandle h) -> std::optional<PlotWindowPlace> {
    QMdiSubWindow* s = subWindow(h);
    if (!s) return std::nullopt;
    const QRect g = s->geometry();
    return PlotWindowPlace{g.left() * kTwipsPerPixel, g.top() * kTwipsPerPixel,
                           g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
  };
  PlotWindowsUi.SetPlace = [this](WinHandle h, const PlotWindowPlace& p) {
    windows_.Place(h, QRect(static_cast<int>(p.Left / kTwipsPerPixel),
                            static_cast<int>(p.Top / kTwipsPerPixel),
                            static_cast<int>(p.Width / kTwipsPerPixel),
                            static_cast<int>(p.Height / kTwipsPerPixel)));
  };
}

PlotWindowsGui::~PlotWindowsGui() {
  // The windows go with the main window; the registry forgets them first.
  PlotWindowsUi.Created = nullptr;
  PlotWindowsUi.Closing = nullptr;
  PlotWindowsUi.Show = nullptr;
  PlotWindowsUi.CaptionChanged = nullptr;
  PlotWindowsUi.CanvasOf = nullptr;
  PlotWindowsUi.GetPlace = nullptr;
  PlotWindowsUi.SetPlace = nullptr;
  CloseAllPlotWindows();
}

PlotWindow* PlotWindowsGui::window(WinHandle handle) const {
  return windows_.Widget<PlotWindow>(handle);
}

QMdiSubWindow* PlotWindowsGui::subWindow(WinHandle handle) const { return windows_.Sub(handle); }

void PlotWindowsGui::Create(WinHandle handle) {
  if (!area_) return;
  auto* w = new PlotWindow(handle);
  // A sizeable window with the system menu and the close box, without
  // minimise and maximise buttons.
  auto* sub = area_->addSubWindow(w, kResultsWindowFlags);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  SetStackRole(sub, StackRole::AboveBase);
  sub->setWindowTitle(QString::fromStdString(PlotWindowCaption(handle)));
  // Form_Load: square, a 2.5th of the screen's width; placed where the user
  // put this group's window of this kind before, else clear of the device
  // window's controls, and of its drawing while there is room, beside the
  // plot windows already open (shrunk when the room is smaller).
  const int side =
      QGuiApplication::primaryScreen()
          ? static_cast<int>(QGuiApplication::primaryScreen()->geometry().width() / 2.5)
          : 400;
  const QRect place = NewResultsWindowPlace(
      *area_, PlotWindowKey(handle), QSize(side, side), Shrinks::Square,
      keepClear_ ? keepClear_() : KeptClear{}, windows_.Places());
  sub->hide();
  connect(w, &PlotWindow::dataPlotMenuWanted, this, [this] {
    if (menu_) menu_->popup(QCursor::pos());
  });
  windows_.Add(handle, sub, this);
  windows_.Place(handle, place);
}

void PlotWindowsGui::Destroy(WinHandle handle) { windows_.Remove(handle, this); }

QMdiSubWindow* PlotWindowsGui::NextPlotAfter(WinHandle closing) const {
  if (!area_) return nullptr;
  const QMdiSubWindow* own = subWindow(closing);
  const QList<QMdiSubWindow*> used = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (qsizetype i = used.size(); i-- > 0;) {
    QMdiSubWindow* s = used[i];
    if (s != own && s->isVisible() && windows_.HandleOf(s) != kNoWindow) return s;
  }
  return nullptr;
}

bool PlotWindowsGui::eventFilter(QObject* watched, QEvent* event) {
  if (const auto change = windows_.UserChange(watched, event)) {
    if (const auto key = PlotWindowKey(change->first)) KeepUserPlace(*key, change->second);
    return false;
  }
  if (event->type() == QEvent::Close) {
    const WinHandle handle = windows_.HandleOf(watched);
    if (handle != kNoWindow) {
      event->ignore();
      if (!PlotWindowMayClose(handle)) return true;
      // The active plot closed (its close box, Close, Ctrl+F4): the plot
      // used last before it becomes the active window, not the device
      // window, whose activation would put it before the other plots.
      QPointer<QMdiSubWindow> next;
      if (area_ && area_->activeSubWindow() == watched) next = NextPlotAfter(handle);
      ClosePlotWindow(handle);  // Form_Unload
      if (next && next->isVisible()) area_->setActiveSubWindow(next);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qv::gui
