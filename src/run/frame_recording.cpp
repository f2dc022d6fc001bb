/*
 * Records animation frames. StartRecording opens a range at FrameCount. Each RecordFrame grows the
 * field, flag and snapshot arrays to slot FrameCount, fills that slot and moves FrameCount one
 * past it. The Record button's Stop closes the range as FrameFirst..FrameLast. On Stop the live
 * plot ranges are copied into the kept ones, and they are copied back at most once per recording.
 */
#include "run/frame_recording.h"

#include <algorithm>
#include <utility>

#include "engine/design_access.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_hooks.h"

namespace qv {

namespace {

// Frames 1..k (slot 0 unused), keeping the earlier entries.
template <typename T>
void FramesUpTo(std::vector<T>& v, int32_t k) {
  // Resizing to k+1 keeps the entries below k and drops any above it, so after a frame is taken
  // every array ends at that newest frame.
  v.resize(static_cast<std::size_t>(k) + 1);
}

// A plot's live axis ranges and the ones kept for the replay, in pairs.
constexpr std::pair<float PlotDesc::*, float PlotDesc::*> kRanges[] = {
    {&PlotDesc::XMin, &PlotDesc::RecXMin},
    {&PlotDesc::XMax, &PlotDesc::RecXMax},
    {&PlotDesc::YMin, &PlotDesc::RecYMin},
    {&PlotDesc::YMax, &PlotDesc::RecYMax},
};

// Every plot's kept ranges := its live ones (toKept), or the other way.
void CopyRanges(bool toKept) {
  for (int32_t g = 0; g < GroupCount(); ++g) {
    for (PlotDesc& p : ProbDef.Groups[static_cast<std::size_t>(g)].Plots) {
      for (const auto& [live, kept] : kRanges) {
        if (toKept) {
          p.*kept = p.*live;
        } else {
          p.*live = p.*kept;
        }
      }
    }
  }
}

ElemSnapshotRec SnapshotOf(const ElemRec& e) {
  ElemSnapshotRec s;
  s.AbsX = e.AbsX;
  s.AbsY = e.AbsY;
  s.AbsZ = e.AbsZ;
  s.Mx = e.Mx;
  s.My = e.My;
  s.Mz = e.Mz;
  s.Fields = {e.HIntX,  e.HIntY,  e.HIntZ,  e.HPinX,  e.HPinY,  e.HPinZ,
              e.HCurX,  e.HCurY,  e.HCurZ,  e.HAnisX, e.HAnisY, e.HAnisZ,
              e.HExchX, e.HExchY, e.HExchZ, e.HEffX,  e.HEffY,  e.HEffZ};
  return s;
}

}  // namespace

void StartFrameRecording() {
  FrameCount = 1;
  if (Run.ParamScanOn == 0) SetAnimButtonEnabled(AnimButton::Record, true);
}

void RecordFrame() {
  if (ReplayMode != 0 || ProbDef.RecordingOn == 0) return;
  // A FrameCount of 0 or less still writes frame 1, because slot 0 is never a frame.
  const int32_t k = std::max<int32_t>(FrameCount, 1);
  FramesUpTo(ProbDef.FrameFields, k);
  FrameFieldRec& f = ProbDef.FrameFields[static_cast<std::size_t>(k)];
  f.HMag = static_cast<float>(Run.FieldMag);
  f.HPolar = static_cast<float>(Run.FieldPolar);
  f.HAzim = static_cast<float>(Run.FieldAzim);
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    gr.RecFrame = k;
    FramesUpTo(gr.FrameFlags, k);
    // The flags start cleared for this frame, so a frame taken again at the same index keeps none
    // of the earlier flags.
    gr.FrameFlags[static_cast<std::size_t>(k)] = FrameFlagsRec{};
    for (ElemRec& e : gr.Elements) {
      FramesUpTo(e.Snapshots, k);
      e.Snapshots[static_cast<std::size_t>(k)] = SnapshotOf(e);
    }
  }
  FrameCount = k + 1;
}

void SScmdRecord_Click() {
  if (ProbDef.RecordingOn != 0) {
    SaveRecordedScales();
    ProbDef.RecordingOn = 0;
    // While recording, FrameCount points one past the newest frame, so stepping back makes it the
    // last frame taken.
    FrameCount = FrameCount - 1;
    FrameLast = FrameCount;
    SetRecordCaption("&Record");
  } else {
    StartRecording();
    SetRecordCaption("&Stop");
  }
}

void StartRecording() {
  // A Stop before any frame leaves FrameCount one below the range's first
  // frame; frame 0 is no frame.
  if (FrameCount < 1) FrameCount = 1;
  ProbDef.RecordingOn = 1;
  ProbDef.RecordingExists = 1;
  ProbDef.ScalesRestored = 0;
  FrameFirst = FrameCount;
  ReplayFrame = FrameCount;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    // Both first and last start at the group's current row counts, so each replay window is empty
    // until rows are added after this point.
    gr.FieldFirst = gr.FieldLast = gr.NumFieldPts;
    gr.PosFirst = gr.PosLast = gr.NumPosPts;
    gr.TimeFirst = gr.TimeLast = gr.NumTimePts;
  }
}

void SaveRecordedScales() { CopyRanges(true); }

void RestoreRecordedScales() {
  // StartRecording clears ScalesRestored, so the live ranges are overwritten at most once per
  // recording.
  if (ProbDef.ScalesRestored != 0) return;
  CopyRanges(false);
  ProbDef.ScalesRestored = 1;
}

}  // namespace qv
