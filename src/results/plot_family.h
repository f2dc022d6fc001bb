// What the plot procedures need of a family's result table in a group: the
// table, its point count, pending flag, replay window and frame flag.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/design.h"
#include "model/program_state.h"
#include "results/plot_kinds.h"
#include "results/result_tables.h"

namespace qv {

struct FamilySlots {
  ResultTable& table;
  int32_t& count;
  int16_t& pending;
  int32_t first, last, cursor;
  int16_t FrameFlagsRec::*flag;
  int16_t tableCode;
};

inline FamilySlots SlotsOf(GroupRec& g, PlotFamily family) {
  switch (family) {
    case PlotFamily::Field:
      return {g.FieldTable, g.NumFieldPts, g.FieldPending,          g.FieldFirst,
              g.FieldLast,  g.FieldCursor, &FrameFlagsRec::FieldPt, kFieldTableCode};
    case PlotFamily::Distance:
      return {g.PosTable, g.NumPosPts, g.PosPending,          g.PosFirst,
              g.PosLast,  g.PosCursor, &FrameFlagsRec::PosPt, kPosTableCode};
    case PlotFamily::Time:
    default:
      return {g.TimeTable, g.NumTimePts, g.TimePending,          g.TimeFirst,
              g.TimeLast,  g.TimeCursor, &FrameFlagsRec::TimePt, kTimeTableCode};
  }
}

// A point count taken as a 16-bit point number (0..32767).
inline int16_t PointCount16(int32_t n) {
  return static_cast<int16_t>(std::clamp<int32_t>(n, 0, kMaxTablePoints));
}

}  // namespace qv
