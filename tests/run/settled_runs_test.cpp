// Every fixture design, run by every run method on its stored iteration
// method and on the default one.
//
// User-defined method: the directions after every accepted time step and
// every redraw, the status, the simulated time and every cell of the result
// tables must be the same, bit for bit, as the outputs stored in
// tests/fixtures/settled/.  The direction stream is stored as its length and
// a 64-bit FNV-1a hash of its bytes (the streams of the long Loops run to
// megabytes); the tables are stored whole, every cell as the hex bits of its
// value.  QV_WRITE_SETTLED=1 in the environment writes them afresh from the
// present engine instead of comparing, with the list of the cases
// (cases.txt).
//
// Default method: every run ends by itself within the step cap, "Ready",
// and (but for a Field Pulse, which ends with its pulse) the device it
// leaves is at rest: an independent fine integration from that state
// (support/llg_reference.h) moves no Magnetic element farther than the
// tolerance plus 0.01 rad.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "model/surface_data.h"
#include "results/result_tables.h"
#include "run_fixture.h"
#include "support/llg_reference.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

// Accepted time steps after which a run counts as one that never ends.
constexpr long kStepCap = 200000;

struct Fnv {
  uint64_t h = 14695981039346656037ull;
  long lines = 0;
  void Add(const std::string& s) {
    for (const unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    ++lines;
  }
};

std::string Hex(float v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08x", std::bit_cast<uint32_t>(v));
  return b;
}

std::string HexD(double v) {
  char b[24];
  std::snprintf(b, sizeof b, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return b;
}

std::string DirectionLine() {
  std::string line;
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) {
      line += Hex(e.Mx) + " " + Hex(e.My) + " " + Hex(e.Mz) + " " +
              std::to_string(static_cast<int>(e.Hemisphere)) + " ";
    }
  }
  return line + "\n";
}

std::string Tables() {
  std::ostringstream out;
  struct Kind {
    const char* name;
    ResultTable GroupRec::*table;
    int32_t GroupRec::*count;
  };
  const Kind kinds[] = {{"field", &GroupRec::FieldTable, &GroupRec::NumFieldPts},
                        {"distance", &GroupRec::PosTable, &GroupRec::NumPosPts},
                        {"time", &GroupRec::TimeTable, &GroupRec::NumTimePts}};
  for (std::size_t g = 0; g < ProbDef.Groups.size(); ++g) {
    const GroupRec& gr = ProbDef.Groups[g];
    for (const Kind& k : kinds) {
      const ResultTable& t = gr.*(k.table);
      const int32_t rows = std::min<int32_t>(gr.*(k.count), t.LastRow());
      out << "group " << g + 1 << " " << k.name << " " << std::max(rows, 0) << "\n";
      for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t c = 1; c <= t.Cols(); ++c) out << (c > 1 ? " " : "") << HexD(t(c, r));
        out << "\n";
      }
    }
  }
  return out.str();
}

struct Variant {
  const char* name;
  int16_t runMethod;  // -1: as stored
  int16_t iterMethod;  // -1: as stored
};

constexpr Variant kVariants[] = {
    {"stored", -1, -1},          {"single", 0, -1},          {"loop", 1, -1},
    {"rotation", 2, -1},         {"pulse", 3, -1},           {"default-single", 0, 0},
    {"default-loop", 1, 0},      {"default-rotation", 2, 0}, {"default-pulse", 3, 0},
};

constexpr const char* kFixtures[] = {
    "accepted_values_v10.zel", "material_comma_v10.zel", "older_v10.zel",
    "parametric_v10.zel",      "small_v10.zel",          "small_v11.zel",
    "small_v20.zel",           "small_v21.zel",          "small_v22.zel",
    "small_v3.zel",            "small_v4.zel",           "spin_valve_editors.zel",
};

struct Case {
  std::string fixture;
  Variant variant;
};

class SettledRunsTest : public RunTest {
 protected:
  // The last case ran on the default method; what is wrong with the rest it
  // left ("" when it is at rest).
  bool defaultMethod = false;
  long steps = 0;
  std::string restFault;

