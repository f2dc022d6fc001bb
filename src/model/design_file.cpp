// One walk over each record of the design file, shared by the writer and
// the reader: IO is design_file::FileWriter or FileReader.  Counts are taken
// by value: the writer writes the number of entries it can actually give
// (never indexing past a list), the reader checks what it read before it
// sizes a list.
#include "model/design_file.h"

#include <algorithm>
#include <numbers>

#include "model/design_file_io.h"
#include "model/model_ops.h"

namespace qv {

using design_file::ClampCount;
using design_file::FileReader;
using design_file::FileWriter;
using design_file::FullPlots;
using design_file::GroupSectionHasPlot;
using design_file::kFlagOrder;

bool IsAcceptedDesignVersion(int16_t m) {
  return m == -3 || m == -4 || m == -10 || m == -11 || m == -20 || m == -21 || m == -22;
}

namespace design_file {

std::string PlaceText(const WalkPlace& place, const ProbDefRec& design) {
  const std::string part = place.part;
  const auto number = [](int index) { return std::to_string(index + 1); };
  const GroupRec* g = GroupAt(design, place.group);
  const auto named = [](const std::string& name) {
    const std::string t = TrimBlanks(name);
    return t.empty() ? std::string() : " (\"" + t + "\")";
  };
  const std::string group =
      place.group < 0 ? std::string() : "group " + number(place.group) + (g ? named(g->Title) : "");
  std::string text;
  if (part == "element" || (part == "recorded frame" && place.elem >= 0)) {
    const ElemRec* e = g ? ElemAt(*g, place.elem) : nullptr;
    text = "element " + number(place.elem) + (e ? named(e->Name.str()) : "") + " of " + group;
    if (part == "recorded frame") text += " in recorded frame " + number(place.entry);
    return text;
  }
  if (part == "motion leg") return "motion leg " + std::to_string(place.entry) + " of " + group;
  if (part == "field table" || part == "distance table" || part == "time table")
    return part + " row " + number(place.entry) + " of " + group;
  if (part == "recorded frame") return "recorded frame " + number(place.entry);
  if (part == "group") return group;
  return part;
}

}  // namespace design_file

using design_file::PlaceText;

namespace {

// Plot kinds in the file's three orders.
constexpr std::array<int, 17> kScaleOrder = {0, 4, 3, 2, 1, 9, 10, 11, 14, 15, 16, 13, 12, 5, 6, 7, 8};

// Fewest values a record can take in the file, for the reader's room checks.
constexpr long long kMinElementValues = 2 * DirGridTable::kSize + 100;
constexpr long long kMinGroupValues = 30;
constexpr long long kMinLegValues = 7;  // azimuth, polar, magnitude, steps, reserved, duration, flag

bool HasCircuitAndAmr(int16_t v) { return v != -3; }
bool HasUnitFlag(int16_t v) { return v != -3 && v != -4; }
bool LegFlagStored(int16_t v) { return v == -20 || v == -21 || v == -22; }

// A count written (the entries held, at most `count`), or read: then the
// list (counted from 1) sized to it and `count` set, 0 when the file cannot
// hold that many entries.  Returns the entries to walk.
template <class IO, class T>
int16_t OneBasedList(IO& io, int16_t& count, std::vector<T>& list, long long valuesEach) {
  int16_t n = 0;
  if constexpr (!IO::kReading) n = static_cast<int16_t>(OneBasedHeld(count, list));
  io.I16(n);
  if constexpr (IO::kReading) {
    if (io.Room(n, valuesEach))
      OneBasedResize(list, n);
    else
      n = 0;
    count = n;
  }
  return n;
}

// A count written (the entries the list holds, at most `count`), or read:
// then checked against what the file can still hold, `count` set and the
// list (counted from 0) made that many fresh entries.  Returns the entries
// to walk (0 when the reader finds no room for them: it has failed).
template <class IO, class T>
int16_t ZeroBasedList(IO& io, int16_t& count, std::vector<T>& list, long long valuesEach) {
  int16_t n = 0;
  if constexpr (!IO::kReading) n = static_cast<int16_t>(HeldCount(count, list.size()));
  io.I16(n);
  if constexpr (IO::kReading) {
    if (!io.Room(n, valuesEach)) return 0;
    count = n;
    list.clear();
    list.resize(static_cast<size_t>(n));
  }
  return n;
}

// Entries 1 to `count` of a count just read (or read at `countStart`),
// each by walk(k): the reader names that count when the file ends inside
// them (FileReader::Entries).
template <class IO, class Walk>
void WalkEntries(IO& io, const char* noun, long count, Walk walk, std::size_t countStart = 0) {
  auto entries = io.Entries(noun, count, countStart);
  for (long k = 1; k <= count && io.ok(); ++k) {
    entries.At(k);
    walk(k);
  }
}

template <class IO>
void WalkInteraction(IO& io, InteractionEntry& e) {
  io.I16(e.SrcGroup);
  io.I16(e.SrcElem);
  for (int k = 1; k <= 18; ++k) io.F32(e.Coef[static_cast<size_t>(k)], "Interaction coefficient");
}

template <class IO>
void WalkDirGrid(IO& io, DirGridTable& t, const char* name) {
  for (int i = 0; i < DirGridTable::kPolarSteps; ++i)
    for (int j = 0; j < DirGridTable::kAzimSteps; ++j) io.F32(t(i, j), name);
}

using B = Bounded;

template <class IO>
void WalkElement(IO& io, ElemRec& e) {
  if (HasCircuitAndAmr(io.version)) io.F32(e.AmrRatio, B::ElemAmrRatio);
  io.Flag(e.GmrEnabled);
  io.Fixed(e.Name);
  io.F32(e.Length, B::ElemLength), io.F32(e.Width, B::ElemWidth);
  io.F32(e.Thickness, B::ElemThickness);
  io.F32(e.Mx, "Mx"), io.F32(e.My, "My"), io.F32(e.Mz, "Mz");
  io.F32(e.RelX, B::ElemRelX), io.F32(e.RelY, B::ElemRelY), io.F32(e.RelZ, B::ElemRelZ);
  io.F32(e.Ms, B::ElemMs);
  io.F32(e.Resistivity, B::ElemResistivity);
  io.F32(e.AnisPolar, B::ElemAnisPolar), io.F32(e.AnisAzim, B::ElemAnisAzim);
  io.F32(e.AnisField, B::ElemAnisField);
  io.F32(e.PinAzim, B::ElemPinAzim), io.F32(e.PinPolar, B::ElemPinPolar);
  io.F32(e.PinField, B::ElemPinField);
  io.FixedReadAsItem(e.Material);
  io.I32(e.OutlineColor);
  io.SettingI16(e.ArrowDensity);
  io.I32(e.ArrowColor);
  io.I16(e.MagnetType);
  // No meaning for another magnet type: every calculation and the editor
  // know only these four.
  io.Check(e.MagnetType >= 0 && e.MagnetType <= 3, "Magnet type out of range");
  io.I16(e.Hemisphere);
  io.Flag(e.CurIndependent);
  io.Flag(e.CurCommon);
  io.I16(e.CurAxis);
  // The current-field kernel takes the element's extent along this axis.
  io.Check(e.CurAxis >= 0 && e.CurAxis <= 2, "Current axis out of range");
  io.F32(e.Current, B::ElemCurrent);
  io.Flag(e.IsNew);
  io.F32(e.Damping, B::ElemDamping);
  io.F32(e.GyroRatio, B::ElemGyroRatio);
  if (!io.ok()) return;

  const int16_t nx = OneBasedList(io, e.NumXC, e.XCouplings, 7);
  WalkEntries(io, "exchange coupling", nx, [&](long k) {
    XCouplingRec& c = e.XCouplings[static_cast<size_t>(k)];
    io.I16(c.Reserved), io.I16(c.PartnerGroup), io.I16(c.PartnerElem);
    io.F32(c.Overlap, "Exchange coupling overlap"), io.F32(c.Field, B::ExchangeField);
    io.I16(c.Plane), io.I16(c.Active);  // a plane other than 0, 1, 2 counts as "Z - X"
  });
  const int16_t ng = OneBasedList(io, e.NumGC, e.GCouplings, 6);
  WalkEntries(io, "GMR coupling", ng, [&](long k) {
    GCouplingRec& c = e.GCouplings[static_cast<size_t>(k)];
    io.I16(c.Reserved), io.I16(c.PartnerGroup), io.I16(c.PartnerElem);
    io.F32(c.Factor, "GMR coupling factor"), io.F32(c.Ratio, B::GmrRatio);
    io.I16(c.Plane);
  });
  io.F32(e.AbsX, "AbsX"), io.F32(e.AbsY, "AbsY"), io.F32(e.AbsZ, "AbsZ");
  io.I16(e.Spare18);
  io.F32(e.CurShare, "Current share");
  io.F32(e.MagAzim, B::ElemMagAzim), io.F32(e.MagPolar, B::ElemMagPolar);
  if (!io.ok()) return;

  const int16_t ni = OneBasedList(io, e.NumInteractions, e.Interactions, 20);
  WalkEntries(io, "interaction entry", ni,
              [&](long k) { WalkInteraction(io, e.Interactions[static_cast<size_t>(k)]); });
  WalkInteraction(io, e.SpareInteraction);
  WalkDirGrid(io, e.FieldProj, "Field-projection table");
  WalkDirGrid(io, e.SelfEnergy, "Shape self-energy table");
  if (!io.ok()) return;

  const int16_t no = OneBasedList(io, e.NumOverlaps, e.Overlaps, 6);
  WalkEntries(io, "overlap entry", no, [&](long k) {
    OverlapEntry& o = e.Overlaps[static_cast<size_t>(k)];
    io.I16(o.SrcGroup), io.I16(o.SrcElem);
    io.F32(o.Overlap, "Current overlap");
    for (float* h : {&o.HPerMaX, &o.HPerMaY, &o.HPerMaZ}) io.F32(*h, "Current field per mA");
  });
  // The engine's state, each value with its record name for the writer's
  // notes.
  const std::pair<const char*, float*> computed[] = {
      {"PrevLength", &e.PrevLength}, {"PrevWidth", &e.PrevWidth},
      {"PrevThickness", &e.PrevThickness}, {"Spare2", &e.Spare2}, {"HDir1", &e.HDir1},
      {"HDir2", &e.HDir2}, {"HDir3", &e.HDir3}, {"PrevHDir1", &e.PrevHDir1},
      {"PrevHDir2", &e.PrevHDir2}, {"PrevHDir3", &e.PrevHDir3}, {"Nx", &e.Nx}, {"Ny", &e.Ny},
      {"Nz", &e.Nz}, {"NAxis1", &e.NAxis1}, {"NAxis2", &e.NAxis2}, {"PrevMx", &e.PrevMx},
      {"PrevMy", &e.PrevMy}, {"PrevMz", &e.PrevMz}, {"Spare9", &e.Spare9},
      {"Spare10", &e.Spare10}, {"Spare11", &e.Spare11}, {"SavedMx", &e.SavedMx},
      {"SavedMy", &e.SavedMy}, {"SavedMz", &e.SavedMz}, {"ViewBaseX", &e.ViewBaseX},
      {"Spare16", &e.Spare16}, {"ViewShiftY", &e.ViewShiftY}, {"Spare17", &e.Spare17},
      {"HApplX", &e.HApplX}, {"HApplY", &e.HApplY}, {"HApplZ", &e.HApplZ},
      {"PrevAbsX", &e.PrevAbsX}, {"PrevAbsY", &e.PrevAbsY}, {"PrevAbsZ", &e.PrevAbsZ},
      {"VolFraction", &e.VolFraction}, {"HIntX", &e.HIntX}, {"HIntY", &e.HIntY},
      {"HIntZ", &e.HIntZ}, {"HPinX", &e.HPinX}, {"HPinY", &e.HPinY}, {"HPinZ", &e.HPinZ},
      {"HCurX", &e.HCurX}, {"HCurY", &e.HCurY}, {"HCurZ", &e.HCurZ}, {"HAnisX", &e.HAnisX},
      {"HAnisY", &e.HAnisY}, {"HAnisZ", &e.HAnisZ}, {"HExchX", &e.HExchX},
      {"HExchY", &e.HExchY}, {"HExchZ", &e.HExchZ}, {"HEffX", &e.HEffX}, {"HEffY", &e.HEffY},
      {"HEffZ", &e.HEffZ}};
  for (const auto& [name, f] : computed) io.F32(*f, name);
  io.I16(e.Hemisphere);
}

template <class IO>
void WalkGroup(IO& io, GroupRec& g) {
  if (HasCircuitAndAmr(io.version)) {
    io.I16(g.CircuitType);  // any value other than 1 (serial) is parallel
  }
  io.Line(g.Title);
  io.F32(g.CommonCurrent, B::GroupCommonCurrent);
  // The origin a motion moved the group to: opening a design puts it back
  // at the accepted origin, so only that one is bounded.
  io.F32(g.OriginX, "OriginX"), io.F32(g.OriginY, "OriginY"), io.F32(g.OriginZ, "OriginZ");
  io.F32(g.StartX, B::GroupStartX), io.F32(g.StartY, B::GroupStartY);
  io.F32(g.StartZ, B::GroupStartZ);
  io.Flag(g.Modified);

  int16_t last = 0;
  if constexpr (!IO::kReading) {
    // The last index the file's 16-bit count can hold is 32767: the save
    // fails rather than drop legs.
    if (g.Legs.size() > 32768) return io.Fail("Overflow");
    last = ClampCount(static_cast<long>(g.Legs.size()) - 1);
  }
  io.I16(last);
  if constexpr (IO::kReading) {
    if (!io.Check(last >= 0, "Negative last leg index") || !io.Room(last + 1LL, kMinLegValues))
      return;
    g.Legs.clear();
    g.Legs.resize(static_cast<size_t>(last) + 1);
  }
  WalkEntries(io, "motion leg", last + 1L, [&](long entry) {
    const auto k = static_cast<int>(entry - 1);
    MotionLegRec spare;
    if (static_cast<size_t>(k) >= g.Legs.size()) InitMotionLeg(spare);  // writer, no legs held
    MotionLegRec& leg = static_cast<size_t>(k) < g.Legs.size() ? g.Legs[static_cast<size_t>(k)] : spare;
    io.place.part = "motion leg";
    io.place.entry = k;
    io.F32(leg.Azim, B::LegAzim), io.F32(leg.Polar, B::LegPolar);
    io.F32(leg.Magnitude, B::LegMagnitude);
    io.I16(leg.NumSteps);
    io.F64(leg.Reserved);
    io.F64(leg.StepTime, B::LegStepTime);
    io.I16(leg.Flag);
    if constexpr (IO::kReading)
      if (!LegFlagStored(io.version)) leg.Flag = 1;
  });
  for (int k : kFlagOrder)
    if (GroupSectionHasPlot(io.version, k)) io.I16(g.Plots[static_cast<size_t>(k)].CurveOn);
  io.place.part = "group";
  io.place.entry = -1;
  for (int k : kScaleOrder) {
    if (!GroupSectionHasPlot(io.version, k)) continue;
    PlotDesc& p = g.Plots[static_cast<size_t>(k)];
    for (float* v : {&p.RecXMin, &p.RecYMin, &p.RecXMax, &p.RecYMax}) io.F32(*v, "Recorded plot bound");
  }
  if (!io.ok()) return;

  const int16_t n = ZeroBasedList(io, g.NumElems, g.Elements, kMinElementValues);
  WalkEntries(io, "element", n, [&](long entry) {
    const auto k = static_cast<int>(entry - 1);
    io.place = {"element", io.place.group, k, -1};
    WalkElement(io, g.Elements[static_cast<size_t>(k)]);
  });
}

// A replay window read from a file, put into the `points` rows its table
// holds: 0 <= last <= points, 0 <= first <= last + 1 (an empty window when
// first = last + 1), and a cursor from 0 to one past the last row.  A
// window that already fits stays as it is; any other keeps the design
// openable (the replay then shows the rows the table has).
void FitWindow(int32_t& first, int32_t& last, int32_t& cursor, int32_t points) {
  last = std::clamp<int32_t>(last, 0, points);
  first = std::clamp<int32_t>(first, 0, last + 1);
  cursor = std::clamp<int32_t>(cursor, 0, points + 1);
}

template <class IO>
void WalkTable(IO& io, ResultTable& t, int32_t rows, int32_t cols, const char* part,
               const char* rowNoun, std::size_t countStart) {
  io.place.part = part;
  WalkEntries(io, rowNoun, rows, [&](long entry) {
    const auto row = static_cast<int32_t>(entry);
    io.place.entry = row - 1;
    for (int32_t col = 1; col <= cols; ++col) {
      if (t.Has(col, row)) {
        io.F32(t(col, row), "Result");
      } else {
        float zero = 0;  // writer: a table shorter than its count
        io.F32(zero);
      }
    }
  }, countStart);
}

template <class IO>
void WalkRecording(IO& io, DesignFileData& d) {
  ProbDefRec& p = d.Design;
  const int ng = GroupsHeld(p);
  io.I32(d.ReplayFrame), io.I32(d.FrameFirst), io.I32(d.FrameLast), io.I32(d.FrameCount);
  long long elems = 0;
  for (const GroupRec& gr : Groups(p)) elems += ElemsHeld(gr);
  if constexpr (IO::kReading) {
    // A range outside the frames is no recording the program writes (and
    // tells a file whose recording section is missing).
    if (!io.Check(d.FrameCount >= 0 && d.FrameFirst >= 0 && d.FrameFirst <= d.FrameLast + 1LL &&
                      d.FrameLast <= d.FrameCount,
                  "Inconsistent recording frames") ||
        !io.Room(d.FrameCount, 3 + 3LL * ng + 24 * elems))
      return;
    d.ReplayFrame = d.FrameFirst;
    OneBasedResize(p.FrameFields, d.FrameCount);
    for (GroupRec& gr : Groups(p)) {
      OneBasedResize(gr.FrameFlags, d.FrameCount);
      for (auto& e : gr.Elements) OneBasedResize(e.Snapshots, d.FrameCount);
    }
  }
  WalkEntries(io, "recorded frame", d.FrameCount, [&](long entry) {
    const auto k = static_cast<int32_t>(entry);
    const auto ks = static_cast<size_t>(k);
    FrameFieldRec spareField;
    FrameFieldRec& f = ks < p.FrameFields.size() ? p.FrameFields[ks] : spareField;
    io.place = {"recorded frame", -1, -1, k - 1};
    io.F32(f.HMag, "Applied field"), io.F32(f.HPolar, "Applied field polar angle");
    io.F32(f.HAzim, "Applied field azimuth");
    int g = 0;
    for (GroupRec& gr : Groups(p)) {
      FrameFlagsRec spareFlags;
      FrameFlagsRec& fl = ks < gr.FrameFlags.size() ? gr.FrameFlags[ks] : spareFlags;
      io.I16(fl.FieldPt), io.I16(fl.PosPt), io.I16(fl.TimePt);
      int e = 0;
      for (ElemRec& el : Elements(gr)) {
        ElemSnapshotRec spareSnap;
        ElemSnapshotRec& s = ks < el.Snapshots.size() ? el.Snapshots[ks] : spareSnap;
        io.place = {"recorded frame", g, e++, k - 1};
        io.F32(s.AbsX, "AbsX"), io.F32(s.AbsY, "AbsY"), io.F32(s.AbsZ, "AbsZ");
        io.F32(s.Mx, "Mx"), io.F32(s.My, "My"), io.F32(s.Mz, "Mz");
        for (float& v : s.Fields) io.F32(v, "Field component");
      }
      ++g;
    }
  });
  const int32_t timeCols = FullPlots(io.version) ? 5 : 2;
  for (int g = 0; g < ng && io.ok(); ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    io.place = {"group", g, -1, -1};
    io.I32(gr.FieldFirst), io.I32(gr.FieldLast), io.I32(gr.FieldCursor);
    io.I32(gr.PosFirst), io.I32(gr.PosLast), io.I32(gr.PosCursor);
    io.I32(gr.TimeFirst), io.I32(gr.TimeLast), io.I32(gr.TimeCursor);
    int16_t nf = 0, np = 0, nt = 0;
    if constexpr (!IO::kReading) {
      if (gr.NumFieldPts > 32767 || gr.NumPosPts > 32767 || gr.NumTimePts > 32767) {
        io.Fail("Overflow");
        return;
      }
      nf = ClampCount(gr.NumFieldPts);
      np = ClampCount(gr.NumPosPts);
      nt = ClampCount(gr.NumTimePts);
    }
    // Each count judged as soon as it is read, so that a refusal names its
    // own line: the rows counted so far and the count lines still to come
    // must fit the rest of the file.
    const long long rowValues[] = {7, 9, timeCols};
    std::size_t starts[3] = {};
    long long values = 0;
    int c = 0;
    for (int16_t* count : {&nf, &np, &nt}) {
      io.I16(*count);
      starts[c] = io.CountStart();
      values += *count * rowValues[c++];
      if constexpr (IO::kReading)
        if (!io.Check(*count >= 0, "Negative count") || !io.Room(values + 3 - c, 1)) return;
    }
    if constexpr (IO::kReading) {
      FitWindow(gr.FieldFirst, gr.FieldLast, gr.FieldCursor, nf);
      FitWindow(gr.PosFirst, gr.PosLast, gr.PosCursor, np);
      FitWindow(gr.TimeFirst, gr.TimeLast, gr.TimeCursor, nt);
      gr.NumFieldPts = nf, gr.NumPosPts = np, gr.NumTimePts = nt;
      gr.FieldTable.Recreate(kFieldTableCols, nf);
      gr.PosTable.Recreate(kPosTableCols, np);
      gr.TimeTable.Recreate(kTimeTableCols, nt);
    }
    WalkTable(io, gr.FieldTable, nf, 7, "field table", "field table row", starts[0]);
    WalkTable(io, gr.PosTable, np, 9, "distance table", "distance table row", starts[1]);
    WalkTable(io, gr.TimeTable, nt, timeCols, "time table", "time table row", starts[2]);
  }
}

// Header, groups, recording state and section, unit flag.
template <class IO>
void WalkMainPart(IO& io, DesignFileData& d) {
  ProbDefRec& p = d.Design;
  const int16_t ng = ZeroBasedList(io, p.NumGroups, p.Groups, kMinGroupValues);
  const std::size_t groupsStart = io.CountStart();
  if (!io.ok()) return;
  io.place = {};
  io.Setting(d.XScale, B::XScale);
  io.Setting(d.ZScale, B::ZScale);
  double degrees = d.ProjAngle * 180.0 / std::numbers::pi;
  io.F64(degrees, B::ProjAngle);
  if constexpr (IO::kReading) d.ProjAngle = std::numbers::pi * degrees / 180.0;
  io.Fixed(p.Desc);
  double top = d.TopShieldDist.value_or(0), bottom = d.BottomShieldDist.value_or(0);
  io.Flag(d.TopShieldOn);
  io.F64(top, B::TopShieldDist);
  io.Flag(d.BottomShieldOn);
  io.F64(bottom, B::BottomShieldDist);
  if constexpr (IO::kReading) d.TopShieldDist = top, d.BottomShieldDist = bottom;
  io.I16(p.CalcMethod);
  // Static or dynamic, nothing else: the solver chosen and the problem
  // window's method list would disagree on any other value.
  io.Check(p.CalcMethod == 0 || p.CalcMethod == 1, "Calculation method out of range");
  io.RawFlagReadAsFlag(d.GeometryChanged);
  io.RawFlag(d.ShowArrows), io.RawFlag(d.ShowCircuits), io.RawFlag(d.ShowPinning);
  io.RawFlag(d.ShowAniso), io.RawFlag(d.ShowAxes);

  WalkEntries(io, "group", ng, [&](long entry) {
    const auto g = static_cast<int>(entry - 1);
    io.place = {"group", g, -1, -1};
    WalkGroup(io, p.Groups[static_cast<size_t>(g)]);
  }, groupsStart);
  io.place = {};

  // The recording section follows exactly when the value written here is
  // not 0: the writer writes 0 whenever it leaves the section out.
  int16_t exists = p.RecordingExists;
  if constexpr (!IO::kReading)
    if (d.Run.ParamScanOn != 0) exists = 0;
  io.I16(exists);
  if constexpr (IO::kReading) {
    if (io.recordingLeftOut) exists = 0;
    p.RecordingExists = exists;
  }
  io.I16(p.RecordingOn);
  io.I16(p.AutoManMode);  // the mode button takes any other value as manual
  if (exists != 0 && io.ok()) {
    if constexpr (IO::kReading) io.recordingBegun = true;
    WalkRecording(io, d);
  }

  if (HasUnitFlag(io.version)) {
    io.I16(d.CGSUnits);  // any value other than 0 is C.G.S.
  } else if constexpr (IO::kReading) {
    d.CGSUnits = 1;
  }
  if constexpr (IO::kReading) io.cgsUnits = d.CGSUnits != 0 ? 1 : 0;
}

}  // namespace

DesignWriteResult WriteDesignFile(const DesignFileData& data) {
  return WriteDesignFileAsVersion(data, kDesignVersionWritten);
}

DesignWriteResult WriteDesignFileAsVersion(const DesignFileData& data, int16_t version) {
  // The walks take their values by reference for the reader's sake; the
  // writer only reads them.
  auto& d = const_cast<DesignFileData&>(data);
  FileWriter io;
  io.design = &d.Design;
  long long elems = 0;
  for (const auto& g : d.Design.Groups) elems += static_cast<long long>(g.Elements.size());
  io.w.Reserve(static_cast<size_t>(4096 + elems * 12000));
  io.version = version;
  io.I16(version);
  WalkMainPart(io, d);
  DesignWriteResult result;
  result.mainPartDone = io.ok();
  if (io.ok()) {
    io.SectionMarker(kTrailingMarker20);
    WalkTrailingPart(io, d);
  }
  result.ok = io.ok();
  result.error = io.Error();
  result.nonFinite = io.w.TakeNonFinite();
  result.bytes = io.w.Take();
  return result;
}

namespace design_file {
void WalkMainPart(FileReader& io, DesignFileData& d) { qv::WalkMainPart(io, d); }
}  // namespace design_file

}  // namespace qv
