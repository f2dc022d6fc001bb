#include "view/picking.h"

#include <cstddef>

#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "ui/host.h"
#include "view/device_drawing.h"
#include "view/element_report.h"
#include "view/projection.h"
#include "view/view_state.h"

namespace qv {

PickState Pick;
PickingHooks PickWin;
ViewEditorHooks ViewToEditors;

namespace {

void ShowBand() {
  if (PickWin.ShowBand)
    PickWin.ShowBand(Pick.BandStartX, Pick.BandStartY, Pick.BandEndX, Pick.BandEndY);
}

void HideBand() {
  if (PickWin.HideBand) PickWin.HideBand();
}

void ZoomPointer(bool cross) {
  if (PickWin.SetZoomPointer) PickWin.SetZoomPointer(cross);
}

void StartBand(double x, double y) {
  Pick.ZoomState = kZoomDragging;
  Pick.BandStartX = Pick.BandEndX = static_cast<float>(x);
  Pick.BandStartY = Pick.BandEndY = static_cast<float>(y);
  ShowBand();
}

// The release of a band: its rectangle becomes the view window, smaller
// coordinates to the left and top.  A band without width or height cannot
// be a window: it is refused with a beep and the window stays.
void EndBand(double x, double y) {
  Pick.ZoomState = kZoomIdle;
  HideBand();
  Pick.BandEndX = static_cast<float>(x);
  Pick.BandEndY = static_cast<float>(y);
  ZoomPointer(false);
  if (ProbDef.NumGroups == 0) return;
  const double x1 = Pick.BandStartX, x2 = Pick.BandEndX;
  const double y1 = Pick.BandStartY, y2 = Pick.BandEndY;
  if (x1 == x2 || y1 == y2) {
    host().Beep();
    return;
  }
  ViewWin.WinLeft = x1 < x2 ? x1 : x2;
  ViewWin.WinRight = x1 < x2 ? x2 : x1;
  ViewWin.WinTop = y1 < y2 ? y1 : y2;
  ViewWin.WinBottom = y1 < y2 ? y2 : y1;
  SetLayerPicScale();
  DrawDevice();
}

void PickPress(int button, double x, double y) {
  Pick.PickedElement = 0;
  // Hit-test on the corners now on the screen, then redraw once.
  const std::optional<ElemRef> hit = PickAt(x, y);
  if (!hit) {
    DrawDevice();  // removes the handles of an earlier pick
    return;
  }
  if (!DrawHandles(hit->g, hit->e)) return;
  Pick.PickedElement = hit->e;
  if (button == 2) ShowElementReport(hit->g, hit->e);
}

bool ElementEditorIsOpen() {
  return ViewToEditors.ElementEditorOpen && ViewToEditors.ElementEditorOpen();
}

void OpenEditorAt(double x, double y) {
  if (ElementEditorIsOpen() || RunState != kIdle) {
    host().Beep();
    return;
  }
  const std::optional<ElemRef> hit = FirstAt(x, y);
  if (!hit) return;
  // The redraw pumps events: a run may have started or the design changed.
  if (!DrawHandles(hit->g, hit->e)) return;
  if (ElementEditorIsOpen() || RunState != kIdle) {
    host().Beep();
    return;
  }
  if (!ViewToEditors.EditGroup) return;
  const int listed = ViewToEditors.EditGroup(hit->g);
  if (hit->e < listed && ViewToEditors.SelectElement) ViewToEditors.SelectElement(hit->e);
}

}  // namespace

bool ElementContains(const ElemRec& el, double x, double y) {
  return el.CornerX[0] <= x && x <= el.CornerX[1] && el.CornerY[0] <= y && y <= el.CornerY[6];
}

std::optional<ElemRef> PickAt(double x, double y) {
  for (int g = GroupsHeld(ProbDef) - 1; g >= 0; --g) {
    const GroupRec& grp = ProbDef.Groups[static_cast<std::size_t>(g)];
    for (int e = 0; e < ElemsHeld(grp); ++e)
      if (ElementContains(grp.Elements[static_cast<std::size_t>(e)], x, y))
        return ElemRef{static_cast<int16_t>(g), static_cast<int16_t>(e)};
  }
  return std::nullopt;
}

std::optional<ElemRef> FirstAt(double x, double y) {
  for (int g = 0; g < GroupsHeld(ProbDef); ++g) {
    const GroupRec& grp = ProbDef.Groups[static_cast<std::size_t>(g)];
    for (int e = 0; e < ElemsHeld(grp); ++e)
      if (ElementContains(grp.Elements[static_cast<std::size_t>(e)], x, y))
        return ElemRef{static_cast<int16_t>(g), static_cast<int16_t>(e)};
  }
  return std::nullopt;
}

bool DrawHandles(int16_t g, int16_t e) {
  // The boxes keep one size on the screen at any zoom.
  const double w = (ViewWin.WinRight - ViewWin.WinLeft) / 40;
  const double h = (ViewWin.WinBottom - ViewWin.WinTop) / 40;
  DrawDevice();
  const ElemRec* el = ElemAt(ProbDef, g, e);
  if (!el) return false;
  Canvas* pic = LayerpicCanvas();
  if (!pic) return true;
  pic->SetForeColor(Rgb(0, 0, 0));
  for (int k : {0, 1, 5, 6}) {
    const double cx = el->CornerX[static_cast<std::size_t>(k)];
    const double cy = el->CornerY[static_cast<std::size_t>(k)];
    pic->FilledBox(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
  }
  pic->Refresh();
  return true;
}

void SScmdZoom_Click() {
  if (Pick.ZoomState == kZoomDragging) HideBand();
  Pick.ZoomState = kZoomArmed;
  ZoomPointer(true);
}

void layerpic_MouseDown(int button, int /*shift*/, double x, double y) {
  if (Pick.ZoomState == kZoomArmed) {
    StartBand(x, y);  // any button; nothing is picked
    return;
  }
  // A further button pressed while a band is dragged does not pick.
  if (Pick.ZoomState == kZoomDragging) return;
  PickPress(button, x, y);
}

void Layerpic_MouseMove(int /*button*/, int /*shift*/, double x, double y) {
  if (Pick.ZoomState != kZoomDragging) return;
  Pick.BandEndX = static_cast<float>(x);
  Pick.BandEndY = static_cast<float>(y);
  ShowBand();
}

void layerpic_MouseUp(int /*button*/, int /*shift*/, double x, double y) {
  if (Pick.ZoomState == kZoomDragging) {
    EndBand(x, y);
  } else if (Pick.LayerDblClick == -1) {
    Pick.LayerDblClick = 0;
    OpenEditorAt(x, y);
  }
}

void layerpic_DblClick() { Pick.LayerDblClick = -1; }

void ResetPickState() { Pick = PickState{}; }

}  // namespace qv
