// Replay of a recorded Loop run: the frames shown in each mode and
// direction, the buttons at the ends, pause and cancel, the mode cycle, the
// AutoRepeat alternation, ranges and arrays that do not match, and a
// recording carried through a design file.
#include "run/replay.h"

#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/model_events.h"
#include "run/frame_recording.h"
#include "run_fixture.h"

namespace qv::test {
namespace {

class ReplayTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    ResetReplay();
  }
  void TearDown() override {
    ResetReplay();
    RunTest::TearDown();
  }

  // A Loop of six points from 30 to -30 and back, recorded from its first
  // point: frames 1..6.  Every frame shown is then noted by the frame
  // number whose field the device drawing sees.
  void RecordLoop() {
    AddGroup();
    SetSixPointLoop();
    int points = 0;
    RunUi.DispParam = [&] {
      if (++points == 1 && RunControls.recordEnabled) SScmdRecord_Click();
    };
    ApplyButton_Click();
    RunUi.DispParam = nullptr;
    ASSERT_EQ(FrameFirst, 1);
    ASSERT_EQ(FrameLast, 6);
    // Distinct fields per frame, so that the frame shown can be told.
    for (int k = 1; k <= 6; ++k) ProbDef.FrameFields[static_cast<size_t>(k)].HMag = 100.0f + static_cast<float>(k);
    RunUi.DrawDevice = [this] {
      shown.push_back(static_cast<int>(qv::Run.FieldMag) - 100);
      if (onFrame) onFrame();
    };
  }

  std::vector<int> Take() {
    std::vector<int> s = shown;
    shown.clear();
    return s;
  }

  std::vector<int> shown;
  std::function<void()> onFrame;
};

TEST_F(ReplayTest, AutoForwardThenBackwardShowEveryFrameOnce) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  ProbDef.Dirty = 0;  // saved after the run
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ReplayFrame, 6);
  EXPECT_FALSE(RunControls.forwardPlayEnabled);
  EXPECT_TRUE(RunControls.backPlayEnabled);
  EXPECT_FALSE(RunControls.animPauseEnabled);
  EXPECT_EQ(FwdEnabled, 0);
  EXPECT_EQ(BackEnabled, -1);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(ReplayMode, 1);
  EXPECT_EQ(ReplayInit, 1);
  // The element state is that of the last frame.
  EXPECT_EQ(El(0, 0).Mx, El(0, 0).Snapshots[6].Mx);
  EXPECT_EQ(El(0, 0).HEffZ, El(0, 0).Snapshots[6].Fields[17]);

  frmMain::SScmdBackPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(ReplayFrame, 1);
  EXPECT_TRUE(RunControls.forwardPlayEnabled);
  EXPECT_FALSE(RunControls.backPlayEnabled);
  EXPECT_EQ(FwdEnabled, -1);
  EXPECT_EQ(host.Status(), "Ready");
  bool sawBackward = false;
  for (const std::string& s : host.statuses) sawBackward |= s == "Backward Replay...";
  EXPECT_TRUE(sawBackward);
  // Every state a replay shows is one the recording keeps: the design is
  // not changed by it.
  EXPECT_EQ(ProbDef.Dirty, 0);
}

// An Auto replay waits between frames, pumping events, for what is left of
// the frame's pace; the waits of the host are asked for, never slept here.
TEST_F(ReplayTest, AutoReplayPacesItsFramesWithPumpingWaits) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  host.waitsFor.clear();
  frmMain::SScmdFowardPlay_Click();
  ASSERT_EQ(host.waitsFor.size(), 5u);  // one per frame shown
  for (int ms : host.waitsFor) {
    EXPECT_GT(ms, 0);
    EXPECT_LE(ms, kReplayFrameMsDefault);
  }
  // Pace 0: frames as fast as they draw.
  ReplayFrameMs = 0;
  host.waitsFor.clear();
  frmMain::SScmdBackPlay_Click();
  EXPECT_EQ(host.waitsFor, std::vector<int>(5, 0));
  // A Manual step shows its one frame without waiting.
  ReplayFrameMs = kReplayFrameMsDefault;
  ProbDef.AutoManMode = 0;
  host.waitsFor.clear();
  frmMain::SScmdFowardPlay_Click();
  EXPECT_TRUE(host.waitsFor.empty());
  EXPECT_EQ(Take().size(), 11u);
}

