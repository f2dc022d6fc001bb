#include "run/replay.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/design_access.h"
#include "model/element.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "run/frame_recording.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

int16_t ReplayPaused = 0;
int16_t ReplayCancel = 0;
int32_t ReplayFrameMs = kReplayFrameMsDefault;
ReplayUiHooks ReplayUi;
ReplayControlState ReplayControls;

namespace {

// Frames shown by the replay pass in progress, and whether a play press is
// being served (a press nested in its event pump is ignored).
long passShown = 0;
bool playing = false;
// EndReplay came during the play press: the frame being shown draws no
// more.
bool ended = false;

// The Cancel's steps.
void CancelSteps();

GroupRec& Group(int32_t g) { return ProbDef.Groups[static_cast<std::size_t>(g)]; }

template <typename T>
bool Holds(const std::vector<T>& v, int32_t k) {
  return k >= 1 && k <= OneBasedCount(v);
}

void SetReplayPauseCaption(std::string_view caption) {
  ReplayControls.pauseCaption = caption;
  if (ReplayUi.SetPauseCaption) ReplayUi.SetPauseCaption(caption);
}

void SetAutoManCaption(std::string_view caption) {
  ReplayControls.autoManCaption = caption;
  if (ReplayUi.SetAutoManCaption) ReplayUi.SetAutoManCaption(caption);
}

void SetAutoManEnabled(bool on) {
  ReplayControls.autoManEnabled = on;
  if (ReplayUi.SetAutoManEnabled) ReplayUi.SetAutoManEnabled(on);
}

// The recorded range, limited to the frames the design holds: a range read
// from a file or left by an earlier recording never reaches past the
// FrameFields array.  An empty range stays empty (FrameLast = FrameFirst - 1).
void ClampReplayRange() {
  const int32_t held = static_cast<int32_t>(OneBasedCount(ProbDef.FrameFields));
  FrameFirst = std::max<int32_t>(FrameFirst, 1);
  FrameLast = std::min<int32_t>(FrameLast, held);
  if (FrameFirst > FrameLast + 1) FrameFirst = FrameLast + 1;
  if (FrameFirst <= FrameLast) ReplayFrame = std::clamp(ReplayFrame, FrameFirst, FrameLast);
}

// Every cursor moves by step where the group's flags of ReplayFrame are set;
// a group whose flags do not reach the frame (added after the recording)
// keeps its cursors.
void MoveCursors(int32_t step) {
  if (ReplayFrame < FrameFirst || ReplayFrame > FrameLast) return;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = Group(g);
    if (!Holds(gr.FrameFlags, ReplayFrame)) continue;
    const FrameFlagsRec& f = gr.FrameFlags[static_cast<std::size_t>(ReplayFrame)];
    if (f.FieldPt != 0) gr.FieldCursor += step;
    if (f.PosPt != 0) gr.PosCursor += step;
    if (f.TimePt != 0) gr.TimeCursor += step;
  }
}

// Every group's cursors at the first point of its replay window, or at the
// last.
void CursorsAt(bool last) {
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = Group(g);
    gr.FieldCursor = last ? gr.FieldLast : gr.FieldFirst;
    gr.PosCursor = last ? gr.PosLast : gr.PosFirst;
    gr.TimeCursor = last ? gr.TimeLast : gr.TimeFirst;
  }
}

// A replay direction: the status of its pass, its one-frame step and where
// the replay stands when the step reaches the end of the window.
struct ReplayDirection {
  const char* status;
  void (*step)();
  void (*standAtEnd)();
};
const ReplayDirection kForward{"Foward Replay...", &AdvanceFrame, &SetReplayAtEnd};
const ReplayDirection kBackward{"Backward Replay...", &RetreatFrame, &SetReplayAtStart};

// When the next frame of a replay pass is due.
std::chrono::steady_clock::time_point nextFrameDue;

void StartPacing() {
  nextFrameDue = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(std::max<int32_t>(ReplayFrameMs, 0));
}

// One frame's pump: events until the next frame is due (at least once),
// then waiting while paused.
void PumpFrame() {
  const auto now = std::chrono::steady_clock::now();
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextFrameDue - now).count();
  host().WaitEventsFor(static_cast<int>(std::clamp<long long>(left, 0, ReplayFrameMs)));
  while (ReplayPaused == 1) host().WaitEvents();
  StartPacing();
}

// The shared loop of ReplayForward and ReplayBackward.  False when Cancel
// ended it.
bool ReplayLoop(void (*step)()) {
  SetAnimButtonEnabled(AnimButton::Pause, true);
  StartPacing();
  for (;;) {
    step();
    if (ReplayFrame < FrameFirst || ReplayFrame > FrameLast) break;
    ShowFrame();
    PumpFrame();
    if (ReplayCancel != 0) return false;
    if (ReplayAtLimit() == 1) break;
  }
  SetAnimButtonEnabled(AnimButton::Pause, false);
  return true;
}

