// run_design: loads a design file, applies the run settings stored in it,
// performs the run headless and prints how the file was read (whole, an
// older file ending at a section boundary, or ended early at line N), the
// wall times of the table builds and the solves and the longest gap
// between two event pumps.  It exits with 0 after a completed run, 1 when
// the file is refused or an output cannot be written, and 3 when the run
// did not complete (the program stopped it: "Run terminated...", a halted
// run's reason; or it did not begin), after writing the outputs asked for.
//
//   run_design DESIGN.zel [--report FILE] [--tables FILE] [--threads N] [--plain]
//              [--solver-kernel K] [--directions FILE] [--save FILE]
//
// --report FILE  writes each group's results report (field table for
//                static designs, time table for dynamic ones); with more
//                than one group the group number is put before the
//                extension (FILE.g1.dat, ...).
// --threads N    worker threads of the table builds (default: all cores).
// --plain        the plain single-threaded table build (no memo).
// --solver-kernel K  energy searches of the static solver on the scalar
//                (0) or the vector (1, the default) kernel.
// --directions FILE  writes, after every solved point and motion step, one
//                line with the bits (hex) of every element's Mx, My, Mz
//                and its Hemisphere: two runs solved the same directions
//                when their files are byte-identical.
// --save FILE    saves the design after the run, as File Save writes it.
//
// The longest gap between two pumps is printed for the whole run and for
// the part after the first point (the solves of the sequence, without the
// first table build).
//
//   run_design --make-reference FILE [--groups 2] [--loop N] [--loop-field F]
//              [--sweep-length S]
//   run_design --make-spin-valve FILE [--time-plots] [--result-plots] [--motion-steps N]
//   run_design --make-pinned-loop FILE [--loop N]
//
// writes the reference device of the speed benchmarks as a design file:
// 64 Magnetic Permalloy elements of 1000 x 500 x 20 nm, an 8 x 8 array with
// 200 nm gaps in one plane, in one group "Group 1" (or rows 4-7 in a second
// group "Group 2"), static method, Single settings 10 kA/m along x (opened,
// it runs a Single point at that field, as the settings dialog's OK sets
// it); --loop N makes it a Loop of
// N points from +10 to -10 kA/m along x instead (+F to -F with
// --loop-field F, kA/m), each group's M vs H plot wanted; --sweep-length S
// makes it a parametric design of S scans sweeping the first element's
// length from 1000 to 1500 nm, with the group's M vs H surface wanted.
//
// --make-pinned-loop writes one pinned Permalloy element of 200 x 100 x 10 nm
// (a Fixed Magnet along +x, pinning field 300 Oe along +x) as a dynamic
// design with the default iteration settings and a Loop of N points (2000
// by default) from +10 to -10 kA/m along x, its M vs H plot wanted: a fast
// run (two time steps a point) whose time in a window goes to the redraws.
//
// The host only counts pumps and measures the time between them; it shows
// no window and answers every question with its default button.
//
// The run (RunDesignFile, app/design_run.h): the design is opened as the
// File menu's Open opens it, and the stored calculation method and run
// method are run through the run control's Apply, exactly as the device
// window runs them right after that opening (Single, Loop, Rotation, Field
// Pulse, with the motion legs and the current ramps): with the run
// settings the file carries, the stored run method's values made the
// working ones as the settings dialog's OK makes them, as the window shows
// them.
//
// --tables FILE  writes every column of the field, distance and time tables
//                of every group as the recorders hold them (one row per
//                point, tab-separated, a header line naming the columns).
//
// A design with a parametric scan runs every scan through the parametric
// driver, as Apply runs it in the device window; the time per scan is
// printed.
// --surfaces FILE  writes each surface of the run as the surface window's
//                Save writes it, one file per group and plot kind: the
//                kind's number before the extension (FILE.3.dat), with more
//                than one group the group number before that (FILE.g1.3.dat).
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/design_commands.h"
#include "app/design_run.h"
#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/energy_search.h"
#include "engine/parallel_tables.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "engine/static_solver.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "made_designs.h"
#include "reference_device.h"
#include "results/group_report.h"
#include "results/observables.h"
#include "results/plot_files.h"
#include "results/plot_kinds.h"
#include "results/result_tables.h"
#include "run/device_motion.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class CountingHost final : public Host {
 public:
  long pumps = 0;
  // The longest stretch without a pump: its length, where it began (ms
  // after the start of the run) and the status texts at its two ends.
  double maxGapMs = 0;
  double maxGapAtMs = 0;
  std::string maxGapFrom, maxGapTo;
  void Start() {
    start_ = last_ = Clock::now();
    statusAtLast_ = status_;
  }
  // The longest stretch from Mark() on.
  double maxGapSinceMarkMs = 0;
  void Mark() {
    marked_ = true;
    maxGapSinceMarkMs = 0;
    markedLast_ = Clock::now();
  }
  // The stretch from the last pump to the end of the run counts too.
  void End() { Note(); }
  void DoEvents() override {
    ++pumps;
    Note();
  }
  void WaitEvents() override { DoEvents(); }
  void Beep() override {}
  void ShowStatus(std::string_view text) override { status_ = text; }
  std::string Status() const override { return status_; }
  MsgResult MsgBox(std::string_view text, std::string_view, MsgIcon, MsgButtons buttons,
                   int defaultButton) override {
    std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
    if (buttons == MsgButtons::YesNo) return defaultButton == 2 ? MsgResult::No : MsgResult::Yes;
    return MsgResult::Ok;
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view d) override {
    return std::string(d);
  }
  std::optional<std::string> OpenFileName(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileName(const FileRequest&) override { return std::nullopt; }

 private:
  void Note() {
    const Clock::time_point now = Clock::now();
    if (marked_) {
      maxGapSinceMarkMs = std::max(maxGapSinceMarkMs, Ms(now - markedLast_));
      markedLast_ = now;
    }
    if (Ms(now - last_) > maxGapMs) {
      maxGapMs = Ms(now - last_);
      maxGapAtMs = Ms(last_ - start_);
      maxGapFrom = statusAtLast_;
      maxGapTo = status_;
    }
    last_ = now;
    statusAtLast_ = status_;
  }
  Clock::time_point start_ = Clock::now(), last_ = Clock::now(), markedLast_;
  bool marked_ = false;
  std::string status_, statusAtLast_;
};

