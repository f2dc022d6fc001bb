#include "app/design_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/effective_field.h"
#include "engine/table_update.h"
#include "model/design_file_rich.h"
#include "model/model_ops.h"
#include "results/group_report.h"
#include "results/result_file.h"
#include "model/file_replace.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/stored_design.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) { return test::ReadFileBytes(p.string()); }

void Spill(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DesignCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    FileHooks = {};
    SaveMenuEnabled = SaveAsMenuEnabled = false;
    dir = tmp.path();
  }
  void TearDown() override {
    FileHooks = {};
    CloseAllSurfaceWindows();
  }

  // Puts the rich design into the program.
  void LoadRich(bool parametric) {
    DesignFileData d = test::RichDesign();
    d.Run.ParamScanOn = parametric ? 1 : 0;
    if (parametric) test::AddRichSurfaces(d);
    ApplyDesignFileData(d, true);
  }

  test::TempDir tmp;
  fs::path dir;
  test::FakeHost fake;
};

TEST_F(DesignCommands, SaveThenOpenGivesTheDesignBack) {
  LoadRich(false);
  ResetMotion();  // as after an Open, so that the reopened design is the same
  ProbDef.Dirty = -1;
  SaveMenuEnabled = true;
  DesignPath = (dir / "rich.zel").string();
  ASSERT_TRUE(SaveFileProc());
  EXPECT_EQ(ProbDef.Dirty, 0);
  EXPECT_FALSE(SaveMenuEnabled);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary file left
  const std::string saved = Slurp(dir / "rich.zel");
  ASSERT_EQ(saved.substr(0, 6), "-10 \r\n");

  const ProbDefRec before = ProbDef;
  test::ResetProgram();
  int resets = 0;
  int16_t unitShown = -1;
  FileHooks.ResetProbDef = [&] { ++resets; ProbDef.Dirty = 0; };
  FileHooks.SelectUnitOption = [&](int16_t u) { unitShown = u; };
  fake.openNames.push_back((dir / "rich.zel").string());
  OpenCommand();
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(unitShown, 0);
  EXPECT_TRUE(SaveAsMenuEnabled);
  EXPECT_EQ(DesignPath, (dir / "rich.zel").string());
  ASSERT_EQ(ProbDef.NumGroups, 2);
  EXPECT_EQ(ProbDef.Groups[1].Elements[1].Name, before.Groups[1].Elements[1].Name);
  EXPECT_EQ(ReplayFrame, FrameFirst);
  EXPECT_EQ(HToOe, OePerKAm);
  // The motion was reset: every origin is the accepted one.
  EXPECT_EQ(ProbDef.Groups[0].OriginZ, ProbDef.Groups[0].StartZ);
  EXPECT_EQ(ProbDef.Groups[0].StepsLeft, ProbDef.Groups[0].Legs[0].NumSteps);

  // Saving again gives the same bytes.
  DesignPath = (dir / "again.zel").string();
  ASSERT_TRUE(SaveFileProc());
  EXPECT_TRUE(Slurp(dir / "again.zel") == saved);

  // The Open dialog starts with the current design's name; cancelled, it
  // changes nothing.
  EXPECT_TRUE(fake.openRequests.front().initialName.empty());  // an untitled design
  fake.openNames.push_back(std::nullopt);
  OpenCommand();
  EXPECT_EQ(fake.openRequests.back().initialName, (dir / "again.zel").string());
  EXPECT_EQ(DesignPath, (dir / "again.zel").string());
}

