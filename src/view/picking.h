// The mouse on the device picture: a press picks the element under the
// pointer and marks it with four black handles (a right press also shows
// the element report), a double click opens the group editor on that
// element's group with the element selected, and after the Zoom button the
// next press drags a rubber band whose release becomes the view window.
//
// Coordinates are the picture's user coordinates, the same as the projected
// corners of the last device drawing.  The band is never drawn into the
// picture: the device window shows it as a transient overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

struct ElemRec;

enum ZoomStateCode : int16_t {
  kZoomIdle = 0,      // presses pick
  kZoomArmed = 1,     // the Zoom button was pressed: the next press starts a band
  kZoomDragging = 2,  // a band is being dragged
};

struct PickState {
  int16_t ZoomState = kZoomIdle;
  // The band's anchor (where the button went down) and moving corner.
  float BandStartX = 0, BandStartY = 0;
  float BandEndX = 0, BandEndY = 0;
  // -1 from a double click until the following release has handled it.
  int16_t LayerDblClick = 0;
  // Element (within its group, from 0) picked by the press being handled;
  // 0 when nothing is picked.
  int16_t PickedElement = 0;
};

extern PickState Pick;

// What the device window binds: the band overlay and the pointer shape.
struct PickingHooks {
  // Shows the band from corner (x1, y1) to (x2, y2) over the picture,
  // replacing the one shown before; HideBand removes it.
  std::function<void(double x1, double y1, double x2, double y2)> ShowBand;
  std::function<void()> HideBand;
  // Cross-hair pointer while a zoom is armed or dragged; the default one
  // otherwise.
  std::function<void(bool cross)> SetZoomPointer;
};

extern PickingHooks PickWin;

// The group editor, opened by a double click.  Unbound, a double click
// only marks the element.
struct ViewEditorHooks {
  // True while the element editor is open (ElementEditorOpen non-zero).
  std::function<bool()> ElementEditorOpen;
  // Selects group g in the problem window's group list and runs its Edit
  // command; returns the number of elements in the group editor's element
  // list when the editor is now open in Edit mode on group g, else -1.
  std::function<int(int16_t g)> EditGroup;
  // Selects element e in the group editor's element list.
  std::function<void(int16_t e)> SelectElement;
};

extern ViewEditorHooks ViewToEditors;

struct ElemRef {
  int16_t g = 0, e = 0;
  bool operator==(const ElemRef&) const = default;
};

// The element contains (x, y) when it lies on the projected near face,
// border included: CornerX[0] <= x <= CornerX[1], CornerY[0] <= y <= CornerY[6].
bool ElementContains(const ElemRec& el, double x, double y);
// The element a press picks: the highest-numbered group containing the
// point and, within it, its lowest-numbered element containing it.
std::optional<ElemRef> PickAt(double x, double y);
// The element a double click opens: the first containing the point in
// group order, then element order (lowest group, lowest element).
std::optional<ElemRef> FirstAt(double x, double y);
// Redraws the device and marks element (g, e) with four black boxes on the
// near face's corners 0, 1, 5 and 6, each 1/40 of the view window (taken
// before the redraw) wide and high.  False when the element no longer
// exists after the redraw (which pumps events).
bool DrawHandles(int16_t g, int16_t e);

// The tool-bar button Zoom: arms the band.
void SScmdZoom_Click();
// Mouse on the picture.  button: 1 left, 2 right, 4 middle.
void layerpic_MouseDown(int button, int shift, double x, double y);
void Layerpic_MouseMove(int button, int shift, double x, double y);
void layerpic_MouseUp(int button, int shift, double x, double y);
void layerpic_DblClick();

// Puts the picking state back to its start (the hooks stay bound).
void ResetPickState();

}  // namespace qv
