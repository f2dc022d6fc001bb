// The design file and the value limits: a value past its limit refuses the
// whole design with a reason that names it and its line; values at the
// limits write and read back; a value that is not a number is written as 0
// and named in the write's notes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "model/design_file.h"
#include "model/design_file_rich.h"
#include "model/value_limits.h"
#include "support/clean_program.h"

namespace qv {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(bytes);
  while (std::getline(in, line)) lines.push_back(line.substr(0, line.size() - 1));  // no CR
  return lines;
}

DesignReadResult Read(std::string_view bytes, DesignFileData& d) {
  d = CaptureDesignFileData();
  return ReadDesignFile(bytes, d);
}

// The line number a reader's error names ("... (line 57)").
size_t LineOf(const std::string& error) {
  const size_t at = error.rfind("(line ");
  return at == std::string::npos ? 0 : std::stoul(error.substr(at + 6));
}

class DesignFileLimits : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProgram(); }
  void TearDown() override { CloseAllSurfaceWindows(); }
};

// The reader refused the main part of `bytes` with a reason starting
// `reason`, naming the line that reads `line` as written.
void ExpectRefusedAt(const DesignReadResult& r, const std::string& bytes, const char* what,
                     const char* reason, const char* line) {
  EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << what;
  EXPECT_EQ(r.error.rfind(reason, 0), 0u) << what << ": " << r.error;
  const std::vector<std::string> lines = Lines(bytes);
  const size_t named = LineOf(r.error);
  ASSERT_TRUE(named >= 1 && named <= lines.size()) << what << ": " << r.error;
  EXPECT_EQ(lines[named - 1], line) << what << ": " << r.error;
}

TEST_F(DesignFileLimits, AValuePastItsLimitRefusesTheDesignNamingItsLine) {
  using D = DesignFileData;
  ElemRec& (*elem)(D&) = [](D& d) -> ElemRec& { return d.Design.Groups[1].Elements[0]; };
  struct Case {
    const char* what;
    std::function<void(D&)> spoil;
    const char* reason;  // the error's start
    const char* line;    // the line named, as written
  } cases[] = {
      {"element size", [&](D& d) { elem(d).Width = 3e38f; },
       "Element width out of range: 3E+38 (at most 1E+09 nm)", " 3E+38 "},
      // Past the reading's margin of one part in a million.
      {"element size just past the limit", [&](D& d) { elem(d).Thickness = 1.000002e9f; },
       "Element thickness out of range: 1.000002E+09 (at most 1E+09 nm)", " 1.000002E+09 "},
      {"magnetization", [&](D& d) { elem(d).Ms = 3e38f; },
       "Magnetization out of range: 3E+38 (at most 1E+07 kA/m)", " 3E+38 "},
      {"anisotropy field", [&](D& d) { elem(d).AnisField = 1e10f; },
       "Anisotropy field out of range: 1E+10 (at most 1E+09 Oe)", " 1E+10 "},
      {"damping", [&](D& d) { elem(d).Damping = 3e38f; }, "Damping constant out of range",
       " 3E+38 "},
      {"gyromagnetic ratio", [&](D& d) { elem(d).GyroRatio = 3e38f; },
       "Gyromagnetic ratio out of range", " 3E+38 "},
      {"exchange field", [](D& d) { d.Design.Groups[0].Elements[0].XCouplings[1].Field = 2e9f; },
       "Exchange coupling field out of range", " 2E+09 "},
      {"common current", [](D& d) { d.Design.Groups[0].CommonCurrent = 1e30f; },
       "Common current out of range: 1E+30 (at most 1E+09 mA)", " 1E+30 "},
      {"leg magnitude", [](D& d) { d.Design.Groups[0].Legs[1].Magnitude = 3e38f; },
       "Motion magnitude out of range", " 3E+38 "},
      {"shield distance", [](D& d) { d.BottomShieldDist = 1e300; },
       "Bottom shield distance out of range: 1E+300 (at most 1E+09 nm)", " 1E+300 "},
      // The trailing sections refuse the design as well, rather than ending
      // the reading quietly with the value taken.
      {"time step", [](D& d) { d.Design.TimeStepNs = 1e30f; },
       "Time step out of range: 1E+30 (at most 1E+09 ns)", " 1E+30 "},
      {"ramp", [](D& d) { d.Design.Groups[1].Legs[2].RampEnd = -1e30f; },
       "Current ramp end value out of range", "-1E+30 "},
      {"permeability", [&](D& d) { elem(d).Permeability = 1e30f; },
       "Relative permeability out of range", " 1E+30 "},
      // Fields held in display units: bounded in oersted, so 1e9 Oe is
      // 7.957E+07 kA/m in S.I.; the 64-bit settings beyond the float range
      // too.
      {"loop field in S.I.", [](D& d) { d.CGSUnits = 0, d.Run.LoopHMax = 1e30; },
       "Maximum field out of range: 1E+30 (at most 7.957E+07 kA/m)", " 1E+30 "},
      {"loop field past the float range", [](D& d) { d.CGSUnits = 1, d.Run.LoopHMin = -1e300; },
       "Minimum field out of range: -1E+300 (at most 1E+09 Oe)", "-1E+300 "},
      {"field in S.I. that C.G.S. takes", [](D& d) { d.CGSUnits = 0, d.Run.SingleHSet = 1e9; },
       "Field out of range", " 1E+09 "},
      // A pulse amplitude keeps its number through a unit switch: it is
      // bounded as if it were kA/m.
      {"pulse amplitude", [](D& d) { d.CGSUnits = 1, d.Run.PulseAmplitude = 1e9f; },
       "Pulse amplitude out of range", " 1E+09 "},
      {"rotation points", [](D& d) { d.Run.RotPointsSet = 1e6; },
       "Number of rotation points out of range", " 1000000 "},
      {"scan value", [](D& d) { d.Run.ParamEnd = 3e38f; }, "Parameter end value out of range",
       " 3E+38 "},
  };
  for (const auto& c : cases) {
    D d = test::RichDesign();
    c.spoil(d);
    const std::string bytes = WriteDesignFile(d).bytes;
    D back;
    const DesignReadResult r = Read(bytes, back);
    ExpectRefusedAt(r, bytes, c.what, c.reason, c.line);
  }
}