  // "" when a fine integration from the design's present state moves every
  // Magnetic element by at most the tolerance plus 0.01 rad.
  static std::string RestFault() {
    std::vector<test::RefDir> now;
    for (const GroupRec& g : ProbDef.Groups) {
      for (const ElemRec& e : g.Elements) {
        if (e.MagnetType == kMagnetic && (e.Damping != 0 || e.GyroRatio != 0)) {
          now.push_back({e.Mx, e.My, e.Mz});
        }
      }
    }
    test::LlgReference reference;
    if (!reference.Settle()) return "the fine integration found no rest";
    const double bound = std::fabs(ProbDef.DynConvTol) * std::numbers::pi / 180 + 0.01;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const double moved = test::LlgReference::Angle(now[i], reference.Directions()[i]);
      if (moved > bound) {
        return "element " + std::to_string(i) + " is " + std::to_string(moved) +
               " rad from rest";
      }
    }
    return "";
  }

  void TearDown() override {
    CloseAllSurfaceWindows();
    RunTest::TearDown();
  }

  // Runs the case; the outputs as stored.  ended is false when the cap
  // stopped it.
  std::string RunCase(const Case& c, bool& ended) {
    Clean();
    InstallRunControl();
    host.messages.clear();
    EXPECT_TRUE(OpenDesignText(FixtureDesignText(c.fixture))) << c.fixture;
    if (c.variant.runMethod >= 0) qv::Run.RunMethod = c.variant.runMethod;
    if (c.variant.iterMethod >= 0) ProbDef.IterMethod = c.variant.iterMethod;
    AcceptRunSettings();
    Fnv directions;
    steps = 0;
    bool capped = false;
    RunUi.DrawDevice = [&] { directions.Add("redraw " + DirectionLine()); };
    const auto draw = SolverCalls.DrawDevice;
    SolverCalls.DrawDevice = [&] {
      directions.Add(Hex(SimTime) + " " + DirectionLine());
      if (++steps > kStepCap && !capped) {
        capped = true;
        RunState = kStopRequested;
      }
      if (draw) draw();
    };
    const long acceptedBefore = DynamicCounts.acceptedSteps;
    const RunEnd end = ApplyButton_Click();
    ended = !capped;
    defaultMethod = ProbDef.IterMethod == 0 && DynamicCalc != 0;
    restFault.clear();
    // A run that solved something and, but for a Field Pulse (which ends
    // with its pulse) and a parametric run (whose last scan's state is left
    // with the design's own parameter put back), ends at rest.
    if (defaultMethod && DynamicCounts.acceptedSteps > acceptedBefore &&
        qv::Run.RunMethod != kRunFieldPulse && qv::Run.ParamScanOn == 0) {
      restFault = RestFault();
    }
    std::ostringstream out;
    out << "end " << static_cast<int>(end) << "\nstatus " << host.Status() << "\nsimtime "
        << Hex(SimTime) << "\nsteps " << steps << "\n";
    for (const RecordedMessage& m : host.messages) out << "message " << m.text << "\n";
    char hash[40];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(directions.h));
    out << "directions " << directions.lines << " " << hash << "\n" << Tables();
    return out.str();
  }
};

// "" when the texts are equal, else the first line that differs in both.
std::string FirstDifference(const std::string& got, const std::string& stored) {
  if (got == stored) return "";
  std::istringstream a(got), b(stored);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha || !hb || la != lb) {
      return "line " + std::to_string(line) + ": got \"" + (ha ? la : "(end)") +
             "\", stored \"" + (hb ? lb : "(end)") + "\"";
    }
  }
}

const std::string kStoredDir = std::string(QV_FIXTURES_DIR) + "/settled/";

std::string StoredPath(const Case& c) {
  return kStoredDir + c.fixture + "." + c.variant.name + ".txt";
}

// The list of the runs that end (cases.txt: one "fixture variant" a line).
std::vector<Case> StoredCases() {
  std::vector<Case> cases;
  std::ifstream in(kStoredDir + "cases.txt");
  std::string fixture, variant;
  while (in >> fixture >> variant) {
    for (const Variant& v : kVariants) {
      if (variant == v.name) cases.push_back({fixture, v});
    }
  }
  return cases;
}

TEST_F(SettledRunsTest, EveryRunEndsAsStoredOrAtRest) {
  const bool write = std::getenv("QV_WRITE_SETTLED") != nullptr;
  std::ofstream list;
  if (write) list.open(kStoredDir + "cases.txt", std::ios::binary);
  int stored = 0;
  for (const char* fixture : kFixtures) {
    for (const Variant& v : kVariants) {
      const Case c{fixture, v};
      const std::string what = std::string(fixture) + " " + v.name;
      bool ended = false;
      const std::string got = RunCase(c, ended);
      if (defaultMethod) {
        EXPECT_TRUE(ended) << what;
        EXPECT_EQ(host.Status(), "Ready") << what;
        EXPECT_EQ(restFault, "") << what;
        continue;
      }
      if (write) {
        EXPECT_TRUE(ended) << what;
        std::ofstream(StoredPath(c), std::ios::binary) << got;
        list << fixture << " " << v.name << "\n";
        continue;
      }
      std::ifstream in(StoredPath(c), std::ios::binary);
      ASSERT_TRUE(in) << StoredPath(c);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_TRUE(ended) << what;
      EXPECT_EQ(FirstDifference(got, text.str()), "") << what;
      ++stored;
    }
  }
  if (!write) {
    EXPECT_EQ(stored, static_cast<int>(StoredCases().size()));
  }
}

}  // namespace
}  // namespace qv::test