// The run settings are the design's: an opened design's working run
// settings and field views are what the settings dialog's OK on its stored
// run method leaves (a Single's field and angles, a Loop's or a pulse's
// angles without a magnitude, a Rotation's field pointing at the start of
// its ranges, the pulse's time step), whatever the design open before had;
// an OK changing nothing then changes none of them.  A file without run
// settings and New have no run method chosen and no working field.
TEST_F(DesignCommands, OpenGivesWhatTheSettingsDialogsOkGives) {
  struct Case {
    const char* name;
    int16_t method;  // kRunNotChosen: the older file, or New
    double mag, azimDeg, polarDeg;
  };
  const Case cases[] = {
      {"Single", kRunSingle, 12.5, 0.1, 90},
      {"Loop", kRunLoop, 0, 45, 90},
      {"Rotation", kRunRotation, 50, 30, 10},
      {"Field Pulse", kRunFieldPulse, 0, 180, 90},
      {"file without run settings", kRunNotChosen, 0, 0, 0},
      {"New", kRunNotChosen, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string file;
    if (c.method != kRunNotChosen) {
      LoadRich(false);
      SetCalcMethod(kCalcDynamic);  // Field Pulse listed
      qv::Run.RunMethod = c.method;
      qv::Run.RotPolarStartSet = 10, qv::Run.RotPolarEndSet = 20;
      qv::Run.RotAzimStartSet = 30, qv::Run.RotAzimEndSet = 40;
      file = DesignPath = (dir / "design.zel").string();
      ASSERT_TRUE(SaveFileProc()) << c.name;
    } else if (std::string(c.name) != "New") {
      file = std::string(QV_FIXTURES_DIR) + "/design/older_v10.zel";
    }
    // What the design open before left.
    qv::Run.RunMethod = kRunLoop;
    qv::Run.FieldMag = 12;
    qv::Run.FieldAzim = qv::Run.FieldPolar = 1;
    qv::Run.RotPolarStart = 7;
    qv::Run.PulseTimeStep = 0.25f;
    FieldView.AzangleDeg = FieldView.PangleDeg = 99;
    ProbDef.Dirty = 0;
    if (file.empty()) {
      NewCommand();
    } else {
      fake.openNames.push_back(file);
      OpenCommand();
      ASSERT_TRUE(fake.messages.empty()) << c.name;
    }
    EXPECT_EQ(qv::Run.RunMethod, c.method) << c.name;
    EXPECT_EQ(qv::Run.FieldMag, c.mag) << c.name;
    EXPECT_NEAR(qv::Run.FieldAzim * 180 / std::numbers::pi, c.azimDeg, 1e-9) << c.name;
    EXPECT_NEAR(qv::Run.FieldPolar * 180 / std::numbers::pi, c.polarDeg, 1e-9) << c.name;
    if (c.method == kRunRotation) {
      EXPECT_EQ(qv::Run.RotPolarStart, 10) << c.name;
      EXPECT_EQ(qv::Run.RotAzimEnd, 40) << c.name;
      EXPECT_EQ(qv::Run.SweepPoints, 36) << c.name;
    }
    if (c.method == kRunNotChosen) continue;
    EXPECT_EQ(qv::Run.PulseTimeStep, c.method == kRunFieldPulse ? 1.75f / 50 : 0) << c.name;
    // The read-outs' angles as the field views show them, and the device
    // window's load shows the same.
    EXPECT_NEAR(FieldView.PangleDeg, c.azimDeg, 1e-9) << c.name;
    EXPECT_NEAR(FieldView.AzangleDeg, c.polarDeg, 1e-9) << c.name;
    FieldViewsFromWorkingField();
    EXPECT_NEAR(FieldView.PangleDeg, c.azimDeg, 1e-9) << c.name;
    EXPECT_NEAR(FieldView.AzangleDeg, c.polarDeg, 1e-4) << c.name;
    // Modify, then OK with nothing changed: the same working values.
    const RunSettings opened = qv::Run;
    test::AcceptRunSettings();
    EXPECT_EQ(qv::Run.FieldMag, opened.FieldMag) << c.name;
    EXPECT_EQ(qv::Run.FieldAzim, opened.FieldAzim) << c.name;
    EXPECT_EQ(qv::Run.FieldPolar, opened.FieldPolar) << c.name;
    EXPECT_EQ(qv::Run.SweepPoints, opened.SweepPoints) << c.name;
    EXPECT_EQ(qv::Run.LoopHMax, opened.LoopHMax) << c.name;
    EXPECT_EQ(qv::Run.PulseTimeStep, opened.PulseTimeStep) << c.name;
    EXPECT_EQ(ProbDef.Dirty, 0) << c.name;
  }
}

TEST_F(DesignCommands, ParametricDesignReopensWithItsSurfaceWindows) {
  LoadRich(true);
  DesignPath = (dir / "param.zel").string();
  ASSERT_TRUE(SaveFileProc());
  CloseAllSurfaceWindows();
  fake.openNames.push_back(DesignPath);
  OpenCommand();
  ASSERT_TRUE(fake.messages.empty());
  const SurfaceWindowData* w = FindSurfaceWindow(ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TotScansText, "2");
  EXPECT_EQ(w->ParamNameText, "Magnetization,M");
  EXPECT_EQ(w->ParamUnitsText, "Pinning field, Hp");
  EXPECT_EQ(w->zLabel, "M/Ms");
  EXPECT_EQ(w->Surface.Scan(1).size(), 3u);
  EXPECT_EQ(SurfaceWindowCount(), 1);
}

TEST_F(DesignCommands, AFailedSaveKeepsTheOldFileAndTheDirtyDesign) {
  LoadRich(false);
  DesignPath = (dir / "keep.zel").string();
  Spill(DesignPath, "old contents");
  ProbDef.Dirty = -1;
  SaveMenuEnabled = true;
  ProbDef.Groups[1].NumTimePts = 40000;  // more points than the file's 16-bit counts hold
  EXPECT_FALSE(SaveFileProc());
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Error saving design: \"Overflow\"");
  EXPECT_EQ(fake.messages[0].title, "");
  EXPECT_EQ(Slurp(DesignPath), "old contents");
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_TRUE(SaveMenuEnabled);

  // A folder that does not exist: the same message, nothing written.
  ProbDef.Groups[1].NumTimePts = 4;
  DesignPath = (dir / "missing" / "x.zel").string();
  EXPECT_FALSE(SaveFileProc());
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[1].text.rfind("Error saving design: \"", 0), 0u);
  EXPECT_EQ(ProbDef.Dirty, -1);

  // Refused with a beep while a run is active.
  RunState = kRunning;
  DesignPath = (dir / "run.zel").string();
  EXPECT_FALSE(SaveFileProc());
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_FALSE(fs::exists(DesignPath));
  RunState = kIdle;
}

