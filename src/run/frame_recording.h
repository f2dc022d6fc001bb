// Frame recording: from the Record press until Stop (or the end of the run)
// every solved state becomes an animation frame holding the applied field,
// every element's position, magnetization and field vectors and, per group,
// which result table got a point.  Frames count from 1; the frame arrays
// keep slot 0 unused and hold exactly the frames taken up to the newest.
#pragma once

namespace qv {

// Start of every sequence: FrameCount := 1; unless a parametric run is
// chosen, the main window's Record button is enabled.
void StartFrameRecording();
// Takes the next frame when a recording is on and no replay is shown.
void RecordFrame();
// The main window's Record / Stop button.
void SScmdRecord_Click();
// Opens a recording at FrameCount (at least 1), with every group's replay
// windows at the rows its tables hold now.
void StartRecording();
// Recorded plot ranges := live ranges, every group and plot.
void SaveRecordedScales();
// Live ranges := recorded ranges, once per recording (ScalesRestored).
void RestoreRecordedScales();

}  // namespace qv
