// The small operations on the design record that the editors, the run
// control, the results and the file commands share, and the values of a
// new element.
//
// Operations that take a group index refuse an index outside the design
// (0 to NumGroups - 1): they beep and change nothing.
#pragma once

#include <cstdint>

#include "model/design.h"

namespace qv {

// Index checks: a group index 0..NumGroups-1 of a group the design holds,
// an element index 0..NumElems-1 of an element the group holds.
bool IsGroupIndex(const ProbDefRec& design, int g);
bool IsElementIndex(const GroupRec& group, int e);

// Resets a design record to an empty untitled design: no groups (one
// blank slot 0), static method, automatic replay, default iteration
// settings.  FrameFields is left as it was.
void NewProblem(ProbDefRec& design);

// Makes a group record a fresh group: origins 0, empty title, no elements
// (one blank slot 0), one motion leg set by InitMotionLeg, motion counters
// and distance 0, the 17 plots set by InitPlotDesc, the three result
// tables re-created without points, every point count, drawn-point count,
// replay window, pending flag and the frame list cleared.  CircuitType,
// the plot scales and the plots' captions, ranges and layouts are kept.
void NewGroup(GroupRec& group);

// Appends a copy of group as the last group of design (clearing the
// group's Modified first), refills the problem window's group list, and in
// clone mode (GroupEditMode 4) points every coupling of the new group into
// it.  The recording no longer matches the design: RecordingExists is
// cleared and the animation buttons are disabled.  A design already
// holding 32767 groups refuses with a beep.
void AppendGroup(ProbDefRec& design, GroupRec& group);

// Copies group over the design's group at index (clearing the group's
// Modified first) and refills the problem window's group list.
void ReplaceGroup(ProbDefRec& design, GroupRec& group, int index);

// A leg without motion: angles, magnitude and steps 0, StepTime 10 ns,
// Flag 1, no current ramp; StartTime is kept.
void InitMotionLeg(MotionLegRec& leg);

// No calculation, no curve, no window; caption, ranges and saved layout
// are kept.
void InitPlotDesc(PlotDesc& plot);

// Sets the current of every element on the group's common circuit
// (CurCommon non-zero) to the group's CommonCurrent, mA.
void ApplyCommonCurrent(GroupRec& group);

// Points every exchange (X) or GMR (G) coupling of every element of group
// g at group g (after a clone).  The forms without a design work on
// ProbDef.
void RenumGrpXCoupling(ProbDefRec& design, int g);
void RenumGrpGCoupling(ProbDefRec& design, int g);
void RenumGrpXCoupling(int g);
void RenumGrpGCoupling(int g);

// Marks the 17 plot windows of the group as not loaded, so a copied group
// does not claim its source's windows.
GroupRec& ClearPlotWinFlags(GroupRec& group);

// The largest projected y of corner 6 and the smallest projected y of
// corner 3 over the group's elements; 0 for a group without elements.
// Ties keep the earlier element's value.
float GrpExtentMax(const GroupRec& group);
float GrpExtentMin(const GroupRec& group);

// ---- New elements ---------------------------------------------------------

// Takes the outline colour index for a new element from NextElementColour
// (which is first brought into 0..15) and advances the counter: successive
// new elements get 1, 2, ..., 15, 0, 1, ...
int16_t TakeNextElementColour();

// The values every new element starts with, and the element editor's form
// shows for one: a 1000 nm permalloy cube, Ms 800 kA/m, 75 micro-ohm cm,
// pinning polar angle 90 degrees, on the common circuit along x, g factor 2,
// not yet accepted (IsNew -1), light red arrows, 2 arrows per side,
// previous sizes -10 nm so the first table update rebuilds its tables.  Its
// magnetization is derived from its initial angles (0, 0, 1).  Name and
// outline colour are left blank (NewElement gives them).
ElemRec ElementStartValues();

// A new element for the group: ElementStartValues() named "Unnamed " +
// (NumElems + 1), its outline colour from the colour counter (which
// advances).
ElemRec NewElement(const GroupRec& group);

// The name of a clone of src: "Copy of " followed by the source's
// 50-character name, cut to 50 characters.
FixedText<50> CloneElementName(const ElemRec& src);

// Accepting an element: when IsNew is set (-1) its magnetization becomes
// (sin P cos A, sin P sin A, cos P) from MagAzim = A and MagPolar = P in
// degrees (pi taken as a 32-bit float), each component kept to 4 decimals;
// a nonmagnetic element (MagnetType 1) gets 0, 0, 0.
void ApplyInitialDirection(ElemRec& element);

// ---- Program start ----------------------------------------------------------

// What the main window's load does to the design state: no path, no
// shields, colour counter 1, NewProblem on ProbDef, ShowArrows 1 and
// GeometryChanged -1.
void InitDesignOnLoad();

}  // namespace qv
