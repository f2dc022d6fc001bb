// Whole static solves on both energy-search kernels, with the plain table
// build and on 1 and 8 table threads, solve the same directions, bit for
// bit, and save the same file; also when an event handler moves an
// element in the middle of a solve.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/energy_search.h"
#include "engine/parallel_tables.h"
#include "engine/static_solver.h"
#include "engine/table_update.h"
#include "mixed_device.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/file_bytes.h"

namespace qv {
namespace {

const bool registered = (test::AddProgramReset([] {
                           SolverSpeed = SolverSpeedSettings{};
                           TableSpeed = TableSpeedSettings{};
                         }),
                         true);

// Every element's direction, Hemisphere and summed field after each point,
// and the design file saved after the last.
struct Solved {
  std::vector<uint32_t> bits;
  std::string saved;
};

void PutBits(std::vector<uint32_t>& out) {
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) {
      for (float f : {e.Mx, e.My, e.Mz, e.SoftMs, e.HSumX, e.HSumY, e.HSumZ}) {
        out.push_back(std::bit_cast<uint32_t>(f));
      }
      out.push_back(static_cast<uint32_t>(e.Hemisphere));
    }
  }
}

// The table build: plain (no memo, no worker threads, every list tested
// pair by pair at every update) or on 1 or 8 threads.
enum Tables { kPlain = 0, kOneThread = 1, kEightThreads = 8 };

// A short loop, out along one direction and back along another, on the
// device `build` makes: every point solved from the state of the last.
// moveElement: the first pump after the table build (the end of the first
// counted pass) moves the device's last element by 7 nm along x.
Solved SolveLoop(void (*build)(), SearchKernel kernel, Tables tables, bool moveElement) {
  test::ResetProgram();
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  SolverSpeed.kernel = kernel;
  TableSpeed.enabled = tables != kPlain;
  TableSpeed.threads = tables;
  TableSpeed.minParallelFaceEvals = 0;  // 8 threads whatever the work
  TableSpeed.minParallelKernelPairs = 0;
  test::FakeHost host;
  build();
  DynamicCalc = 0;
  ProbDef.CalcMethod = kCalcStatic;
  GeometryChanged = -1;
  RunState = kRunning;
  Solved out;
  const float fields[] = {400, 150, 40, -40, -150, -400, -60, 60, 400};
  for (int p = 0; p < 9; ++p) {
    const double a = (p < 5 ? 20.0 : 110.0) * std::acos(-1.0) / 180, polar = 1.2;
    for (GroupRec& g : ProbDef.Groups) {
      for (ElemRec& e : g.Elements) {
        e.HApplX = static_cast<float>(fields[p] * std::sin(polar) * std::cos(a));
        e.HApplY = static_cast<float>(fields[p] * std::sin(polar) * std::sin(a));
        e.HApplZ = static_cast<float>(fields[p] * std::cos(polar));
      }
    }
    if (p == 0) {
      EXPECT_EQ(UpdateTables(), Outcome::Done);
      if (moveElement) {
        host.AtPump(host.pumps + 1, [] { ProbDef.Groups.back().Elements.back().AbsX += 7.0f; });
      }
    }
    RunStaticCalc();
    PutBits(out.bits);
  }
  RunState = kIdle;
  out.saved = WriteDesignFile(CaptureDesignFileData()).bytes;
  return out;
}

void MixedDevice() {
  test::MixedDevice();
  // Soft Magnets in every permeability mode.
  test::El(0, 1).PermMode = kPermNormal;
  test::El(0, 1).Permeability = 200;
  test::El(2, 0).PermMode = kPermPlusInfinity;
}

// A design fixture as the file command reads it.
void FixtureDesign() {
  const std::string bytes =
      test::ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/design/small_v10.zel");
  DesignFileData data = CaptureDesignFileData();
  const DesignReadResult read = ReadDesignFile(bytes, data);
  ASSERT_TRUE(read.MainPartRead());
  ApplyDesignFileData(data, read.TrailingRead());
  PlaceElements();
  RecalcGroupData();
}

TEST(StaticKernelsTest, BothKernelsAndEveryTableBuildSolveTheSameBits) {
  struct Variant {
    SearchKernel kernel;
    Tables tables;
  };
  const Variant variants[] = {{SearchKernel::Scalar, kOneThread},
                              {SearchKernel::Scalar, kEightThreads},
                              {SearchKernel::Vector, kPlain},
                              {SearchKernel::Vector, kOneThread},
                              {SearchKernel::Vector, kEightThreads}};
  for (void (*build)() : {&MixedDevice, &FixtureDesign}) {
    for (bool move : {false, true}) {
      const Solved reference = SolveLoop(build, SearchKernel::Scalar, kPlain, move);
      ASSERT_FALSE(reference.saved.empty());
      for (const Variant& v : variants) {
        const Solved s = SolveLoop(build, v.kernel, v.tables, move);
        const std::string what = std::string(build == &MixedDevice ? "mixed device" : "fixture") +
                                 (move ? ", moved" : "") + ", kernel " +
                                 std::to_string(static_cast<int>(v.kernel)) + ", tables " +
                                 std::to_string(static_cast<int>(v.tables));
        EXPECT_EQ(s.bits, reference.bits) << what;
        EXPECT_EQ(s.saved, reference.saved) << what;
      }
    }
  }
  test::ResetProgram();
}

}  // namespace
}  // namespace qv
