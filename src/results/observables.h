// Group observables: after every solved state the elements of a group are
// reduced to the magnetization along the applied field, the volume-averaged
// magnetization (kA/m = emu/cm^3) and summed field (Oe), the AMR and GMR
// ratios, and the applied-field angles and magnitude.  Each Calc/Store
// operation writes one cell (or two) of the group's result table in the row
// of the table's current point (NumFieldPts, NumPosPts or NumTimePts); the
// recorder has appended that row first.  A table without a current row
// (count 0 or a row past the table's end) is left untouched.
//
// Sums are accumulated in float, element by element in array order.
#pragma once

#include "model/design.h"

namespace qv {

// ---- Quantities of a group (pure) ------------------------------------------

struct AveragedM {
  float Mx = 0, My = 0, Mz = 0;  // kA/m
};

// Volume-weighted average magnetization: magnetic elements (types 0, 2, 3)
// contribute V * Ms' * M_k (Ms' = SoftMs for a Soft Magnet), every element
// adds its volume V to the denominator; 0 for a zero total volume.
AveragedM AverageMagnetization(const GroupRec& group);
// Magnetization along the applied field (polar and azimuth in radians).
float MagnetizationAlongField(const GroupRec& group, double fieldPolar, double fieldAzim);
// Volume-averaged summed field of every element, component 0 x, 1 y, 2 z, Oe.
float AverageSummedField(const GroupRec& group, int component);
// AMR ratio of the group's common-circuit magnetic elements in series.
float GroupAmr(const GroupRec& group);
// GMR ratio of the group's common-circuit Magnetic elements in series.  A
// coupling partner that is not an element of the group is skipped like a
// partner off the circuit (it does not count).
float GroupGmr(const GroupRec& group);

// ---- Table cells (read FieldAzim, FieldPolar, FieldMag of Run) -------------

// The calculation step of plot kind `kind` (0..16) in the current row of its
// family's table: the kind's y column gets its quantity (M along the field,
// GMR, AMR, an averaged M or summed-field component); the M vs field
// azimuth and polar angle kinds store their angle (StoreFieldAzim,
// StoreFieldPolar), then CalcMvsHForAnglePlots.
void CalcPlotKind(GroupRec& group, int kind);

void CalcMvsH(GroupRec& group);         // kind 0: field table column 3
void StoreFieldAzim(GroupRec& group);   // field table columns 4 (degrees) and 7 (display units)
void StoreFieldPolar(GroupRec& group);  // field table column 5 (degrees)

// The M vs field azimuth and M vs field polar plots draw column 3 of the
// field table, which CalcMvsH fills only when M vs H is wanted or computed.
// Their point procedures call this after their own step: it runs CalcMvsH
// when kind 0 has neither CalcOn nor CurveOn set, so they never plot zeros.
void CalcMvsHForAnglePlots(GroupRec& group);

}  // namespace qv
