// The field-sequence run driver behind the Apply button: one complete run
// of the chosen run method ("Single", "Loop", "Rotation", "Field Pulse"),
// point by point, then the device-motion tail.
//
// At every point of a sequence the driver sets the working field, writes
// the applied field (Oe) into every element, solves, advances the device
// motion one step, tests for a stop, records an animation frame, lets the
// result recorders append and draw the due points and redraws the device.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace qv {

// One run of Run.RunMethod (99 runs as Single; any other unknown code runs
// nothing and shows "Ready").  Returns StopSent when this press only sent the
// stop signal to the run already active.
RunEnd ApplyBtnProc();

// ---- Pieces shared with the parametric driver -------------------------

// Display units to oersted for the present unit system: 4 pi rounded to
// single precision in S.I., 1 in C.G.S.
float RunFieldFactor();
// The applied field of the working field (FieldMag x f along FieldPolar,
// FieldAzim) into every element of every group, each component rounded to
// single precision; with pending set, every group's FieldPending := -1.
void WriteAppliedField(float f, bool pending);
// Half the number of points of a Loop of n points, rounded half to even and
// held to the 16-bit range (5 gives 2, 7 gives 4, 1 gives 0).
int32_t LoopHalf(double n);
// The start of a Loop of `points` points (a loop run, or a parametric run's
// scans): saving results switched off, SweepSteps := 2 x LoopHalf(points),
// frame recording started and the field, time and position plots begun.
// Returns the half.
int32_t StartLoopSweep(double points);
// SimTime := 0 ns and every leg's StartTime := 0: the dynamic motion is
// timed from the start (every run, and every scan of a parametric run).
void ResetRunClock();

// The point loops of the sequences.  Each returns Completed after its last
// point, Stopped when RunState was 2 at a stop test (RunState 0, "Run
// terminated..."), and NextScan when testNextScan is set and RunState was 3
// (left at 3 for the caller).
RunEnd RunLoopPoints(int32_t half, float f, bool testNextScan);
RunEnd RunRotationPoints(int32_t points, float f, bool testNextScan);
RunEnd RunPulsePoints(float f, bool testNextScan);

}  // namespace qv