// A play press in either direction; in AutoRepeat the direction alternates
// after every uncancelled pass, in this one loop.
void Play(bool forward) {
  if (ReplayPaused != 0 || playing) return;
  struct Guard {
    Guard() {
      playing = true;
      ended = false;
    }
    ~Guard() { playing = false; }
  } guard;
  ClampReplayRange();
  // A recording with no frame to move to offers no play: the plots keep
  // what they show (setting them up for the replay would empty them).
  if (!RecordingPlayable()) return;
  for (;;) {
    ReplayCancel = 0;
    ReplayForwardDir = forward ? -1 : 0;
    if (ReplayInit == 0) InitReplay();
    RefreshBeforeReplay();
    const ReplayModeCode mode = ReplayModeOf(ProbDef.AutoManMode);
    if (mode == kReplayManual) {
      forward ? StepForwardOnce() : StepBackwardOnce();
      return;
    }
    passShown = 0;
    forward ? ReplayForward() : ReplayBackward();
    // A pass that showed no frame (a recording of one frame or none) ends
    // the alternation: it would otherwise turn forever without pumping.
    if (ReplayCancel != 0 || ReplayModeOf(ProbDef.AutoManMode) != kReplayAutoRepeat ||
        passShown == 0 || ReplayPaused != 0)
      return;
    forward = !forward;
  }
}

}  // namespace

std::string_view AutoManCaption(int16_t mode) {
  switch (ReplayModeOf(mode)) {
    case kReplayAutoRepeat: return "Auto&Repeat";
    case kReplayManual: return "&Manual";
    case kReplayAuto: break;
  }
  return "A&uto";
}

void ShowReplayMode() { SetAutoManCaption(AutoManCaption(ProbDef.AutoManMode)); }

namespace frmMain {

void SScmdAutoMan_Click() {
  switch (ReplayModeOf(ProbDef.AutoManMode)) {
    case kReplayAuto: ProbDef.AutoManMode = kReplayAutoRepeat; break;
    case kReplayAutoRepeat: ProbDef.AutoManMode = kReplayManual; break;
    case kReplayManual: ProbDef.AutoManMode = kReplayAuto; break;
  }
  ShowReplayMode();
}

void SScmdFowardPlay_Click() { Play(true); }
void SScmdBackPlay_Click() { Play(false); }

void SScmdPause_Click() {
  if (ReplayPaused != 0) {
    ReplayPaused = 0;
    SetReplayPauseCaption("Pa&use");
    host().SetStatus(PausedStatusText);
  } else {
    ReplayPaused = 1;
    PausedStatusText = host().Status();
    SetReplayPauseCaption("&Continue");
    host().SetStatus("Recording paused...");
    SetAutoManEnabled(true);
  }
}

void SScmdCancel_Click() {
  const bool enabled = ReplayUi.CancelEnabled ? ReplayUi.CancelEnabled() : RunControls.replayCancelEnabled;
  if (enabled) CancelSteps();
}

}  // namespace frmMain

namespace {

void CancelSteps() {
  ReplayCancel = 1;
  ReplayPaused = 0;
  SetReplayPauseCaption("Pa&use");
  RunState = kIdle;
  ReplayMode = 0;
  SetAnimButtonEnabled(AnimButton::Pause, false);
  SetAutoManEnabled(true);
  if (ReplayUi.SetSaveAsEnabled) ReplayUi.SetSaveAsEnabled(true);
  host().SetStatus("Ready");
}

}  // namespace

void InitReplay() {
  ReplayMode = 1;
  ReplayInit = 1;
  RestoreRecordedScales();
  CursorsAt(false);
}

void RefreshBeforeReplay() {
  if (PlotsReinitPending != 0) {
    // The set-ups run in replay mode, also after a Cancel (which left the
    // mode): they re-create the windows with the recorded scales and keep
    // the recorded tables.
    ReplayMode = 1;
    InitAllFieldPlots();
    InitAllTimePlots();
    InitAllPosPlots();
  }
  PlotsReinitPending = 0;
}

namespace {

// A pass in direction d to the end of the window; Cancel leaves the status
// and the buttons as they are.
void ReplayPass(const ReplayDirection& d) {
  host().SetStatus(d.status);
  if (!ReplayLoop(d.step)) return;
  d.standAtEnd();
  host().SetStatus("Ready");
}

// One frame in direction d: shown, or, at the end of the window, the
// replay standing there.
void StepOnce(const ReplayDirection& d) {
  d.step();
  if (ReplayAtLimit() == 1) {
    d.standAtEnd();
  } else {
    ShowFrame();
  }
}

// One frame on (by +1) or back (-1): both play buttons enabled, then the
// frame and the cursors move.
void StepFrame(int32_t by) {
  SetAnimButtonEnabled(AnimButton::ForwardPlay, true);
  SetAnimButtonEnabled(AnimButton::BackPlay, true);
  ReplayFrame += by;
  MoveCursors(by);
}

// The replay standing at the last frame (last) or at the first: every
// cursor there, and only the play button that leads away enabled.
void StandAt(bool last) {
  CursorsAt(last);
  ReplayFrame = last ? FrameLast : FrameFirst;
  SetAnimButtonEnabled(AnimButton::ForwardPlay, !last);
  FwdEnabled = last ? 0 : -1;
  SetAnimButtonEnabled(AnimButton::BackPlay, last);
  BackEnabled = last ? -1 : 0;
}

}  // namespace