TEST_F(DesignCommands, WrongFormatKeepsTheDesignAndThePath) {
  LoadRich(false);
  DesignPath = "previous.zel";
  Spill(dir / "results.dat", "CALCULATIONS FOR GROUP: Group 1\r\n");
  ShowArrows = 1;
  fake.openNames.push_back((dir / "results.dat").string());
  OpenCommand();
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Wrong input file format!\n\n" + (dir / "results.dat").string() +
                                       "\n\nThe design open before is unchanged.");
  EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(DesignPath, "previous.zel");
  EXPECT_EQ(ProbDef.NumGroups, 2);
  EXPECT_EQ(ShowArrows, 1);
}

TEST_F(DesignCommands, AFileCutAfterEveryStage) {
  LoadRich(false);
  DesignPath = (dir / "full.zel").string();
  ASSERT_TRUE(SaveFileProc());
  const std::string full = Slurp(DesignPath);
  const size_t trailing = full.find("\r\n-20 \r\n") + 2;  // just after the unit flag
  ASSERT_NE(trailing, std::string::npos + 2);

  // Model level: every 5th line end.  Before the unit flag the main part
  // fails; from there on the design is read.
  DesignFileData scratch;
  size_t cuts = 0;
  for (size_t at = full.find('\n'), n = 0; at != std::string::npos; at = full.find('\n', at + 1), ++n) {
    if (n % 5 != 0 && at + 1 != trailing) continue;
    scratch = CaptureDesignFileData();
    DesignReadResult r = ReadDesignFile(std::string_view(full).substr(0, at + 1), scratch);
    if (at + 1 < trailing) {
      ASSERT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << "cut at " << at;
      EXPECT_FALSE(r.error.empty());
    } else if (at + 1 == trailing) {
      ASSERT_EQ(r.outcome, DesignReadOutcome::kOlderLayout);
    } else if (at + 1 < full.size()) {
      ASSERT_EQ(r.outcome, DesignReadOutcome::kTrailingStopped) << "cut at " << at;
    } else {
      ASSERT_EQ(r.outcome, DesignReadOutcome::kRead);
    }
    ++cuts;
  }
  EXPECT_GT(cuts, 100u);

  // Command level: a main-part failure shows its text and keeps the design
  // and the overlay switches as they were; the program goes on.
  ProbDef.Desc = "Kept design";
  ProbDef.Dirty = -1;
  ShowArrows = 1, ShowAxes = 1;
  DesignPath = "kept.zel";
  Spill(dir / "cut.zel", full.substr(0, full.size() / 3));
  fake.answers.push_back(MsgResult::Yes);  // discard the unsaved changes
  fake.openNames.push_back((dir / "cut.zel").string());
  OpenCommand();
  ASSERT_EQ(fake.messages.size(), 2u);  // the question, then the failure
  // The reason names the count whose entries the file ends inside.
  EXPECT_NE(fake.messages[1].text.find("Count larger than the rest of the file (line "),
            std::string::npos);
  EXPECT_NE(fake.messages[1].text.find("): the file ends inside "), std::string::npos);
  EXPECT_EQ(ProbDef.Desc, "Kept design");
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_EQ(ShowArrows, 1);
  EXPECT_EQ(ShowAxes, 1);
  EXPECT_EQ(DesignPath, "kept.zel");

  // Ending right after the unit flag loads completely; the trailing
  // settings are a freshly started program's, not the values held before,
  // and Save As keeps its state.
  ProbDef.Dirty = 0;
  qv::Run.PulsePoints = 77;
  qv::Run.ParamName = "before";
  Spill(dir / "older.zel", full.substr(0, trailing));
  fake.openNames.push_back((dir / "older.zel").string());
  SaveAsMenuEnabled = false;
  OpenCommand();
  EXPECT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(ProbDef.Desc, "Rich test design");
  EXPECT_EQ(ProbDef.Groups[1].NumTimePts, 4);
  EXPECT_EQ(qv::Run.PulsePoints, 10);
  EXPECT_EQ(qv::Run.ParamName, "");
  EXPECT_FALSE(SaveAsMenuEnabled);
}