TEST_F(ReplayTest, ManualStepsShowOneFrameAndTheLimitStepOnlySwitchesButtons) {
  RecordLoop();
  ProbDef.AutoManMode = 0;
  for (int i = 0; i < 4; ++i) frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_TRUE(RunControls.forwardPlayEnabled);
  frmMain::SScmdFowardPlay_Click();  // onto frame 6: nothing shown
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(ReplayFrame, 6);
  EXPECT_FALSE(RunControls.forwardPlayEnabled);
  EXPECT_TRUE(RunControls.backPlayEnabled);
  frmMain::SScmdBackPlay_Click();
  frmMain::SScmdBackPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{5, 4}));
}

TEST_F(ReplayTest, CursorsFollowTheFlagsOfTheFrameArrivedAt) {
  RecordLoop();
  GroupRec& g = Grp(0);
  ProbDef.AutoManMode = 0;
  frmMain::SScmdFowardPlay_Click();  // init: cursors at the window's first rows
  const int32_t atTwo = g.FieldCursor;
  // Frame 3 got no field row, frame 2 did: forward onto 3 and back onto 2
  // move the cursor by 0 then -1.
  g.FrameFlags[3].FieldPt = 0;
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(g.FieldCursor, atTwo);
  frmMain::SScmdBackPlay_Click();
  EXPECT_EQ(g.FieldCursor, atTwo - 1);
}

TEST_F(ReplayTest, ModeButtonCyclesThroughTheThreeModes) {
  ProbDef.AutoManMode = 1;
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    frmMain::SScmdAutoMan_Click();
    captions.push_back(ReplayControls.autoManCaption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Auto&Repeat", "&Manual", "A&uto"}));
  EXPECT_EQ(ProbDef.AutoManMode, 1);
  ProbDef.AutoManMode = 7;
  frmMain::SScmdAutoMan_Click();
  EXPECT_EQ(ProbDef.AutoManMode, 1);
}

TEST_F(ReplayTest, PauseHoldsTheReplayAndCancelEndsItAtOnce) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  // Pause after the second frame; while held, a play press is ignored; then
  // Cancel.
  onFrame = [this] {
    if (shown.size() == 2) {
      host.AtPump(host.pumps + 1, [] { frmMain::SScmdPause_Click(); });
      host.AtPump(host.pumps + 3, [this] {
        EXPECT_EQ(host.Status(), "Recording paused...");
        EXPECT_EQ(ReplayControls.pauseCaption, "&Continue");
        frmMain::SScmdBackPlay_Click();
      });
      host.AtPump(host.pumps + 5, [] { frmMain::SScmdCancel_Click(); });
    }
  };
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{2, 3}));
  EXPECT_GT(host.waits, 0);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(ReplayPaused, 0);
  EXPECT_EQ(ReplayCancel, 1);
  EXPECT_EQ(ReplayMode, 0);
  EXPECT_EQ(ReplayControls.pauseCaption, "Pa&use");
  EXPECT_FALSE(RunControls.animPauseEnabled);
  // The frame last shown stays in the model; the next press goes on from it.
  EXPECT_EQ(ReplayFrame, 3);
  EXPECT_EQ(El(0, 0).Mx, El(0, 0).Snapshots[3].Mx);
  onFrame = nullptr;
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{4, 5, 6}));
}

TEST_F(ReplayTest, PauseRestoresTheStatusItSaved) {
  host.SetStatus("Foward Replay...");
  frmMain::SScmdPause_Click();
  frmMain::SScmdPause_Click();
  EXPECT_EQ(host.Status(), "Foward Replay...");
  EXPECT_EQ(ReplayPaused, 0);
}