// A scan's start and end are judged by the field the scan writes them
// into, in that field's unit: past it the design is refused with the
// reason and the line of the value.  The present value and the step, which
// a run computes from taken ends, are taken whatever they are, and so is a
// maximum time, which only ends a loop.
TEST_F(DesignFileLimits, AScansEndsAreJudgedByTheFieldItSweeps) {
  struct Case {
    const char* what;
    int16_t plotType, index, method, cgs;
    float start, end, step, value;
    const char* reason;  // the error's start; nullptr: the design reads
    const char* line;    // the line named, as written
  } cases[] = {
      {"Loop maximum field, C.G.S.", 1, 0, kRunLoop, 1, 0, 1e12f, 5e11f, 1e12f,
       "Parameter end value out of range: 1E+12 (Maximum field: at most 1E+09 Oe)", " 1E+12 "},
      {"Loop minimum field, S.I.", 1, 1, kRunLoop, 0, -1e8f, 0, 1e8f, 0,
       "Parameter start value out of range: -1E+08 (Minimum field: at most 7.957E+07 kA/m)",
       "-1E+08 "},
      {"pulse amplitude", 1, 0, kRunFieldPulse, 0, 0, 1e11f, 1e11f, 0,
       "Parameter end value out of range: 1E+11 (Pulse amplitude: at most 7.957E+07 kA/m)",
       " 1E+11 "},
      {"element length", 0, 7, kRunLoop, 1, 1000, 5e9f, 5e9f, 2.5e9f,
       "Parameter end value out of range: 5E+09 (Element length: at most 1E+09 nm)", " 5E+09 "},
      {"pinning field in kA/m", 0, 13, kRunSingle, 0, 1e8f, 0, -1e8f, 1e8f,
       "Parameter start value out of range: 1E+08 (Pinning field: at most 7.957E+07 kA/m)",
       " 1E+08 "},
      {"damping in GHz/(kA/m)", 0, 17, kRunLoop, 0, 0, 2e4f, 2e4f, 0,
       "Parameter end value out of range: 20000 (Damping constant: at most 12560 GHz/(kA/m))",
       " 20000 "},
      // A size cannot be negative.
      {"negative element length", 0, 7, kRunLoop, 1, -1000, 1000, 2000, 0,
       "Parameter start value out of range: -1000 (Element length: at least 0 and at most 1E+09 nm)",
       "-1000 "},
      // Ends at the limits of their fields, steps and values past them.
      {"resistivity from 1e12 to 0", 0, 3, kRunLoop, 1, 1e12f, 0, -2e12f, 1e12f, nullptr, nullptr},
      {"length at its limit, step past it", 0, 7, kRunLoop, 1, 0, 1e9f, 2e9f, 3e12f, nullptr,
       nullptr},
      {"Loop field at its limit", 1, 0, kRunLoop, 1, -1e9f, 1e9f, 2e9f, 1e9f, nullptr, nullptr},
      {"a Rotation, which sweeps nothing", 1, 0, kRunRotation, 1, -1e12f, 1e12f, 2e12f, 0,
       nullptr, nullptr},
  };
  for (const auto& c : cases) {
    DesignFileData d = test::RichDesign();
    d.CGSUnits = c.cgs;
    d.Run.RunMethod = c.method;
    d.Run.ParamPlotType = c.plotType, d.Run.ParamIndex = c.index;
    d.Run.ParamStart = c.start, d.Run.ParamEnd = c.end;
    d.Run.ParamStep = c.step, d.Run.ParamValue = c.value;
    d.Design.MaxTimeNs = 2.5e12f;  // "no limit"
    const std::string bytes = WriteDesignFile(d).bytes;
    DesignFileData back;
    const DesignReadResult r = Read(bytes, back);
    if (c.reason == nullptr) {
      EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << c.what << ": " << r.error;
      EXPECT_EQ(back.Run.ParamStep, c.step) << c.what;
      EXPECT_EQ(back.Design.MaxTimeNs, 2.5e12f) << c.what;
      continue;
    }
    ExpectRefusedAt(r, bytes, c.what, c.reason, c.line);
  }
}

