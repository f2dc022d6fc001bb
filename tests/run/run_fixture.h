// A clean program with the run control installed, a scripted host, and
// small devices built in ProbDef for the run-control tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_commands.h"
#include "run/param_setup.h"
#include "run/run_hooks.h"
#include "run/sim_dialog.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    InstallRunControl();
    RunUi.DrawDevice = [this] { ++redraws; };
  }
  void TearDown() override { Clean(); }

  static void Clean() {
    ResetProgram();
    ResetRunUi();
    ResetRunCommands();
    ResetSolverHooks();
    SimTime = 0;
  }

  // A group with one Magnetic element of 100 x 50 x 10 nm along +x and the
  // default leg (no motion); returns its index.
  static int AddGroup() {
    GroupRec g;
    NewGroup(g);
    g.Elements.clear();
    ElemRec e = NewElement(g);
    e.Length = 100, e.Width = 50, e.Thickness = 10;
    e.MagnetType = kMagnetic;
    e.Mx = 1, e.My = 0, e.Mz = 0;
    e.Hemisphere = 1;
    e.HDir1 = 1;
    g.Elements.push_back(e);
    g.NumElems = 1;
    AppendGroup(ProbDef, g);
    return ProbDef.NumGroups - 1;
  }

  // The settings dialog's opening as the window runs it: the run method,
  // the parametric frame, then the backups.  Returns the method's entry.
  static int OpenSettingsDialog() {
    const int entry = OpenSimDialog();
    OpenParamFrame();
    SaveToBackups();
    return entry;
  }

  static GroupRec& Grp(int g) { return ProbDef.Groups[static_cast<std::size_t>(g)]; }
  static ElemRec& El(int g, int e) { return Grp(g).Elements[static_cast<std::size_t>(e)]; }

  // Leg 0 of group g (further legs appended with AddLeg).
  static MotionLegRec& Leg(int g, int l) { return Grp(g).Legs[static_cast<std::size_t>(l)]; }
  static MotionLegRec& AddLeg(int g) {
    MotionLegRec leg;
    InitMotionLeg(leg);
    Grp(g).Legs.push_back(leg);
    return Grp(g).Legs.back();
  }

  FakeHost host;
  int redraws = 0;
};

// The working run set to a Loop of six points with its field between -30
// and 30 (field units of the design).
inline void SetSixPointLoop() {
  Run.RunMethod = kRunLoop;
  Run.SweepPoints = 6;
  Run.LoopHMax = 30;
  Run.LoopHMin = -30;
}

}  // namespace qv::test