TEST_F(ReplayTest, CancelDoesNothingWhileItsButtonIsDisabled) {
  RecordLoop();
  SetAnimButtonEnabled(AnimButton::Cancel, false);
  ReplayMode = 1;
  frmMain::SScmdCancel_Click();
  EXPECT_EQ(ReplayCancel, 0);
  EXPECT_EQ(ReplayMode, 1);
}

TEST_F(ReplayTest, AutoRepeatAlternatesInAFlatLoopUntilCancel) {
  RecordLoop();
  ProbDef.AutoManMode = 2;
  onFrame = [&] {
    if (shown.size() == 23) host.AtPump(host.pumps + 1, [] { frmMain::SScmdCancel_Click(); });
  };
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2, 3, 4}));
  EXPECT_EQ(host.Status(), "Ready");
}

TEST_F(ReplayTest, AutoRepeatStopsWhenTheModeChangesWhilePaused) {
  RecordLoop();
  ProbDef.AutoManMode = 2;
  onFrame = [this] {
    if (shown.size() == 7) {
      host.AtPump(host.pumps + 1, [] { frmMain::SScmdPause_Click(); });
      host.AtPump(host.pumps + 2, [] { frmMain::SScmdAutoMan_Click(); });  // to Manual
      host.AtPump(host.pumps + 3, [] { frmMain::SScmdPause_Click(); });
    }
  };
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), (std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(ProbDef.AutoManMode, 0);
}

TEST_F(ReplayTest, RecordingOfOneFrameOrNoneReplaysNothingAndReturns) {
  RecordLoop();
  for (int32_t last : {1, 0}) {
    for (int16_t mode : {int16_t{1}, int16_t{2}, int16_t{0}}) {
      SCOPED_TRACE(testing::Message() << "last " << last << " mode " << mode);
      FrameFirst = 1;
      FrameLast = last;
      ReplayFrame = 1;
      ProbDef.AutoManMode = mode;
      frmMain::SScmdFowardPlay_Click();
      frmMain::SScmdBackPlay_Click();
      EXPECT_TRUE(Take().empty());
    }
  }
}

TEST_F(ReplayTest, RangeAndArraysThatDoNotMatchAreNeverReadPast) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  // A range reaching past the frames held is cut to them.
  FrameLast = 40;
  ReplayFrame = 30;
  // A group and an element added after the recording have no frames.
  const int g = AddGroup();
  El(g, 0).Mx = 0.25f;
  ElemRec extra = El(0, 0);
  extra.Snapshots.clear();
  extra.Mx = 0.5f;
  Grp(0).Elements.push_back(extra);
  Grp(0).NumElems = 2;
  frmMain::SScmdBackPlay_Click();
  EXPECT_EQ(FrameLast, 6);
  EXPECT_EQ(Take(), (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(El(g, 0).Mx, 0.25f);
  EXPECT_EQ(El(0, 1).Mx, 0.5f);
  EXPECT_EQ(Grp(g).FieldCursor, Grp(g).FieldFirst);
}

TEST_F(ReplayTest, ApplyDuringAReplayCancelsItBeforeTheRun) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  bool replayCancelledFirst = false;
  onFrame = [&] {
    if (shown.size() == 2) {
      onFrame = nullptr;
      host.AtPump(host.pumps + 1, [&] {
        RunUi.FocusToolbar = [&] { replayCancelledFirst = ReplayMode == 0 && ReplayCancel == 1; };
        ApplyButton_Click();
      });
    }
  };
  frmMain::SScmdFowardPlay_Click();
  EXPECT_TRUE(replayCancelledFirst);
  EXPECT_EQ(ReplayMode, 0);
  EXPECT_EQ(ReplayInit, 0);
  EXPECT_EQ(RunState, kIdle);
}