// A file that ends inside a part of its trailing sections opens, and the
// Open says where it stopped ("Warning", with the file and the reader's
// notice); it opened without a word.  A file ending at a section boundary
// opens quietly.
TEST_F(DesignCommands, AnOpenOfAFileEndingInsideASectionSaysWhereItStopped) {
  LoadRich(false);
  DesignPath = (dir / "full.zel").string();
  ASSERT_TRUE(SaveFileProc());
  const std::string full = Slurp(DesignPath);
  const size_t ramps = full.find("\r\n-21 \r\n") + 2;  // the -21 marker's line
  const size_t sweep = full.find("\r\n-22 \r\n") + 2;
  ASSERT_NE(ramps, std::string::npos + 2);
  ASSERT_NE(sweep, std::string::npos + 2);
  const auto lineOf = [&](size_t at) { return std::count(full.begin(), full.begin() + static_cast<long>(at), '\n') + 1; };

  const fs::path cut = dir / "cut.zel";
  Spill(cut, full.substr(0, full.find("\r\n", sweep + 7) + 2));  // the marker and the Single field
  fake.openNames.push_back(cut.string());
  OpenCommand();
  ASSERT_EQ(fake.messages.size(), 1u);
  const std::string line = std::to_string(lineOf(sweep) + 2);
  EXPECT_EQ(fake.messages[0].text,
            "The design file " + cut.string() + " ends early, at line " + line +
                ", inside the sweep settings (section -22): the values from there on keep their "
                "start values, and so do the permeabilities and parametric settings and the window "
                "layouts. The values read from line " + std::to_string(lineOf(sweep) + 1) +
                " on (the sweep settings) cannot be trusted: the file may have lost a line among "
                "them rather than its end.\n\nThe design opened with what the file holds; a Save "
                "writes it so.");
  EXPECT_EQ(fake.messages[0].title, "Warning");
  EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(DesignPath, cut.string());
  EXPECT_EQ(ProbDef.Desc, "Rich test design");
  EXPECT_EQ(qv::Run.SingleHSet, 12.5);  // read before the cut

  Spill(cut, full.substr(0, ramps));  // ends before -21
  fake.openNames.push_back(cut.string());
  OpenCommand();
  EXPECT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(ProbDef.Desc, "Rich test design");
}

