// Replay of a recorded run: the frames of the last recording are shown
// again one by one (applied field, element positions, magnetizations and
// field vectors put back into the model), the device and the field views
// redrawn and the recorded plot points drawn (forward) or erased
// (backward), without solving anything.  The main window's animation strip
// drives it: Forward Play, Reverse Play, Pause, Cancel and the mode button
// (Manual: one frame per press, Auto: to the end, AutoRepeat: to and fro).
//
// The replay loops pump window events between frames, for ReplayFrameMs, so
// Pause, Cancel and the mode button are served between frames; the pause
// is a pumping wait inside the loop.  The AutoRepeat alternation is a flat
// loop in the press handler: it never nests deeper with each reversal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

extern int16_t ReplayPaused;  // 1 while a replay is held by Pause
extern int16_t ReplayCancel;  // 1 once Cancel was pressed; a play press clears it
// Pace of an Auto replay: at least this many milliseconds from one frame to
// the next, spent pumping window events, so the animation can be followed
// (a frame that takes longer to draw is shown at once).  0 shows the frames
// as fast as they draw.
inline constexpr int32_t kReplayFrameMsDefault = 30;
extern int32_t ReplayFrameMs;

// The main-window controls the replay switches besides the animation
// buttons of RunUi (which it sets through SetAnimButtonEnabled).  Every hook
// does nothing until the main window binds it.
struct ReplayUiHooks {
  std::function<void(std::string_view caption)> SetPauseCaption;    // SScmdPause
  std::function<void(std::string_view caption)> SetAutoManCaption;  // SScmdAutoMan
  std::function<void(bool enabled)> SetAutoManEnabled;
  std::function<void(bool enabled)> SetSaveAsEnabled;  // menu "S&ave As"
  // Whether SScmdCancel is enabled now; unbound: the state the run control
  // last gave it (RunControls.replayCancelEnabled).
  std::function<bool()> CancelEnabled;
};

extern ReplayUiHooks ReplayUi;

// The states the replay last gave those controls.
struct ReplayControlState {
  std::string pauseCaption = "Pa&use";
  std::string autoManCaption = "A&uto";
  bool autoManEnabled = true;
};

extern ReplayControlState ReplayControls;

// The caption of the mode button for a replay mode (ProbDef.AutoManMode).
std::string_view AutoManCaption(int16_t mode);
// Captions the mode button with the design's mode (after a click, and after
// New and Open, which bring a design with its own mode).
void ShowReplayMode();

// Event procedures of the main window's animation strip.
namespace frmMain {
void SScmdAutoMan_Click();
void SScmdFowardPlay_Click();
void SScmdBackPlay_Click();
void SScmdPause_Click();
// Acts only while SScmdCancel is enabled.
void SScmdCancel_Click();
}  // namespace frmMain

void InitReplay();
void RefreshBeforeReplay();
void ReplayForward();
void ReplayBackward();
void StepForwardOnce();
void StepBackwardOnce();
void AdvanceFrame();
void RetreatFrame();
void SetReplayAtEnd();
void SetReplayAtStart();
void ShowFrame();
void LoadFrameState();
int16_t ReplayAtLimit();

// Ends the replay whatever the animation strip shows (New, Open, Apply and
// closing the program call it): the Cancel's steps without its test of the
// button, and a play press in progress, paused or not, returns after its
// current frame, its AutoRepeat alternation included, drawing nothing more.
// The model keeps the frame last shown.  Nothing while no replay is shown.
// The recording holds frames to play: at least two in its range, since a
// replay moves on from the frame it stands at before it shows one (a
// recording stopped before its first frame, or of one frame, shows none).
bool RecordingPlayable();
// The animation strip offering the replay of a recording from its start,
// after a recorded run: Cancel enabled, Forward Play enabled when the
// recording is playable, Reverse Play disabled.  FwdEnabled and
// BackEnabled remember the states given, from which the problem window's
// Accept restores the buttons after an edit.
void OfferRecordedReplay();

void EndReplay();

// An edit that drops the recording (ModelHooks.DisableAnimationButtons,
// bound by InstallRunControl) ends a replay being shown, as EndReplay does,
// and switches the whole animation strip off: the recorded frames no longer
// match the device.
void AnimationButtonsOff();

// Puts the replay flags, hooks, control states and the pace back to their
// start.
void ResetReplay();

}  // namespace qv