// An edit that drops the recording (a group added) ends the replay being
// shown: playing to and fro, held by Pause, or standing at a frame after a
// Manual step.  The play press returns, no recorded frame is drawn after the
// edit, and the whole strip is off with the replay mode; a run that records
// then brings the strip back.
TEST_F(ReplayTest, AnEditThatDropsTheRecordingEndsTheReplay) {
  enum class While { Playing, Paused, StandingAfterAStep };
  for (const While w : {While::Playing, While::Paused, While::StandingAfterAStep}) {
    SCOPED_TRACE(static_cast<int>(w));
    Clean();
    InstallRunControl();
    ResetReplay();
    RecordLoop();
    const auto edit = [] {
      GroupRec added;
      NewGroup(added);
      AppendGroup(ProbDef, added);  // the recording holds no frames for it
    };
    int framesAfterEdit = -1;
    if (w == While::StandingAfterAStep) {
      ProbDef.AutoManMode = 0;
      frmMain::SScmdFowardPlay_Click();
      ASSERT_EQ(ReplayMode, 1);
      edit();
      framesAfterEdit = 0;
    } else {
      ProbDef.AutoManMode = 2;
      onFrame = [&] {
        if (framesAfterEdit >= 0) ++framesAfterEdit;
        if (shown.size() != 8) return;  // on the way back
        if (w == While::Paused) host.AtPump(host.pumps + 1, [] { frmMain::SScmdPause_Click(); });
        host.AtPump(host.pumps + (w == While::Paused ? 3 : 1), [&] {
          if (w == While::Paused) {
            ASSERT_EQ(ReplayPaused, 1);
          }
          edit();
          framesAfterEdit = 0;
        });
      };
      frmMain::SScmdFowardPlay_Click();  // returns: the edit ended the alternation
      onFrame = nullptr;
    }
    EXPECT_EQ(framesAfterEdit, 0);
    EXPECT_EQ(ProbDef.RecordingExists, 0);
    EXPECT_EQ(ReplayMode, 0);
    EXPECT_EQ(ReplayPaused, 0);
    EXPECT_EQ(ReplayControls.pauseCaption, "Pa&use");
    EXPECT_FALSE(RunControls.replayCancelEnabled);
    EXPECT_FALSE(RunControls.animPauseEnabled);
    EXPECT_FALSE(RunControls.forwardPlayEnabled);
    EXPECT_FALSE(RunControls.backPlayEnabled);
    EXPECT_FALSE(RunControls.recordEnabled);
    EXPECT_EQ(RunState, kIdle);
    // Nothing is left of the replay: a run that records brings the strip
    // back for its own recording.
    int points = 0;
    RunUi.DispParam = [&] {
      if (++points == 1 && RunControls.recordEnabled) SScmdRecord_Click();
    };
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
    RunUi.DispParam = nullptr;
    EXPECT_EQ(ProbDef.RecordingExists, 1);
    EXPECT_TRUE(RunControls.replayCancelEnabled);
    EXPECT_TRUE(RunControls.forwardPlayEnabled);
    shown.clear();
  }
}

TEST_F(ReplayTest, RecordingSavedAndReopenedReplaysTheSameFrames) {
  RecordLoop();
  ProbDef.AutoManMode = 1;
  frmMain::SScmdFowardPlay_Click();
  const std::vector<int> before = Take();
  const std::vector<float> mx = {El(0, 0).Snapshots[2].Mx, El(0, 0).Snapshots[6].Mx};
  const DesignWriteResult w = WriteDesignFile(CaptureDesignFileData());
  ASSERT_TRUE(w.ok) << w.error;

  ResetProgram();
  ReplayInit = 0;
  DesignFileData d = CaptureDesignFileData();
  const DesignReadResult r = ReadDesignFile(w.bytes, d);
  ASSERT_TRUE(r.MainPartRead()) << r.error;
  ApplyDesignFileData(d, r.TrailingRead());
  ASSERT_EQ(FrameFirst, 1);
  ASSERT_EQ(FrameLast, 6);
  EXPECT_EQ(El(0, 0).Snapshots[2].Mx, mx[0]);
  EXPECT_EQ(El(0, 0).Snapshots[6].Mx, mx[1]);
  ProbDef.AutoManMode = 1;
  frmMain::SScmdFowardPlay_Click();
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(El(0, 0).Mx, mx[1]);
}

}  // namespace
}  // namespace qv::test