// Every bounded value at its limit, with either sign where it has one, in
// both unit systems: the design writes, reads back whole and writes the same
// bytes again.
TEST_F(DesignFileLimits, ValuesAtTheirLimitsWriteAndReadBack) {
  for (int16_t cgs : {0, 1}) {
    DesignFileData d = test::RichDesign();
    d.CGSUnits = cgs;
    auto at = [cgs](Bounded f, double sign = 1) { return sign * FieldLimit(f, cgs); };
    auto atF = [&](Bounded f, double sign = 1) { return static_cast<float>(at(f, sign)); };
    using B = Bounded;
    for (GroupRec& g : d.Design.Groups) {
      g.CommonCurrent = atF(B::GroupCommonCurrent, -1);
      g.StartX = atF(B::GroupStartX), g.StartZ = atF(B::GroupStartZ, -1);
      for (MotionLegRec& leg : g.Legs) {
        leg.Azim = atF(B::LegAzim), leg.Magnitude = atF(B::LegMagnitude);
        leg.StepTime = at(B::LegStepTime), leg.RampEnd = atF(B::LegRampEnd, -1);
      }
      for (ElemRec& e : g.Elements) {
        e.Length = atF(B::ElemLength), e.Width = atF(B::ElemWidth);
        // A rounding past the limit (a sweep's last step, a ramp's end).
        e.Thickness = std::nextafter(atF(B::ElemThickness), 2e9f);
        e.RelY = atF(B::ElemRelY, -1), e.Ms = atF(B::ElemMs), e.Resistivity = atF(B::ElemResistivity);
        e.AnisField = atF(B::ElemAnisField), e.PinField = atF(B::ElemPinField, -1);
        e.Current = atF(B::ElemCurrent), e.Damping = atF(B::ElemDamping, -1);
        e.GyroRatio = atF(B::ElemGyroRatio), e.MagPolar = atF(B::ElemMagPolar);
        e.AmrRatio = atF(B::ElemAmrRatio), e.Permeability = atF(B::ElemPermeability);
        for (size_t k = 1; k < e.XCouplings.size(); ++k) e.XCouplings[k].Field = atF(B::ExchangeField);
        for (size_t k = 1; k < e.GCouplings.size(); ++k) e.GCouplings[k].Ratio = atF(B::GmrRatio);
      }
    }
    d.Design.TimeStepNs = atF(B::TimeStep), d.Design.MaxTimeNs = atF(B::MaxTime, -1);
    d.XScale = at(B::XScale), d.TopShieldDist = at(B::TopShieldDist);
    d.Run.SingleHSet = at(B::SingleH, -1), d.Run.LoopHMax = at(B::LoopHMax);
    d.Run.LoopHMin = at(B::LoopHMin, -1), d.Run.RotHSet = at(B::RotH);
    d.Run.PulseAmplitude = atF(B::PulseAmplitude), d.Run.RotPointsSet = at(B::RotPoints);
    d.Run.ParamIndex = -1;  // no parameter chosen: only the scan values' own limit
    d.Run.ParamStart = atF(B::ParamStart, -1);

    const std::string bytes = WriteDesignFile(d).bytes;
    DesignFileData back;
    const DesignReadResult r = Read(bytes, back);
    ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << cgs << ": " << r.error;
    EXPECT_EQ(back.Design.Groups[1].Elements[0].Ms, atF(B::ElemMs));
    EXPECT_EQ(WriteDesignFile(back).bytes, bytes) << cgs;
  }
}

