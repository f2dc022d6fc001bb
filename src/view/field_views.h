// The device window's three field views, drawn from the working field
// (Run.FieldMag in display units, Run.FieldPolar and Run.FieldAzim in
// radians): "Polar/Size" (AzimView: the field in its vertical plane, the
// polar angle marked by an arc, +z drawn downward), "Azimuth " (XYView: the
// in-plane part) and "Perspective" (PerView: the vector in a 45-degree
// oblique view with a thin-film icon).  Each view shows -S..S in both
// directions, S its half-size (FieldView), x to the right and y upward.
// A view whose canvas is not bound is skipped.
#pragma once

namespace qv {

class Canvas;

// User scales: top-left (-W, H), bottom-right (W, -H).
void ScaleAzim();   // AzimView, FieldViewHalfW/H
void ScalePolar();  // XYView, FieldViewHalfW/H
void ScalePers();   // PerView, PersViewHalfW/H

// Redraws all three views from the working field; pumps pending window
// events once first.  Sets FieldView.AzangleDeg, PangleDeg, pxcoord, pycoord.
void DrawAzimNew();
// The same without the pump: the device window's load draws the working
// field it keeps (a closed and reopened window shows the design's field).
void DrawFieldViews();
// Redraws the azimuth view with its arrow to (x, y) (display units) and
// sets pxcoord, pycoord and PangleDeg from Run.FieldAzim.
void UpdatePolar(double x, double y);
// Redraws the perspective view from the working field.
void DrawPers();
void DrawPerIcon(Canvas& perView);
// UpdatePolar (x, y), then DrawPers.
void DrawPolar(double x, double y);

}  // namespace qv
