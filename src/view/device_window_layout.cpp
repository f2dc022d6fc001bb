/*
 * Turns measured control sizes of the device window into twip positions, sets the view window to
 * the whole drawing surface, and gives the tool-tip captions. LayoutDeviceWindow and
 * LayoutFieldFrame read only their metrics struct and return a layout for the window to apply.
 * SetFullViewWindow writes the shared ViewWin. ToolTipCaption reads ShowMotionState, so the motion
 * tip follows the current run state.
 */
#include "view/device_window_layout.h"

#include <algorithm>

#include "model/run_settings.h"
#include "view/view_state.h"

namespace qv {

DeviceWindowLayout LayoutDeviceWindow(const DeviceWindowMetrics& m) {
  DeviceWindowLayout out;
  const double W = m.W, H = m.H;
  out.layerpic = {0, 0.2 * H, W / 2, H - 0.25 * H};
  out.viewFrame = {0.99 * W - m.frameWidth, m.toolbarHeight, m.frameWidth, m.frameHeight};
  out.currentViewLeft = 100;
  // 4 * H / 5 is H minus the drawing surface's top (0.2 H), so with H = 9000 the caption's bottom
  // lands at 1800, the surface's top edge.
  out.currentViewTop = H - 4 * H / 5 - m.currentViewHeight;
  out.scaleLeft = out.layerpic.width - m.scaleWidth;
  out.scaleTop = H - 4 * H / 5 - m.scaleHeight;
  out.calcLeft = 0;
  // calcTop works out to 0.2 H - 2.5 calcHeight: H = 9000 and calcHeight = 240 give 1800 - 600 =
  // 1200.
  out.calcTop = H - (4 * H / 5 + 1.5 * m.calcHeight) - m.calcHeight;
  return out;
}

FieldFrameLayout LayoutFieldFrame(const FieldFrameMetrics& m) {
  FieldFrameLayout l;
  l.apply.width = std::max(l.apply.width, m.applyText + m.buttonPadding);
  l.modify.left = std::max(l.modify.left, l.apply.left + l.apply.width);
  l.modify.width = std::max(l.modify.width, m.modifyText + m.buttonPadding);
  // Taken before readoutWidth grows. At design it is 2670 - (1635 + 900) = 135, and that space
  // stays right of the widened read-outs.
  const double boxMargin =
      l.dataBox.width - (l.readoutLeft + l.readoutWidth);  // right of the read-outs
  l.readoutWidth = std::max(l.readoutWidth, m.readoutText + m.readoutPadding);
  l.dataBox.width = std::max(l.dataBox.width, l.readoutLeft + l.readoutWidth + boxMargin);
  const double frameMargin = 2730 - (1932 + 732);  // right of Modify at design
  // The frame holds the Modify button plus its design margin of 66. It also holds the data box
  // with its left inset repeated on the right: 30 + 2670 + 30 = 2730 at design.
  l.frameWidth = std::max({l.frameWidth, l.modify.left + l.modify.width + frameMargin,
                           l.dataBox.left + l.dataBox.width + l.dataBox.left});
  return l;
}

void SetFullViewWindow(double layerpicWidth, double layerpicHeight) {
  ViewWin.WinLeft = -layerpicWidth / 2;
  ViewWin.WinTop = 0;
  ViewWin.WinRight = -ViewWin.WinLeft;
  ViewWin.WinBottom = layerpicHeight;
  ViewWin.FullWinLeft = ViewWin.WinLeft;
  ViewWin.FullWinRight = ViewWin.WinRight;
  ViewWin.FullWinTop = ViewWin.WinTop;
  ViewWin.FullWinBottom = ViewWin.WinBottom;
}

std::string ToolTipCaption(int16_t tipKind) {
  switch (tipKind) {
    case 1: return "ZX Front View";
    case 2: return "ZX Back View";
    case 3: return "ZY Right View";
    case 4: return "ZY Left View";
    case 5: return "Scale Factors";
    case 6: return ShowMotionState != 0 ? "Halt Motion Display" : "Show Motion";
    default: return "";
  }
}

}  // namespace qv