TEST_F(DesignCommands, NewAndSaveAsFollowTheQuestionAndTheDialog) {
  LoadRich(false);
  ProbDef.Dirty = -1;
  fake.answers.push_back(MsgResult::No);
  NewCommand();
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Current device is not saved. Proceed anyway?");
  EXPECT_EQ(fake.messages[0].title, "Attention!");
  EXPECT_EQ(ProbDef.NumGroups, 2);  // No leaves everything

  fake.answers.push_back(MsgResult::Yes);
  View.XScale = 3;
  DesignPath = "x.zel";
  NewCommand();
  EXPECT_EQ(ProbDef.NumGroups, 0);
  EXPECT_EQ(DesignPath, "");
  EXPECT_EQ(View.XScale, 1);
  EXPECT_FALSE(SaveMenuEnabled);
  EXPECT_FALSE(SaveAsMenuEnabled);

  // Save on an untitled design asks for a path first; cancelling writes nothing.
  fake.saveNames.push_back(std::nullopt);
  SaveCommand();
  ASSERT_EQ(fake.saveRequests.size(), 1u);
  EXPECT_EQ(fake.saveRequests[0].defaultExt, "zel");
  EXPECT_EQ(fake.saveRequests[0].filter, kDesignFilter);
  EXPECT_TRUE(fs::is_empty(dir));
  fake.saveNames.push_back((dir / "new.zel").string());
  SaveCommand();
  EXPECT_EQ(DesignPath, (dir / "new.zel").string());
  EXPECT_TRUE(fs::exists(dir / "new.zel"));

  // New and Open refuse while a run is active.
  RunState = kRunning;
  NewCommand();
  OpenCommand();
  EXPECT_EQ(fake.beeps, 2);
  RunState = kIdle;
}

TEST_F(DesignCommands, PlotWindowLayoutsAreCapturedAndClamped) {
  LoadRich(false);
  PlotDesc& open = ProbDef.Groups[0].Plots[kPlotMvsH];
  open.WinLoaded = 1;
  open.PlotWin = 7;
  PlotDesc& closed = ProbDef.Groups[0].Plots[kPlotGmrVsDist];  // wanted, window not open
  FileHooks.PlotWindowPlace = [](WinHandle h) -> std::optional<PlotWindowRect> {
    if (h != 7) return std::nullopt;
    return PlotWindowRect{1234.5, 2.5, 1e9, -1e9};
  };
  const int16_t closedTop = closed.WinTop;
  SavePlotWinLayout();
  EXPECT_EQ(open.WinLeft, 1234.5f);
  EXPECT_EQ(open.WinTop, 2);  // half to even
  EXPECT_EQ(open.WinWidth, 32767);
  EXPECT_EQ(open.WinHeight, -32768);
  EXPECT_EQ(closed.WinTop, closedTop);
}