const char* MethodName(int16_t m) {
  switch (m) {
    case kRunSingle:
      return "Single";
    case kRunLoop:
      return "Loop";
    case kRunRotation:
      return "Rotation";
    case kRunFieldPulse:
      return "Field Pulse";
    default:
      return "not chosen";
  }
}

using bench::MakePinnedLoop;
using bench::MakeReference;
using bench::MakeSpinValve;
using bench::SaveDesign;
using bench::WriteBytes;

std::string ReportName(const std::string& base, int g, int groups) {
  if (groups <= 1) return base;
  const std::size_t dot = base.find_last_of('.');
  const std::string tag = ".g" + std::to_string(g);
  if (dot == std::string::npos || base.find('/', dot) != std::string::npos) return base + tag;
  return base.substr(0, dot) + tag + base.substr(dot);
}

// Every column of the field, distance and time tables of every group as
// the recorders hold them: one block per table and group, a header line
// naming the columns, then one tab-separated row per point.
bool WriteTables(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  struct Kind {
    const char* name;
    const char* columns;
    ResultTable GroupRec::*table;
    int32_t GroupRec::*count;
  };
  const Kind kinds[] = {
      {"field", "GMR\tH_Oe\tM_along_H\tH_azimuth_deg\tH_polar_deg\tAMR\tH_shown",
       &GroupRec::FieldTable, &GroupRec::NumFieldPts},
      {"distance", "distance_nm\tGMR\tAMR\tMx\tMy\tMz\tHx_Oe\tHy_Oe\tHz_Oe", &GroupRec::PosTable,
       &GroupRec::NumPosPts},
      {"time", "time_0.01ns\tM_along_H\tMx\tMy\tMz\tunused", &GroupRec::TimeTable,
       &GroupRec::NumTimePts},
  };
  const int groups = std::min<int>(ProbDef.NumGroups, static_cast<int>(ProbDef.Groups.size()));
  for (int g = 0; g < groups; ++g) {
    const GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    for (const Kind& k : kinds) {
      const ResultTable& t = gr.*(k.table);
      const int32_t rows = std::min<int32_t>(gr.*(k.count), t.LastRow());
      out << "# group " << g + 1 << " " << k.name << " table, " << std::max(rows, 0) << " points\n";
      out << "point\t" << k.columns << "\n";
      for (int32_t r = 1; r <= rows; ++r) {
        out << r;
        for (int32_t c = 1; c <= t.Cols(); ++c) out << '\t' << FormatGeneral(t(c, r));
        out << '\n';
      }
    }
  }
  out.close();
  return static_cast<bool>(out);
}

