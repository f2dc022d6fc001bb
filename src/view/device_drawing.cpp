/*
 * Draws the device window's picture of every group. DrawDevice projects the device for a view and,
 * if coordinate axes are shown, widens the window first. It then clears a screen target, or starts
 * a printed document under a title band. After that it draws each group's elements, last to first,
 * followed by the group's serial circuit. Each element is its projected prism outline plus the
 * overlays switched on in Checks. Print failures abort the document and are reported in a message
 * box; failures while drawing on screen are dropped.
 */
#include "view/device_drawing.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <string>

#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "ui/host.h"
#include "view/circuit_overlays.h"
#include "view/element_overlays.h"
#include "view/projection.h"
#include "view/view_state.h"

namespace qv {

namespace {

std::string CurrentViewText() {
  // A caption hook bound by the device window wins; unbound, the model's caption is used.
  return DeviceWin.CurrentViewCaption ? DeviceWin.CurrentViewCaption() : ViewCaption(View.ViewDir);
}

std::string ScaleText() {
  return DeviceWin.ScaleCaptionText ? DeviceWin.ScaleCaptionText() : ScaleCaption();
}

// The title band above a printed drawing: the view window keeps the page
// below a band of a tenth of its height.
void PrintTitleBand(Canvas& printer) {
  const ViewWindow& w = ViewWin;
  const double h = std::fabs(w.WinBottom - w.WinTop);
  // The scale's top is raised by a tenth of the height to make room for the band. With WinTop 0
  // and WinBottom 100, the scale runs from -10, and the title starts at -5.
  printer.SetScale(w.WinLeft, w.WinTop - 0.1 * h, w.WinRight, w.WinBottom);
  printer.MoveTo(w.WinLeft, w.WinTop - 0.05 * h);
  printer.Print(GroupTitleText);
  // Each caption line restarts at the window's left edge.
  printer.SetCurrentX(w.WinLeft);
  printer.Print(CurrentViewText());
  printer.SetCurrentX(w.WinLeft);
  printer.Print(ScaleText());
}

void DrawGroups(Canvas& target) {
  const int groups = GroupsHeld(ProbDef);
  for (int g = 0; g < groups; ++g) {
    const int n = ElemsHeld(ProbDef.Groups[static_cast<std::size_t>(g)]);
    // Last to first, so that element 0 lies on top.
    for (int e = n - 1; e >= 0; --e)
      DrawElement(target, static_cast<int16_t>(g), static_cast<int16_t>(e));
    // Drawn after the group's elements, so that its wires lie over them; non-serial groups draw
    // nothing here.
    DrawGroupCircuit(target, static_cast<int16_t>(g));
  }
}

void ReportPrintFailure(const std::string& why) {
  std::string text = "The device drawing could not be printed.";
  if (!why.empty()) text += "\n" + why;
  host().MsgBox(text, "", MsgIcon::Exclamation);
}

}  // namespace

void DrawDevice(Canvas& target, int16_t view, int printFlag) {
  // Pending window events are handled before a drawing that may take a while.
  host().DoEvents();
  const bool paper = printFlag != 0;
  if (View.DeviceWindowShown == 0) {
    if (DeviceWin.ShowDeviceWindow) DeviceWin.ShowDeviceWindow();
    View.DeviceWindowShown = 1;
  }
  Canvas* pic = LayerpicCanvas();
  bool started = false;
  try {
    ProjectDevice(view);
    // The coordinate axes widen the window once, before anything is drawn,
    // so the whole drawing (screen or paper) uses one scale.
    if (Checks.CoAxFlag) {
      WidenWindowForCoordAxes();
      SetLayerPicScale();
    }
    if (!paper) {
      // Only targets other than the layer picture get the view scale here.
      if (&target != pic) SetViewScale(target);
      target.Cls();
    } else {
      // A document that never started is neither drawn nor aborted.
      if (!target.BeginDoc()) {
        ReportPrintFailure("The printer could not start a document.");
        return;
      }
      started = true;
      PrintTitleBand(target);
    }
    DrawGroups(target);
    if (paper) {
      // Cleared first, so that a throw from EndDoc does not abort a document that has already
      // ended.
      started = false;
      target.EndDoc();
    }
    if (pic) pic->Refresh();
  } catch (const std::exception& ex) {
    if (paper) {
      if (started) target.AbortDoc();
      ReportPrintFailure(ex.what());
    }
  } catch (...) {
    if (paper) {
      if (started) target.AbortDoc();
      ReportPrintFailure("");
    }
  }
}

void DrawDevice() {
  // Without a layer picture, nothing is drawn.
  if (Canvas* pic = LayerpicCanvas()) DrawDevice(*pic, View.ViewDir, 0);
}

void DrawElement(Canvas& target, int16_t g, int16_t e) {
  const GroupRec* grp = GroupAt(ProbDef, g);
  const ElemRec* held = grp ? ElemAt(*grp, e) : nullptr;
  if (!held) return;
  const ElemRec& el = *held;
  const auto& x = el.CornerX;
  const auto& y = el.CornerY;
  target.SetForeColor(el.OutlineColor);
  target.Box(x[3], y[3], x[4], y[4]);  // far face
  target.Box(x[0], y[0], x[5], y[5]);  // near face
  // These four lines join corners 3-0, 1-2, 6-7 and 5-4 of the two faces into the prism's edges.
  target.Line(x[3], y[3], x[0], y[0]);
  target.Line(x[1], y[1], x[2], y[2]);
  target.Line(x[6], y[6], x[7], y[7]);
  target.Line(x[5], y[5], x[4], y[4]);
  if (Checks.ArrowFlag) DrawMagArrows(target, g, e, el.ArrowDensity, el.ArrowColor);
  // grp is non-null here, since held was found in it. Serial groups get their wiring from
  // DrawGroupCircuit instead.
  if (Checks.CurrentFlag && !IsSerialCircuit(grp->CircuitType)) DrawElemCircuit(target, g, e);
  if (Checks.PinHFlag) DrawPinField(target, g, e);
  if (Checks.UniMAFlag) DrawAnisoAxis(target, g, e);
  if (Checks.CoAxFlag) DrawCoordAxes(target, e);
}

// Copies the Show menu settings into the drawing flags, then tells the device window through its
// hook, if one is bound.
void SyncShowMenus() {
  Checks.ArrowFlag = ShowArrows != 0;
  Checks.CurrentFlag = ShowCircuits != 0;
  Checks.PinHFlag = ShowPinning != 0;
  Checks.UniMAFlag = ShowAniso != 0;
  Checks.CoAxFlag = ShowAxes != 0;
  if (DeviceWin.ChecksChanged) DeviceWin.ChecksChanged();
}

}  // namespace qv