// Every refused Open leaves the parametric design as it was: its surface
// windows, its switches, DesignPath and its unsaved changes; no window is
// closed, and the next Save writes the same bytes as before.
TEST_F(DesignCommands, ARefusedOpenKeepsTheDesignItsWindowsAndItsSwitches) {
  LoadRich(true);
  ShowArrows = 1, ShowCircuits = 1, ShowAxes = 1;
  ShowPinning = ShowAniso = 0;
  GeometryChanged = 0;
  DesignPath = (dir / "param.zel").string();
  ASSERT_TRUE(SaveFileProc());
  const std::string saved = Slurp(DesignPath);
  const WinHandle surface = ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin;
  ASSERT_NE(FindSurfaceWindow(surface), nullptr);
  ProbDef.Dirty = -1;
  int closed = 0;
  for (auto* hook : {&FileHooks.UnloadAllGroupPlots, &FileHooks.CloseElementEditor,
                     &FileHooks.CloseGroupEditor, &FileHooks.CloseDeviceWindow, &FileHooks.CloseResultsWindow,
                     &FileHooks.ResetProbDef})
    *hook = [&closed] { ++closed; };

  Spill(dir / "results.dat", "CALCULATIONS FOR GROUP: Group 1\r\n");
  Spill(dir / "cut.zel", saved.substr(0, saved.size() / 2));
  fs::create_directory(dir / "folder.zel");
  ASSERT_EQ(::mkfifo((dir / "pipe.zel").c_str(), 0666), 0);  // would block a plain open
  Spill(dir / "locked.zel", saved);
  fs::permissions(dir / "locked.zel", fs::perms::none);
  DesignFileData pastLimit = CaptureDesignFileData();
  pastLimit.Design.Groups[0].Elements[0].Length = 3e38f;
  Spill(dir / "past.zel", WriteDesignFile(pastLimit).bytes);
  test::OpenUpForOthers(dir);
  const struct {
    const char* file;
    const char* message;
  } refusals[] = {
      {"results.dat", "Wrong input file format!"},
      {"cut.zel", "(line "},
      {"folder.zel", "Is a directory"},
      {"pipe.zel", "Not a regular file"},
      {"missing.zel", "File not found"},
      {"locked.zel", "Permission denied"},
      {"past.zel", "Element length out of range: 3E+38 (at most 1E+09 nm) (line "},
  };
  for (const auto& r : refusals) {
    fake.messages.clear();
    fake.answers.push_back(MsgResult::Yes);  // go on without saving
    fake.openNames.push_back((dir / r.file).string());
    test::AsOrdinaryUser([] { OpenCommand(); });
    ASSERT_EQ(fake.messages.size(), 2u) << r.file;
    const std::string& said = fake.messages[1].text;
    EXPECT_NE(said.find(r.message), std::string::npos) << r.file << ": " << said;
    // Every refusal names the file and says the design stays.
    EXPECT_NE(said.find((dir / r.file).string()), std::string::npos) << said;
    EXPECT_NE(said.find("The design open before is unchanged."), std::string::npos) << said;
    EXPECT_EQ(closed, 0) << r.file;
    EXPECT_EQ(DesignPath, (dir / "param.zel").string());
    EXPECT_EQ(ProbDef.Dirty, -1);
    EXPECT_EQ(SurfaceWindowCount(), 1);
    EXPECT_EQ(ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin, surface);
    EXPECT_EQ(ShowArrows + ShowCircuits + ShowAxes, 3);
    EXPECT_EQ(ShowPinning + ShowAniso, 0);
    EXPECT_EQ(GeometryChanged, 0);
  }
  ASSERT_TRUE(SaveFileProc());
  EXPECT_TRUE(Slurp(DesignPath) == saved);
}

// A value that is not a number (one the engine left) is saved as 0, so the
// design opens again, and the save says which value it was.
TEST_F(DesignCommands, ASaveNamesAValueThatIsNotANumber) {
  LoadRich(false);
  ProbDef.Groups[1].Elements[0].Mz = std::numeric_limits<float>::quiet_NaN();
  ProbDef.Dirty = -1;
  DesignPath = (dir / "nan.zel").string();
  ASSERT_TRUE(SaveFileProc());
  EXPECT_EQ(ProbDef.Dirty, 0);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text.rfind(
                "The design was saved, but one value was not a number and was written as 0:\n"
                "Mz of element 1 (\"Element 1.0\") of group 2 (\"Group 2\"), line ",
                0),
            0u)
      << fake.messages[0].text;
  EXPECT_EQ(fake.messages[0].title, "Warning");
  fake.openNames.push_back(DesignPath);
  OpenCommand();
  EXPECT_EQ(fake.messages.size(), 1u);  // opened without a word
  EXPECT_EQ(ProbDef.Groups[1].Elements[0].Mz, 0.0f);
}