// One line: the bits of every element's Mx, My, Mz and its Hemisphere.
std::string DirectionBits() {
  std::string line;
  char item[48];
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) {
      std::snprintf(item, sizeof item, "%08x %08x %08x %d ", std::bit_cast<uint32_t>(e.Mx),
                    std::bit_cast<uint32_t>(e.My), std::bit_cast<uint32_t>(e.Mz),
                    static_cast<int>(e.Hemisphere));
      line += item;
    }
  }
  line += '\n';
  return line;
}

int Usage() {
  std::fprintf(stderr,
               "usage: run_design DESIGN.zel [--report FILE] [--tables FILE] [--threads N]\n"
               "                  [--plain] [--solver-kernel K] [--directions FILE] [--save FILE]\n");
  return 2;
}

int Main(int argc, char** argv) {
  std::string design, report, tables;
  bool plain = false;
  int threads = 0;
  std::string reference, pinnedLoop, spinValve;
  bool timePlots = false, resultPlots = false;
  int motionSteps = 0;
  int referenceGroups = 1;
  int loopPoints = 0;
  int loopField = 10;  // kA/m
  int sweeps = 0;
  std::string surfaces, directions, save;
  int solverKernel = 1;
  // Options with a file name or a number after them.
  const std::pair<const char*, std::string*> texts[] = {
      {"--make-reference", &reference}, {"--make-pinned-loop", &pinnedLoop},
      {"--make-spin-valve", &spinValve},
      {"--surfaces", &surfaces},        {"--tables", &tables},
      {"--report", &report},           {"--directions", &directions}, {"--save", &save}};
  const std::pair<const char*, int*> numbers[] = {{"--groups", &referenceGroups},
                                                  {"--loop", &loopPoints},
                                                  {"--loop-field", &loopField},
                                                  {"--sweep-length", &sweeps},
                                                  {"--motion-steps", &motionSteps},
                                                  {"--threads", &threads},
                                                  {"--solver-kernel", &solverKernel}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    bool taken = false;
    for (const auto& [flag, value] : texts) {
      if (a == flag && i + 1 < argc) *value = argv[++i], taken = true;
    }
    for (const auto& [flag, value] : numbers) {
      if (a == flag && i + 1 < argc) *value = std::atoi(argv[++i]), taken = true;
    }
    if (taken) continue;
    if (a == "--plain") {
      plain = true;
    } else if (a == "--time-plots") {
      timePlots = true;
    } else if (a == "--result-plots") {
      resultPlots = true;
    } else if (design.empty() && !a.starts_with("--")) {
      design = a;
    } else {
      return Usage();
    }
  }
  referenceGroups = referenceGroups == 2 ? 2 : 1;
  if (!reference.empty()) {
    return MakeReference(reference, referenceGroups, loopPoints, loopField, sweeps);
  }
  if (!spinValve.empty()) return MakeSpinValve(spinValve, timePlots, motionSteps, resultPlots);
  if (!pinnedLoop.empty()) return MakePinnedLoop(pinnedLoop, loopPoints > 0 ? loopPoints : 2000);
  if (design.empty()) {
    return Usage();
  }

  CountingHost counting;
  SetHost(&counting);
  TableSpeed.enabled = !plain;
  TableSpeed.threads = threads;
  SolverSpeed.kernel = solverKernel == 0 ? SearchKernel::Scalar : SearchKernel::Vector;

  // Every redraw of the device ends a point (or a motion step): the first
  // one after the run's table build is the start of the per-point timing.
  std::vector<Clock::time_point> redraws;
  std::string directionBits;
  RunUi.DrawDevice = [&] {
    redraws.push_back(Clock::now());
    if (redraws.size() == 2) counting.Mark();  // the first point is solved
    if (!directions.empty()) directionBits += DirectionBits();
  };
  long solved = 0;
  RunUi.DrawAzimNew = [&] { ++solved; };
  long accepted = 0;
  Clock::time_point t0;

  // Open, as the File menu does it, then Apply, exactly as the device
  // window runs the design right after it was opened.
  const DesignRunResult result = RunDesignFile(design, [&] {
    // Every accepted time step of a dynamic solve moves the device motion on.
    SolverCalls.StepGroupsDyn = [&](float t) {
      ++accepted;
      StepGroupsDyn(t);
    };
    std::printf("design            %s\n", design.c_str());
    std::printf("groups            %d\n", static_cast<int>(ProbDef.NumGroups));
    std::printf("method            %s, %s\n", DynamicCalc != 0 ? "dynamic" : "static",
                MethodName(Run.RunMethod));
    std::printf("table threads     %d\n", plain ? 1 : TableThreads());
    const char* isaNames[] = {"scalar", "AVX2", "AVX-512"};
    std::printf("solver kernel     %s (%s)\n",
                SolverSpeed.kernel == SearchKernel::Scalar ? "scalar" : "vector",
                isaNames[static_cast<int>(IsaOf(SolverSpeed.kernel))]);
    redraws.clear();
    solved = 0;
    counting.Start();
    t0 = Clock::now();
  });
  const DesignReadResult& opened = result.opened.read;
  if (opened.outcome == DesignReadOutcome::kWrongFormat) {
    std::fprintf(stderr, "Wrong input file format!\n");
    return 1;
  }
  if (!result.ran) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  // How the file was read: whole, as an older file ending at a section
  // boundary, or ended early inside a part of its trailing sections.
  if (opened.outcome == DesignReadOutcome::kRead) {
    std::printf("read              whole\n");
  } else if (!opened.notice.empty()) {
    std::printf("read              ended early at line %zu\n  %s\n", opened.stopLine,
                opened.notice.c_str());
  } else {
    std::printf("read              older, ends at line %zu (%s)\n", opened.stopLine,
                opened.outcome == DesignReadOutcome::kOlderLayout ? "after its main part"
                                                                  : "at a section boundary");
  }
  const RunEnd end = result.end;
  const Clock::time_point t1 = Clock::now();
  counting.End();
  const char* endText = end == RunEnd::Completed  ? "completed"
                        : end == RunEnd::Stopped  ? "stopped"
                        : end == RunEnd::Refused  ? "refused"
                        : end == RunEnd::Declined ? "declined"
                                                  : "other";
  std::printf("run               %10.3f ms (%s, status \"%s\")\n", Ms(t1 - t0), endText,
              counting.Status().c_str());
  // redraws[0] is the reset at the start (before the table build).
  if (redraws.size() >= 3) {
    const double perPoint =
        Ms(redraws.back() - redraws[1]) / static_cast<double>(redraws.size() - 2);
    std::printf("first point       %10.3f ms (includes the first table build)\n",
                Ms(redraws[1] - t0));
    std::printf("per point after   %10.3f ms (%zu points and motion steps)\n", perPoint,
                redraws.size() - 2);
  }
  if (Run.ParamScanOn != 0 && Run.ScanCount > 0) {
    std::printf("scans             %d (%s)\n", static_cast<int>(Run.ScanCount),
                Run.ParamName.c_str());
    std::printf("per scan          %10.3f ms\n", Ms(t1 - t0) / Run.ScanCount);
  }
  std::printf("field-view shows  %ld\n", solved);
  std::printf("simulated time    %g ns\n", static_cast<double>(SimTime));
  if (const std::string full = TableFullStatement(); !full.empty()) std::printf("tables            %s\n", full.c_str());
  if (accepted > 0) {
    std::printf("accepted steps    %ld (%.0f per second)\n", accepted,
                static_cast<double>(accepted) / (Ms(t1 - t0) / 1000.0));
  }
  if (DynamicCounts.errorRejections > 0) {
    std::printf("rejected attempts %ld by the error estimate of the embedded pair\n",
                DynamicCounts.errorRejections);
  }
  std::printf("pumps             %ld\n", counting.pumps);
  std::printf("longest pump gap  %10.3f ms (from %.3f ms into the run, status \"%s\" to \"%s\")\n",
              counting.maxGapMs, counting.maxGapAtMs, counting.maxGapFrom.c_str(),
              counting.maxGapTo.c_str());
  std::printf("  after point 1   %10.3f ms\n", counting.maxGapSinceMarkMs);
  std::printf("face evaluations  %lld (parallel passes %ld)\n", SpeedCounts.faceEvaluations,
              SpeedCounts.parallelRuns);

  if (!directions.empty() && !WriteBytes(directions, directionBits)) {
    std::fprintf(stderr, "Error saving data: %s\n", directions.c_str());
    return 1;
  }
  if (!save.empty()) {
    if (!SaveDesign(save)) return 1;
    std::printf("saved             %s\n", save.c_str());
  }

  if (!tables.empty() && !WriteTables(tables)) {
    std::fprintf(stderr, "Error saving data: %s\n", tables.c_str());
    return 1;
  }

  if (!surfaces.empty()) {
    const int groups = ProbDef.NumGroups;
    for (int g = 0; g < groups && g < static_cast<int>(ProbDef.Groups.size()); ++g) {
      const GroupRec& group = ProbDef.Groups[static_cast<std::size_t>(g)];
      for (int k = 0; k < kNumPlots; ++k) {
        const SurfaceWindowData* w =
            FindSurfaceWindow(group.Plots[static_cast<std::size_t>(k)].SurfWin);
        if (w == nullptr) continue;
        const std::string base = ReportName(surfaces, g, groups);
        const std::size_t dot = base.find_last_of('.');
        std::string tag = std::to_string(k);
        tag.insert(tag.begin(), '.');
        const std::string name =
            dot == std::string::npos || base.find('/', dot) != std::string::npos
                ? base + tag
                : base.substr(0, dot) + tag + base.substr(dot);
        const std::string text = SurfaceDataText(*w, Run.ParamStart, Run.ParamValue);
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
          std::fprintf(stderr, "Error saving data: %s\n", name.c_str());
          return 1;
        }
        std::printf("surface           %s (%d scans)\n", name.c_str(),
                    static_cast<int>(w->Surface.NumScans()));
      }
    }
  }

  if (!report.empty()) {
    const int groups = ProbDef.NumGroups;
    const int16_t type = DynamicCalc != 0 ? kReportTime : kReportField;
    for (int g = 0; g < groups && g < static_cast<int>(ProbDef.Groups.size()); ++g) {
      const std::string name = ReportName(report, g, groups);
      const std::string text = CalcReportText(ProbDef.Groups[static_cast<std::size_t>(g)], type,
                                              CGSUnits, DynamicCalc != 0);
      // Through a temporary file in the same folder, renamed over the
      // target only once it is complete.
      const std::string temp = name + ".tmp";
      bool ok = false;
      {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        ok = static_cast<bool>(out);
      }
      std::error_code ec;
      if (ok) std::filesystem::rename(temp, name, ec);
      if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        std::fprintf(stderr, "Error saving data: %s\n", name.c_str());
        return 1;
      }
      std::printf("report            %s\n", name.c_str());
    }
  }
  SetHost(nullptr);
  // A run the program stopped ("Run terminated...", or a halted run's
  // reason) or that did not begin is no completed run: scripts tell it by
  // the exit code.
  if (end != RunEnd::Completed) {
    std::fprintf(stderr, "run not completed: %s (status \"%s\")\n", endText,
                 counting.Status().c_str());
    return 3;
  }
  return 0;
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) { return qv::Main(argc, argv); }