// The line (from 1) on which `mark` changes the written design.
size_t LineChangedBy(const DesignFileData& d, const std::function<void(DesignFileData&)>& mark) {
  DesignFileData marked = d;
  mark(marked);
  const std::vector<std::string> a = Lines(WriteDesignFile(d).bytes), b = Lines(WriteDesignFile(marked).bytes);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return i + 1;
  return 0;
}

std::string WithLine(const std::string& bytes, size_t line, const std::string& text) {
  std::vector<std::string> lines = Lines(bytes);
  lines[line - 1] = text;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// What the reader refuses, and what it takes, where it reads a value: a
// number in the trailing sections that cannot be read or overflows its
// type refuses the design with its line (read quietly, it dropped every
// setting after it, and Save then lost them); a negative size refuses it
// wherever it stands (a negative magnetization is taken); a value within the reading margin past a limit and a
// 0 edge open; a file that ends early in the trailing sections is an
// older file, read quietly with what it holds.
TEST_F(DesignFileLimits, TheReaderRefusesUnreadableTrailingValuesAndNegativeSizes) {
  using D = DesignFileData;
  const D rich = test::RichDesign();
  struct Case {
    const char* what;
    std::function<void(D&)> mark;  // changes the value's line
    const char* text;              // the line as spoiled
    const char* reason;            // the error's start; nullptr: the design reads
  } cases[] = {
      {"static tolerance past the float range", [](D& d) { d.Design.StatConvTol = 0.375f; }, " 1E+39 ",
       "Static convergence tolerance out of range: 1E+39 (at most 1000000 degrees)"},
      {"dynamic tolerance infinite", [](D& d) { d.Design.DynConvTol = 0.375f; }, " inf ", "Type mismatch"},
      {"dynamic tolerance not a number", [](D& d) { d.Design.DynConvTol = 0.375f; }, " NaN ", "Type mismatch"},
      {"Single field not a number", [](D& d) { d.Run.SingleHSet = 12.375; }, " NaN ", "Type mismatch"},
      {"Loop maximum not a number", [](D& d) { d.Run.LoopHMax = 77.625; }, "abc", "Type mismatch"},
      {"run method past 16 bits", [](D& d) { d.Run.RunMethod = 3; }, " 1E+38 ", "Overflow"},
      {"pulse points past 16 bits", [](D& d) { d.Run.PulsePoints = 77; }, " 40000 ", "Overflow"},
      {"negative length", [](D& d) { d.Design.Groups[1].Elements[0].Length = 123.5f; }, "-5 ",
       "Element length out of range: -5 (at least 0 and at most 1E+09 nm)"},
      // A negative Ms gives a negative SoftMs: stored designs hold them.
      {"negative magnetization", [](D& d) { d.Design.Groups[1].Elements[0].Ms = 123.5f; }, "-800 ", nullptr},
      {"magnetization past its limit", [](D& d) { d.Design.Groups[1].Elements[0].Ms = 123.5f; }, "-2E+07 ",
       "Magnetization out of range: -2E+07 (at most 1E+07 kA/m)"},
      {"negative resistivity", [](D& d) { d.Design.Groups[1].Elements[0].Resistivity = 123.5f; }, "-1 ",
       "Resistivity out of range: -1"},
      {"negative time step", [](D& d) { d.Design.TimeStepNs = 0.375f; }, "-0.5 ", "Time step out of range: -0.5"},
      {"length within the margin", [](D& d) { d.Design.Groups[1].Elements[0].Length = 123.5f; },
       " 1000000500 ", nullptr},
      {"zero thickness", [](D& d) { d.Design.Groups[1].Elements[0].Thickness = 123.5f; }, " 0 ", nullptr},
  };
  for (const auto& c : cases) {
    D d = rich;
    const size_t line = LineChangedBy(d, c.mark);
    ASSERT_GT(line, 0u) << c.what;
    const std::string bytes = WithLine(WriteDesignFile(d).bytes, line, c.text);
    D back;
    const DesignReadResult r = Read(bytes, back);
    if (c.reason != nullptr) {
      ExpectRefusedAt(r, bytes, c.what, c.reason, c.text);
      continue;
    }
    EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << c.what << ": " << r.error;
  }
  // The length within the margin opens as its float, 1000000512 nm.
  D d = rich;
  const size_t line = LineChangedBy(d, [](D& x) { x.Design.Groups[1].Elements[0].Length = 123.5f; });
  D back;
  ASSERT_EQ(Read(WithLine(WriteDesignFile(d).bytes, line, " 1000000500 "), back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[1].Elements[0].Length, 1000000512.0f);
  // Cut in the trailing sections: read quietly with what it holds.
  const std::string full = WriteDesignFile(d).bytes;
  const size_t tol = LineChangedBy(d, [](D& x) { x.Design.StatConvTol = 0.375f; });
  std::string cut;
  std::vector<std::string> lines = Lines(full);
  for (size_t i = 0; i < tol; ++i) cut += lines[i] + "\r\n";
  EXPECT_EQ(Read(cut, back).outcome, DesignReadOutcome::kTrailingStopped);
}

// A value that is not a number is written as 0, so the file still reads,
// and the write names it with its place and line.
TEST_F(DesignFileLimits, ValuesThatAreNotNumbersAreWrittenAsZeroAndNamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  DesignFileData d = test::RichDesign();
  d.Design.Groups[0].Elements[1].Mx = nan;
  d.Design.Groups[1].Elements[0].AnisField = std::numeric_limits<float>::infinity();
  d.Design.Groups[1].FieldTable(3, 2) = nan;
  d.Run.ParamScanOn = 0;  // the recording section with the tables is written
  const DesignWriteResult w = WriteDesignFile(d);
  ASSERT_TRUE(w.ok);
  ASSERT_EQ(w.nonFinite.size(), 3u);
  EXPECT_EQ(w.nonFinite[0].name, "Mx of element 2 (\"Element 0.1\") of group 1 (\"Group 1\")");
  EXPECT_EQ(w.nonFinite[1].name,
            "Anisotropy field of element 1 (\"Element 1.0\") of group 2 (\"Group 2\")");
  EXPECT_EQ(w.nonFinite[2].name, "Result of field table row 2 of group 2 (\"Group 2\")");
  const std::vector<std::string> lines = Lines(w.bytes);
  for (const NonFiniteNumber& n : w.nonFinite) EXPECT_EQ(lines[n.line - 1], " 0 ") << n.name;

  DesignFileData back;
  ASSERT_EQ(Read(w.bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Elements[1].Mx, 0.0f);
  EXPECT_EQ(back.Design.Groups[1].Elements[0].AnisField, 0.0f);
  EXPECT_EQ(back.Design.Groups[0].Elements[1].My, d.Design.Groups[0].Elements[1].My);
  EXPECT_TRUE(WriteDesignFile(back).nonFinite.empty());
}

}  // namespace
}  // namespace qv