// Each Open closes the surface windows of the design it replaces; New closes
// them all; neither leaves CurSurfaceForm naming a window that is gone.
TEST_F(DesignCommands, SurfaceWindowsNeverPileUp) {
  LoadRich(true);
  DesignPath = (dir / "param.zel").string();
  ASSERT_TRUE(SaveFileProc());
  for (int open = 1; open <= 2; ++open) {
    const WinHandle before = ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin;
    CurSurfaceForm = before;
    fake.openNames.push_back(DesignPath);
    OpenCommand();
    EXPECT_EQ(SurfaceWindowCount(), 1) << open;
    EXPECT_EQ(FindSurfaceWindow(before), nullptr) << open;
    EXPECT_NE(FindSurfaceWindow(ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin), nullptr) << open;
    EXPECT_EQ(CurSurfaceForm, kNoWindow) << open;
  }
  CurSurfaceForm = ProbDef.Groups[0].Plots[kPlotMvsH].SurfWin;
  NewCommand();
  EXPECT_EQ(SurfaceWindowCount(), 0);
  EXPECT_EQ(CurSurfaceForm, kNoWindow);
}

// New after a dynamic design is static again, and the next table update
// builds the field-projection tables the static solver needs.
TEST_F(DesignCommands, NewAfterADynamicDesignBuildsTheStaticTables) {
  LoadRich(false);
  SetCalcMethod(kCalcDynamic);
  ASSERT_EQ(DynamicCalc, -1);
  NewCommand();
  EXPECT_EQ(ProbDef.CalcMethod, kCalcStatic);
  EXPECT_EQ(DynamicCalc, 0);
  GroupRec g;
  NewGroup(g);
  g.Elements[0] = NewElement(g);
  g.Elements[0].Length = 100, g.Elements[0].Width = 50, g.Elements[0].Thickness = 5;
  g.NumElems = 1;
  AppendGroup(ProbDef, g);
  ElemRec& e = ProbDef.Groups[0].Elements[0];
  e.HDir3 = 1;  // a field along the easy axis
  ASSERT_EQ(e.FieldProj(0, 0), 0.0f);
  UpdateTables();
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].PrevHDir3, 1.0f);
  EXPECT_NE(ProbDef.Groups[0].Elements[0].FieldProj(0, 0), 0.0f);
}

// Saving over a file the user may not write fails with the system's reason
// and leaves the file as it was: a design ("Error saving design: ") and a
// result file (the data-file warning).
TEST_F(DesignCommands, SavingOverAReadOnlyFileFails) {
  LoadRich(false);
  test::OpenUpForOthers(dir);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  DesignPath = (dir / "locked.zel").string();
  Spill(DesignPath, "old design");
  fs::permissions(DesignPath, readOnly);
  ProbDef.Dirty = -1;
  bool saved = true;
  test::AsOrdinaryUser([&] { saved = SaveFileProc(); });
  EXPECT_FALSE(saved);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Error saving design: \"Permission denied\"");
  EXPECT_EQ(Slurp(DesignPath), "old design");
  EXPECT_EQ(ProbDef.Dirty, -1);

  const fs::path data = dir / "locked.dat";
  Spill(data, "old data");
  fs::permissions(data, readOnly);
  fake.saveNames.push_back(data.string());
  test::AsOrdinaryUser([&] { saved = SaveResultFile("new data"); });
  EXPECT_FALSE(saved);
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[1].text, kErrorSavingDataText);
  EXPECT_EQ(Slurp(data), "old data");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
}

