// The design file and the value limits: a value past its limit refuses the
// whole design with a reason that names it and its line; values at the
// limits write and read back; a value that is not a number is written as 0
// and named in the write's notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "model/design_file.h"
#include "model/design_file_rich.h"
#include "model/value_limits.h"
#include "support/clean_program.h"
#include "support/design_lines.h"

namespace qv {
namespace {

using test::BareLines;
using test::FirstLines;
using test::WithLine;

DesignReadResult Read(std::string_view bytes, DesignFileData& d) {
  d = CaptureDesignFileData();
  return ReadDesignFile(bytes, d);
}

// Line n (from 1) of bytes, without its line end ("" past the last).
std::string LineAt(const std::string& bytes, size_t n) {
  size_t at = 0;
  for (size_t k = 1; k < n && at != std::string::npos; ++k) {
    at = bytes.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at >= bytes.size()) return {};
  const size_t end = bytes.find('\n', at);
  std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The first line (from 1) on which a and b differ; 0 when they do not.
size_t FirstDifferentLine(const std::string& a, const std::string& b) {
  size_t line = 1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  return a.size() == b.size() ? 0 : line;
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
  const size_t named = LineOf(r.error);
  ASSERT_GE(named, 1u) << what << ": " << r.error;
  EXPECT_EQ(LineAt(bytes, named), line) << what << ": " << r.error;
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
  return FirstDifferentLine(WriteDesignFile(d).bytes, WriteDesignFile(marked).bytes);
}

// What the reader refuses, and what it takes, where it reads a value: a
// number in the trailing sections that cannot be read or overflows its
// type refuses the design with its line (read quietly, it dropped every
// setting after it, and Save then lost them); a negative size refuses it
// wherever it stands (a negative magnetization is taken); a value within the reading margin past a
// limit and a 0 edge open; a file that ends early in the trailing sections opens with a notice
// naming the line where it stopped.
TEST_F(DesignFileLimits, TheReaderRefusesUnreadableTrailingValuesAndNegativeSizes) {
  using D = DesignFileData;
  const D rich = test::RichDesign();
  struct Case {
    const char* what;
    std::function<void(D&)> mark;  // changes the value's line
    const char* text;              // the line as spoiled
    const char* reason;            // the error's start; nullptr: the design reads
  } cases[] = {
      {"static tolerance past the float range", [](D& d) { d.Design.StatConvTol = 0.375f; },
       " 1E+39 ", "Static convergence tolerance out of range: 1E+39 (at most 1000000 degrees)"},
      {"dynamic tolerance infinite", [](D& d) { d.Design.DynConvTol = 0.375f; }, " inf ",
       "Type mismatch"},
      {"dynamic tolerance not a number", [](D& d) { d.Design.DynConvTol = 0.375f; }, " NaN ",
       "Type mismatch"},
      {"Single field not a number", [](D& d) { d.Run.SingleHSet = 12.375; }, " NaN ",
       "Type mismatch"},
      {"Loop maximum not a number", [](D& d) { d.Run.LoopHMax = 77.625; }, "abc", "Type mismatch"},
      {"run method past 16 bits", [](D& d) { d.Run.RunMethod = 3; }, " 1E+38 ", "Overflow"},
      {"pulse points past 16 bits", [](D& d) { d.Run.PulsePoints = 77; }, " 40000 ", "Overflow"},
      {"negative length", [](D& d) { d.Design.Groups[1].Elements[0].Length = 123.5f; }, "-5 ",
       "Element length out of range: -5 (at least 0 and at most 1E+09 nm)"},
      // A negative Ms gives a negative SoftMs: stored designs hold them.
      {"negative magnetization", [](D& d) { d.Design.Groups[1].Elements[0].Ms = 123.5f; }, "-800 ",
       nullptr},
      {"magnetization past its limit", [](D& d) { d.Design.Groups[1].Elements[0].Ms = 123.5f; },
       "-2E+07 ", "Magnetization out of range: -2E+07 (at most 1E+07 kA/m)"},
      {"negative resistivity", [](D& d) { d.Design.Groups[1].Elements[0].Resistivity = 123.5f; },
       "-1 ", "Resistivity out of range: -1"},
      {"negative time step", [](D& d) { d.Design.TimeStepNs = 0.375f; }, "-0.5 ",
       "Time step out of range: -0.5"},
      {"length within the margin", [](D& d) { d.Design.Groups[1].Elements[0].Length = 123.5f; },
       " 1000000500 ", nullptr},
      {"zero thickness", [](D& d) { d.Design.Groups[1].Elements[0].Thickness = 123.5f; }, " 0 ",
       nullptr},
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
  // Cut in the trailing sections: opens with a notice naming the line where
  // it stopped.
  const std::string full = WriteDesignFile(d).bytes;
  const size_t tol = LineChangedBy(d, [](D& x) { x.Design.StatConvTol = 0.375f; });
  const DesignReadResult r = Read(FirstLines(full, tol), back);
  EXPECT_EQ(r.outcome, DesignReadOutcome::kTrailingStopped);
  EXPECT_EQ(r.stopLine, tol + 1);
  EXPECT_EQ(r.notice.rfind("ends early, at line " + std::to_string(tol + 1) + ", inside ", 0), 0u)
      << r.notice;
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
  const std::vector<std::string> lines = BareLines(w.bytes);
  for (const NonFiniteNumber& n : w.nonFinite) EXPECT_EQ(lines[n.line - 1], " 0 ") << n.name;

  DesignFileData back;
  ASSERT_EQ(Read(w.bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Elements[1].Mx, 0.0f);
  EXPECT_EQ(back.Design.Groups[1].Elements[0].AnisField, 0.0f);
  EXPECT_EQ(back.Design.Groups[0].Elements[1].My, d.Design.Groups[0].Elements[1].My);
  EXPECT_TRUE(WriteDesignFile(back).nonFinite.empty());
}

// ---- Every stored count at its largest ----------------------------------

// A design holding n entries of one stored count (n = 32767, the largest a
// 16-bit count holds).  `surfaces`: the design is in parametric-scan mode
// (its surface blocks are written); else its recording section is.
struct CountCase {
  const char* what;
  bool surfaces;
  std::function<void(DesignFileData&, int)> fill;
  std::function<long(const DesignFileData&)> held;  // the entries read back
};

ElemRec& Elem0(DesignFileData& d) { return d.Design.Groups[1].Elements[0]; }
const ElemRec& Elem0(const DesignFileData& d) { return d.Design.Groups[1].Elements[0]; }

// One surface window of `scans` scans of `points` points each as the M vs
// H surface of group 1.
void FillSurface(DesignFileData& d, int scans, int points) {
  const WinHandle h = CreateSurfaceWindow();
  SurfaceWindowData* w = FindSurfaceWindow(h);
  w->Caption = "Group1: M vs H";
  w->xLabel = "H", w->yLabel = "Ms", w->zLabel = "M";
  w->Surface.SetNumScans(static_cast<int16_t>(scans));
  for (int s = 1; s <= scans; ++s) {
    w->Surface.SetCurrentScan(static_cast<int16_t>(s));
    for (int i = 1; i <= points; ++i) {
      const auto k = static_cast<int16_t>(w->Surface.AddPoint());
      w->Surface.SetX(k, 0.5f * static_cast<float>(i)), w->Surface.SetY(k, static_cast<float>(s));
      w->Surface.SetZ(k, -0.25f);
    }
  }
  d.Design.Groups[0].Plots[kPlotMvsH].CurveOn = 1;
  d.Design.Groups[0].Plots[kPlotMvsH].SurfWin = h;
}

long SurfaceScans(const DesignFileData& d) {
  auto it = d.Surfaces.find({0, kPlotMvsH});
  return it == d.Surfaces.end() ? -1L : static_cast<long>(it->second.Surface.NumScans());
}

std::vector<CountCase> CountCases() {
  using D = DesignFileData;
  return {
      {"exchange couplings", false,
       [](D& d, int n) {
         XCouplingRec c;
         c.PartnerGroup = 1, c.Field = 12.5f, c.Active = -1;
         Elem0(d).XCouplings.assign(static_cast<size_t>(n) + 1, c);
         Elem0(d).NumXC = static_cast<int16_t>(n);
       },
       [](const D& d) { return static_cast<long>(Elem0(d).NumXC); }},
      {"GMR couplings", false,
       [](D& d, int n) {
         GCouplingRec c;
         c.PartnerGroup = 1, c.Ratio = 100;
         Elem0(d).GCouplings.assign(static_cast<size_t>(n) + 1, c);
         Elem0(d).NumGC = static_cast<int16_t>(n);
       },
       [](const D& d) { return static_cast<long>(Elem0(d).NumGC); }},
      {"interactions", false,
       [](D& d, int n) {
         InteractionEntry e;
         e.SrcGroup = 1, e.Coef[5] = -0.125f;
         Elem0(d).Interactions.assign(static_cast<size_t>(n) + 1, e);
         Elem0(d).NumInteractions = static_cast<int16_t>(n);
       },
       [](const D& d) { return static_cast<long>(Elem0(d).NumInteractions); }},
      {"overlaps", false,
       [](D& d, int n) {
         OverlapEntry o;
         o.SrcGroup = 1, o.Overlap = 0.5f;
         Elem0(d).Overlaps.assign(static_cast<size_t>(n) + 1, o);
         Elem0(d).NumOverlaps = static_cast<int16_t>(n);
       },
       [](const D& d) { return static_cast<long>(Elem0(d).NumOverlaps); }},
      // The last leg index: legs 0 to n.
      {"motion legs", false,
       [](D& d, int n) {
         MotionLegRec leg;
         InitMotionLeg(leg);
         leg.NumSteps = 2, leg.RampOn = 1, leg.RampEnd = 3;
         d.Design.Groups[0].Legs.assign(static_cast<size_t>(n) + 1, leg);
       },
       [](const D& d) { return static_cast<long>(d.Design.Groups[0].Legs.size()) - 1; }},
      {"field table points", false,
       [](D& d, int n) {
         GroupRec& g = d.Design.Groups[1];
         g.NumFieldPts = n, g.FieldTable.Recreate(kFieldTableCols, n);
         g.FieldTable(2, n) = 7.5f;
       },
       [](const D& d) { return static_cast<long>(d.Design.Groups[1].NumFieldPts); }},
      {"distance table points", false,
       [](D& d, int n) {
         GroupRec& g = d.Design.Groups[1];
         g.NumPosPts = n, g.PosTable.Recreate(kPosTableCols, n);
         g.PosTable(1, n) = 2.5f;
       },
       [](const D& d) { return static_cast<long>(d.Design.Groups[1].NumPosPts); }},
      {"time table points", false,
       [](D& d, int n) {
         GroupRec& g = d.Design.Groups[1];
         g.NumTimePts = n, g.TimeTable.Recreate(kTimeTableCols, n);
         g.TimeTable(1, n) = 0.5f;
       },
       [](const D& d) { return static_cast<long>(d.Design.Groups[1].NumTimePts); }},
      {"surface scans", true, [](D& d, int n) { FillSurface(d, n, 1); }, SurfaceScans},
      {"surface points", true, [](D& d, int n) { FillSurface(d, 1, n); },
       [](const D& d) {
         auto it = d.Surfaces.find({0, kPlotMvsH});
         return it == d.Surfaces.end() ? -1L : static_cast<long>(it->second.Surface.Scan(1).size());
       }},
  };
}

DesignFileData CountBase(bool surfaces) {
  DesignFileData d = test::RichDesign();
  d.Run.ParamScanOn = surfaces ? 1 : 0;
  if (surfaces) d.Design.RecordingExists = 0;
  return d;
}

// Each stored count at 32767: the design writes, reads back with 32767
// entries, and writes again to the same bytes.  A count of 32768 on the
// count's line is refused naming that line (a 16-bit counter used to wrap
// at 32767 there: the reader wrote through negative indexes, read the next
// block as entries, or never ended, and the writer never ended either).
TEST_F(DesignFileLimits, EveryStoredCountReadsAndWritesAt32767AndIsRefusedAt32768) {
  for (const CountCase& c : CountCases()) {
    CloseAllSurfaceWindows();
    DesignFileData d = CountBase(c.surfaces), fewer = CountBase(c.surfaces);
    c.fill(d, 32767);
    const DesignWriteResult w = WriteDesignFile(d);
    ASSERT_TRUE(w.ok) << c.what << ": " << w.error;
    DesignFileData back;
    const DesignReadResult r = Read(w.bytes, back);
    ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << c.what << ": " << r.error;
    EXPECT_EQ(c.held(back), 32767) << c.what;
    // Installed as Open installs it (the surface windows made), and saved.
    ApplyDesignFileData(back, true);
    EXPECT_TRUE(WriteDesignFile(CaptureDesignFileData()).bytes == w.bytes) << c.what;

    // The count's line: where a design with none of the entries differs.
    CloseAllSurfaceWindows();
    c.fill(fewer, 0);
    const size_t line = FirstDifferentLine(w.bytes, WriteDesignFile(fewer).bytes);
    ASSERT_EQ(LineAt(w.bytes, line), " 32767 ") << c.what;
    const std::string bytes = WithLine(w.bytes, line, " 32768 ");
    ExpectRefusedAt(Read(bytes, back), bytes, c.what, "Overflow", " 32768 ");
  }
}

// Legs past the last index a 16-bit count holds fail the save
// ("Overflow") instead of being dropped.
TEST_F(DesignFileLimits, ASaveFailsRatherThanDropLegsPastA16BitIndex) {
  DesignFileData d = CountBase(false);
  d.Design.Groups[0].Legs.resize(32769);
  const DesignWriteResult w = WriteDesignFile(d);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, "Overflow");
}

// The marker of section -20 on its line: a line that is there but is not
// the marker -20 alone refuses the file with its line.  Taken as the end
// of an older file, another number (-19) or a line that is no 16-bit
// number dropped every trailing setting without a word (Save then wrote
// the defaults).  The file's end there, blanks at most, is a complete
// older file whose trailing settings keep their values; -20 in another
// number form reads on.
TEST_F(DesignFileLimits, TheTrailingMarkerIsReadOrRefusedWithItsLine) {
  DesignFileData rich = test::RichDesign();
  rich.Run.ParamScanOn = 0;
  const std::string full = WriteDesignFile(rich).bytes;
  const size_t marker = LineChangedBy(rich, [](DesignFileData& d) { d.Design.IterMethod = 7; }) - 1;
  ASSERT_EQ(BareLines(full)[marker - 1], "-20 ");
  for (const char* text : {" -19 ", "abc", " NaN ", " inf ", " 1e400 ", " 1E+39 ", " 40000 ",
                           " 1e10 ", " -20 7 ", " 0 "}) {
    const std::string bytes = WithLine(full, marker, text);
    DesignFileData back;
    ExpectRefusedAt(Read(bytes, back), bytes, text, "Section marker -20 expected", text);
  }
  // A blank line with the sections after it: the first line that holds
  // something is named (the iteration method's).
  const std::string blank = WithLine(full, marker, "");
  DesignFileData blankBack;
  ExpectRefusedAt(Read(blank, blankBack), blank, "a blank line", "Section marker -20 expected",
                  " 1 ");
  const std::string cut = FirstLines(full, marker - 1);
  const struct {
    std::string bytes;
    DesignReadOutcome outcome;
  } read[] = {
      {cut, DesignReadOutcome::kOlderLayout},
      {cut + " \r\n\r\n", DesignReadOutcome::kOlderLayout},
      {WithLine(full, marker, " -2.0E+01 "), DesignReadOutcome::kRead},
  };
  for (const auto& c : read) {
    DesignFileData back;
    const DesignReadResult r = Read(c.bytes, back);
    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    EXPECT_EQ(r.notice, "");
    if (c.outcome == DesignReadOutcome::kOlderLayout) {
      EXPECT_EQ(r.stopLine, marker);
      EXPECT_EQ(back.Design.IterMethod, CaptureDesignFileData().Design.IterMethod);
      EXPECT_EQ(back.Design.Groups.size(), 2u);
    } else {
      EXPECT_EQ(back.Design.IterMethod, 1);
      EXPECT_EQ(back.Run.SweepPoints, 20);
    }
  }
}

// The time step is read only by the user-defined method: under the default
// method a negative one opens and is written back as it stands; under the
// user-defined one the file is refused with its line, as it could not run.
TEST_F(DesignFileLimits, ANegativeTimeStepOpensOnlyUnderTheDefaultMethod) {
  for (const int16_t method : {0, 1}) {
    DesignFileData d = test::RichDesign();
    d.Design.IterMethod = method;
    const size_t line = LineChangedBy(d, [](DesignFileData& x) { x.Design.TimeStepNs = 0.375f; });
    const std::string bytes = WithLine(WriteDesignFile(d).bytes, line, "-0.5 ");
    DesignFileData back;
    const DesignReadResult r = Read(bytes, back);
    if (method != 0) {
      ExpectRefusedAt(r, bytes, "user-defined method",
                      "Time step out of range: -0.5 (at least 0 and at most 1E+09 ns)", "-0.5 ");
      continue;
    }
    ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
    EXPECT_EQ(back.Design.TimeStepNs, -0.5f);
    ApplyDesignFileData(back, true);
    EXPECT_EQ(BareLines(WriteDesignFile(CaptureDesignFileData()).bytes)[line - 1], "-0.5 ");
    // Past its magnitude it is refused under either method.
    const std::string past = WithLine(bytes, line, "-2E+09 ");
    ExpectRefusedAt(Read(past, back), past, "default method",
                    "Time step out of range: -2E+09 (at most 1E+09 ns)", "-2E+09 ");
  }
}

// The groups of a design and the elements of a group at 32767 (files of
// 30 MB and 250 MB): a test of the Long configuration (`ctest -C Long -L
// long`), as the others above.
class DesignFileLimitsLongRun : public DesignFileLimits {};

TEST_F(DesignFileLimitsLongRun, GroupsAndElementsReadAndWriteAt32767AndAreRefusedAt32768) {
  using D = DesignFileData;
  const std::pair<const char*, std::function<void(D&, int)>> cases[] = {
      {"groups",
       [](D& d, int n) {
         d.Design.Groups.resize(static_cast<size_t>(n), d.Design.Groups[0]);
         d.Design.NumGroups = static_cast<int16_t>(n);
       }},
      {"elements",
       [](D& d, int n) {
         GroupRec& g = d.Design.Groups[1];
         g.Elements.resize(static_cast<size_t>(n), g.Elements[0]);
         g.NumElems = static_cast<int16_t>(n);
       }},
  };
  for (const auto& [what, fill] : cases) {
    D d = CountBase(false);
    d.Design.RecordingExists = 0;
    for (GroupRec& g : d.Design.Groups)
      for (ElemRec& e : g.Elements) e.NumXC = e.NumGC = e.NumInteractions = e.NumOverlaps = 0;
    D fewer = d;
    fill(d, 32767);
    fill(fewer, 1);
    const DesignWriteResult w = WriteDesignFile(d);
    ASSERT_TRUE(w.ok) << what << ": " << w.error;
    d = D{};
    D back;
    const DesignReadResult r = Read(w.bytes, back);
    ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << what << ": " << r.error;
    EXPECT_EQ(
        std::string(what) == "groups" ? back.Design.NumGroups : back.Design.Groups[1].NumElems,
        32767);
    EXPECT_TRUE(WriteDesignFile(back).bytes == w.bytes) << what;
    back = D{};
    const size_t line = FirstDifferentLine(w.bytes, WriteDesignFile(fewer).bytes);
    ASSERT_EQ(LineAt(w.bytes, line), " 32767 ") << what;
    const std::string bytes = WithLine(w.bytes, line, " 32768 ");
    ExpectRefusedAt(Read(bytes, back), bytes, what, "Overflow", " 32768 ");
  }
}

// A version -3 file cut right after a scan's end value pairs it with the
// parameter held before (the magnetization of a freshly opened program):
// the reading stops there, and the next save writes that pair.  A
// magnetization end of -100 is taken, so the file and its save open; one
// past the magnetization's limit refuses the file at its line (it read,
// and its save was refused).  The fuzz corpus keeps the first file.
TEST_F(DesignFileLimits, ACutScanBlockReadsOnlyWhereItsSaveReadsAgain) {
  DesignFileData d = CaptureDesignFileData();
  NewProblem(d.Design);
  d.Design.NumGroups = 1;
  d.Design.Groups.assign(1, GroupRec{});
  NewGroup(d.Design.Groups[0]);
  d.Design.Groups[0].Title = "Group 1";
  d.Design.Groups[0].NumElems = 0;
  d.Design.Groups[0].Elements.clear();
  d.Run.ParamScanOn = 1, d.Run.ScanCount = 2, d.Run.ParamStart = 100, d.Run.ParamEnd = -100;
  d.Run.ParamPlotType = 0, d.Run.ParamIndex = 3;  // resistivity, not read back
  const std::string full = WriteDesignFileAsVersion(d, -3).bytes;
  const size_t at = full.find("\n-100 \r\n") + 1;  // the only negative value
  ASSERT_GT(at, 0u);
  std::string cut = full.substr(0, at + 7);
  const size_t end = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n'));
  DesignFileData back;
  ASSERT_EQ(Read(cut, back).outcome, DesignReadOutcome::kTrailingStopped);
  EXPECT_EQ(back.Run.ParamEnd, -100);
  ASSERT_EQ(back.Run.ParamIndex, 0);  // the magnetization, from before
  ApplyDesignFileData(back, true);
  const std::string saved = WriteDesignFile(CaptureDesignFileData()).bytes;
  EXPECT_EQ(Read(saved, back).outcome, DesignReadOutcome::kRead);

  cut = WithLine(cut, end, "-2E+07 ");
  ExpectRefusedAt(
      Read(cut, back), cut, "past the limit",
      "Parameter end value out of range: -2E+07 (Magnetization: at most 1E+07 emu/cm^3)",
      "-2E+07 ");
}
}  // namespace
}  // namespace qv