void ReplayForward() { ReplayPass(kForward); }
void ReplayBackward() { ReplayPass(kBackward); }

int16_t ReplayAtLimit() { return ReplayFrame <= FrameFirst || ReplayFrame >= FrameLast ? 1 : 0; }

void AdvanceFrame() { StepFrame(+1); }
void RetreatFrame() { StepFrame(-1); }

void SetReplayAtEnd() { StandAt(true); }
void SetReplayAtStart() { StandAt(false); }

void StepForwardOnce() { StepOnce(kForward); }
void StepBackwardOnce() { StepOnce(kBackward); }

void ShowFrame() {
  ++passShown;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = Group(g);
    gr.PosPtsShown = gr.PosLast;
    gr.FieldPtsShown = gr.FieldLast;
    gr.TimePtsShown = gr.TimeLast;
  }
  ReplayMode = 1;
  LoadFrameState();
  // The drawing hooks pump events: no reference into the groups is held
  // across them, and a command in them that ended the replay (New, Open,
  // Apply) leaves the plots to the design and the run it brought.
  RunUi.DrawAzimNew();
  RunUi.DispParam();
  RunUi.DrawDevice();
  if (ended) return;
  UpdateAllPosPlots();
  UpdateAllFieldPlots();
  UpdateAllTimePlots();
  for (int32_t g = 0; g < GroupCount(); ++g) Group(g).PosPending = 0;
}

void LoadFrameState() {
  const int32_t k = ReplayFrame;
  if (Holds(ProbDef.FrameFields, k)) {
    const FrameFieldRec& f = ProbDef.FrameFields[static_cast<std::size_t>(k)];
    Run.FieldMag = f.HMag;
    Run.FieldPolar = f.HPolar;
    Run.FieldAzim = f.HAzim;
  }
  for (int32_t g = 0; g < GroupCount(); ++g) {
    for (ElemRec& e : Group(g).Elements) {
      // An element added after the recording has no snapshot of the frame:
      // it keeps its present state.
      if (!Holds(e.Snapshots, k)) continue;
      const ElemSnapshotRec& s = e.Snapshots[static_cast<std::size_t>(k)];
      e.AbsX = s.AbsX, e.AbsY = s.AbsY, e.AbsZ = s.AbsZ;
      e.Mx = s.Mx, e.My = s.My, e.Mz = s.Mz;
      float* const fields[18] = {&e.HIntX,  &e.HIntY,  &e.HIntZ,  &e.HPinX,  &e.HPinY,  &e.HPinZ,
                                 &e.HCurX,  &e.HCurY,  &e.HCurZ,  &e.HAnisX, &e.HAnisY, &e.HAnisZ,
                                 &e.HExchX, &e.HExchY, &e.HExchZ, &e.HEffX,  &e.HEffY,  &e.HEffZ};
      for (std::size_t i = 0; i < 18; ++i) *fields[i] = s.Fields[i];
    }
  }
}

bool RecordingPlayable() {
  const int32_t held = static_cast<int32_t>(OneBasedCount(ProbDef.FrameFields));
  return std::min<int32_t>(FrameLast, held) > std::max<int32_t>(FrameFirst, 1);
}

void OfferRecordedReplay() {
  const bool playable = RecordingPlayable();
  SetAnimButtonEnabled(AnimButton::Cancel, true);
  SetAnimButtonEnabled(AnimButton::ForwardPlay, playable);
  FwdEnabled = playable ? -1 : 0;
  SetAnimButtonEnabled(AnimButton::BackPlay, false);
  BackEnabled = 0;
}

void EndReplay() {
  if (!playing && ReplayMode == 0) return;
  CancelSteps();
  if (playing) ended = true;
}

void AnimationButtonsOff() {
  // The recording no longer matches the device: a replay being shown, playing,
  // paused or standing at a frame, ends with it (a play press returns after
  // its current frame and draws nothing more), so no old frame is drawn
  // over the device as it now is.
  EndReplay();
  for (AnimButton b : {AnimButton::Cancel, AnimButton::Pause, AnimButton::ForwardPlay, AnimButton::BackPlay,
                       AnimButton::Record}) {
    SetAnimButtonEnabled(b, false);
  }
}

void ResetReplay() {
  ReplayPaused = ReplayCancel = 0;
  ReplayFrameMs = kReplayFrameMsDefault;
  ReplayUi = ReplayUiHooks{};
  ReplayControls = ReplayControlState{};
  passShown = 0;
  playing = false;
  ended = false;
}

}  // namespace qv