// The values given a meaning beyond their usual codes, opened from a file,
// are used as their meaning says.
TEST_F(DesignCommands, AcceptedValuesAreUsedAsTheyMean) {
  fake.openNames.push_back(std::string(QV_FIXTURES_DIR) + "/design/accepted_values_v10.zel");
  OpenCommand();
  ASSERT_TRUE(fake.messages.empty()) << fake.messages[0].text;
  GroupRec& g = ProbDef.Groups[0];
  ElemRec& e = g.Elements[0];

  // Units 2: C.G.S.
  EXPECT_EQ(CGSUnits, 2);
  EXPECT_EQ(PrevCGSUnits, 1);
  EXPECT_EQ(HToOe, 1.0f);
  EXPECT_NE(CalcReportText(g, kReportField, CGSUnits, false).find("emu/cm^3"), std::string::npos);

  // Circuit type 2: parallel current shares.
  auto shares = [&](int16_t type) {
    GroupRec copy = g;
    copy.CircuitType = type;
    for (auto& el : copy.Elements) el.CurCommon = -1;
    CalcGrpCurrentShares(copy);
    return std::pair{copy.Elements[0].CurShare, copy.Elements[1].CurShare};
  };
  EXPECT_EQ(shares(2), shares(kCircuitParallel));
  EXPECT_NE(shares(2), shares(kCircuitSerial));

  // Plane 4: "Z - X"; a partner outside the design: no coupling.
  XCouplingRec odd = e.XCouplings[1], zx = odd;
  zx.Plane = kPlaneZX;
  CalcXCOverlap(e, odd);
  CalcXCOverlap(e, zx);
  EXPECT_EQ(odd.Overlap, zx.Overlap);
  XCouplingRec outside = e.XCouplings[2];
  CalcXCOverlap(e, outside);
  EXPECT_EQ(outside.Overlap, 0.0f);
  GCouplingRec gmr = e.GCouplings[1];
  CalcGCFactor(e, gmr);
  EXPECT_EQ(gmr.Factor, 0.0f);
  CalcFieldTerms(e);  // the exchange field skips the absent partner

  // Permeability mode 5: "Normal".
  ElemRec normal = e, odd5 = e;
  normal.PermMode = kPermNormal;
  normal.Permeability = odd5.Permeability = 50;
  UpdatePermMag(10.0f, 0.0f, 5.0f, normal);
  UpdatePermMag(10.0f, 0.0f, 5.0f, odd5);
  EXPECT_EQ(odd5.SoftMs, normal.SoftMs);
  EXPECT_EQ(odd5.Mx, normal.Mx);
  EXPECT_NE(odd5.SoftMs, 0.0f);

  // Iteration method 3: the user-defined method, whose time step of 0 ns
  // lets no time pass.
  ASSERT_EQ(ProbDef.IterMethod, 3);
  ASSERT_EQ(ProbDef.TimeStepNs, 0.0f);
  SimTime = 0;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::TimeLimit);
  EXPECT_EQ(SimTime, 0.0f);

  // Kept for the run control and the replay as read.
  EXPECT_EQ(ProbDef.AutoManMode, 7);
  EXPECT_EQ(qv::Run.RunMethod, 6);
  EXPECT_EQ(qv::Run.ParamPlotType, 2);
  EXPECT_EQ(qv::Run.ScanCount, -2);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(DesignCommandsEditors, NewAndOpenGiveUpWhenTheEditorsRefuseToClose) {
  test::ResetProgram();
  FileHooks = {};
  test::FakeHost host;
  ProbDef.Desc = "kept";
  int asked = 0;
  FileHooks.EditorsMayClose = [&] {
    ++asked;
    return false;
  };
  NewCommand();
  OpenCommand();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(host.openRequests.empty());  // no file dialog after a refusal
  EXPECT_EQ(ProbDef.Desc.Trimmed(), "kept");
  FileHooks.EditorsMayClose = [&] { return ++asked > 0; };
  NewCommand();
  EXPECT_EQ(ProbDef.Desc.Trimmed(), "(Untitled)");
  FileHooks = {};
}

}  // namespace
}  // namespace qv
