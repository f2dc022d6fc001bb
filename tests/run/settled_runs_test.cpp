// Every fixture design that runs to its end, run by every run method on its
// stored iteration method and (dynamic designs) on the default one: the
// directions after every accepted time step and every redraw, the status,
// the simulated time and every cell of the result tables must be the same,
// bit for bit, as the outputs stored in tests/fixtures/settled/.  The
// direction stream is stored as its length and a 64-bit FNV-1a hash of its
// bytes (the streams of the long Loops run to megabytes); the tables are
// stored whole, every cell as the hex bits of its value.
//
// The stored outputs were written by the engine before the default method
// learnt to settle damped elements: QV_WRITE_SETTLED=1 in the environment
// writes them afresh from the present engine instead of comparing, with
// the list of the cases that ended within the step cap (cases.txt).  Then
// no default-method Single, Loop or Rotation run ended; the default-method
// Field Pulse runs of the two-element fixtures ended only because their
// pulse ran out while the element flipped across the film plane at every
// step: they are that fault's outputs, not runs that settled, and were
// taken out of the list.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "model/surface_data.h"
#include "results/result_tables.h"
#include "run_fixture.h"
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
    "accepted_values_v10.zel", "marker21_other_v10.zel", "material_comma_v10.zel",
    "older_v10.zel",           "parametric_v10.zel",     "small_v10.zel",
    "small_v11.zel",           "small_v20.zel",          "small_v21.zel",
    "small_v22.zel",           "small_v3.zel",           "small_v4.zel",
    "spin_valve_editors.zel",
};

struct Case {
  std::string fixture;
  Variant variant;
};

class SettledRunsTest : public RunTest {
 protected:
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
    long steps = 0;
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
    const RunEnd end = ApplyButton_Click();
    ended = !capped;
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

TEST_F(SettledRunsTest, EveryRunThatEndsGivesTheStoredOutputs) {
  if (std::getenv("QV_WRITE_SETTLED") != nullptr) {
    std::ofstream list(kStoredDir + "cases.txt", std::ios::binary);
    for (const char* fixture : kFixtures) {
      for (const Variant& v : kVariants) {
        const Case c{fixture, v};
        bool ended = false;
        const std::string got = RunCase(c, ended);
        if (!ended) {
          std::printf("does not end: %s %s\n", fixture, v.name);
          continue;
        }
        std::ofstream(StoredPath(c), std::ios::binary) << got;
        list << fixture << " " << v.name << "\n";
      }
    }
    return;
  }
  const std::vector<Case> cases = StoredCases();
  ASSERT_GT(cases.size(), 20u);
  for (const Case& c : cases) {
    bool ended = false;
    const std::string got = RunCase(c, ended);
    EXPECT_TRUE(ended) << c.fixture << " " << c.variant.name;
    std::ifstream in(StoredPath(c), std::ios::binary);
    ASSERT_TRUE(in) << StoredPath(c);
    std::stringstream stored;
    stored << in.rdbuf();
    EXPECT_EQ(FirstDifference(got, stored.str()), "") << c.fixture << " " << c.variant.name;
  }
}

}  // namespace
}  // namespace qv::test
