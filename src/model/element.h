// The element record: one uniformly magnetized rectangular prism of a
// device group, aligned with the axes (length along x, width along y,
// thickness along z), with its coupling lists, the engine's per-element
// tables and lists, the projected outline of the device drawing and the
// snapshots of a recorded animation.
//
// Conventions of every record in the model:
// - A default-constructed record is all zero (texts blank, lists empty),
//   like a record added at the end of an array.  The values a new element
//   gets from the element editor are NewElement()'s (model_ops.h).
// - Flags are int16_t holding -1 (true) and 0 (false) unless a comment says
//   1/0.
// - Lists counted from 1 (couplings, interactions, overlaps, snapshots,
//   recorded frames) are std::vector whose slot 0 is never used: entry k is
//   v[k].  A list with count n > 0 has at least n + 1 slots; a list with
//   count 0 may be empty.  Use OneBasedResize / OneBasedCount below.
// - Groups, elements and motion legs are counted from 0 (plain vectors);
//   their vectors may hold more slots than the record's count (a blank
//   slot 0 in an empty design or group).
// - Fields are in oersted (Oe), lengths in nm, currents in mA, element
//   angles in degrees, resistivity in micro-ohm cm.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// ---- Helpers shared by the records ---------------------------------------

// A text without the blanks before and after it (names and titles as the
// editors take them and the reports show them).
inline std::string TrimBlanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// A fixed-length text of N characters: assigning cuts it to N or pads it
// with blanks on the right, so it always holds exactly N characters.
// Texts are UTF-8 in memory (Latin-1 in files): a character is counted as
// one whatever its byte length, and a cut never splits one.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kLength = N;

  FixedText() : s_(N, ' ') {}
  FixedText(std::string_view v) { Assign(v); }  // NOLINT: implicit by design
  FixedText& operator=(std::string_view v) {
    Assign(v);
    return *this;
  }

  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }  // NOLINT
  // The text without its trailing blanks.
  std::string Trimmed() const {
    std::size_t end = s_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s_.substr(0, end + 1);
  }

  bool operator==(const FixedText& o) const { return s_ == o.s_; }
  // Compares as fixed texts: "abc" equals "abc" padded with blanks.
  bool operator==(std::string_view v) const { return s_ == FixedText(v).s_; }

 private:
  void Assign(std::string_view v) {
    std::size_t bytes = 0, chars = 0;
    while (bytes < v.size() && chars < N) {
      bytes += Utf8SeqLength(v, bytes);
      ++chars;
    }
    s_.assign(v.substr(0, bytes));
    s_.append(N - chars, ' ');
  }
  // Byte length of the character starting at v[i]: a lead byte and its
  // continuation bytes; a stray byte counts as one character.
  static std::size_t Utf8SeqLength(std::string_view v, std::size_t i) {
    const auto c = static_cast<unsigned char>(v[i]);
    std::size_t n = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (c >= 0xF8) n = 1;
    for (std::size_t k = 1; k < n; ++k) {
      if (i + k >= v.size() || (static_cast<unsigned char>(v[i + k]) & 0xC0) != 0x80) return k;
    }
    return n;
  }
  std::string s_;
};

// Lists counted from 1: resizes v so that entries 1 to count exist, keeping
// the entries already there (count <= 0 empties the list).
template <class T>
void OneBasedResize(std::vector<T>& v, long count) {
  if (count <= 0) {
    v.clear();
  } else {
    v.resize(static_cast<std::size_t>(count) + 1);
  }
}
// Number of entries 1..n a list counted from 1 can hold.
template <class T>
long OneBasedCount(const std::vector<T>& v) {
  return v.empty() ? 0 : static_cast<long>(v.size()) - 1;
}
// Entries 1..count that a list counted from 1 really holds (none for a
// count below 1): a count and its list may differ, as in a design read
// from a file.
template <class T>
long OneBasedHeld(long count, const std::vector<T>& v) {
  const long held = OneBasedCount(v);
  return count <= 0 ? 0 : count < held ? count : held;
}

// A 19 x 37 table over the engine's direction grid: polar index i = 0..18
// (0 to 180 degrees in 10-degree steps) by azimuth index j = 0..36 (0 to
// 360 degrees), node (i, j) stored at position i + 19 j.
struct DirGridTable {
  static constexpr int kPolarSteps = 19;
  static constexpr int kAzimSteps = 37;
  static constexpr int kSize = kPolarSteps * kAzimSteps;  // 703

  std::array<float, kSize> v{};

  float& operator()(int i, int j) { return v[static_cast<std::size_t>(i + kPolarSteps * j)]; }
  float operator()(int i, int j) const { return v[static_cast<std::size_t>(i + kPolarSteps * j)]; }
  bool operator==(const DirGridTable&) const = default;
};

// Magnet types (ElemRec.MagnetType).
enum MagnetTypeCode : int16_t {
  kMagnetic = 0,     // "Magnetic"
  kNonmagnetic = 1,  // "Nonmagnetic"
  kFixedMagnet = 2,  // "Fixed Magnet"
  kSoftMagnet = 3,   // "Soft Magnet"
};

// Coupling planes (XCouplingRec.Plane, GCouplingRec.Plane).
enum CouplingPlaneCode : int16_t {
  kPlaneXY = 0,  // "X - Y"
  kPlaneYZ = 1,  // "Y - Z"
  kPlaneZX = 2,  // "Z - X"
};

// The plane a stored coupling plane means: 0 "X - Y", 1 "Y - Z", any other
// value "Z - X".  The engine, the report and the element editor all read
// the field through this.
constexpr CouplingPlaneCode CouplingPlaneOf(int16_t plane) {
  return plane == kPlaneXY ? kPlaneXY : plane == kPlaneYZ ? kPlaneYZ : kPlaneZX;
}

// Permeability modes (ElemRec.PermMode).
enum PermModeCode : int16_t {
  kPermNormal = 0,         // "Normal"
  kPermPlusInfinity = 1,   // "+ Infinity"
  kPermMinusInfinity = 2,  // "- Infinity"
};

// The mode a stored PermMode means: 1 "+ Infinity", 2 "- Infinity", any
// other value "Normal".  The engine and the element editor read the field
// through this.
constexpr PermModeCode PermModeOf(int16_t mode) {
  return mode == kPermPlusInfinity    ? kPermPlusInfinity
         : mode == kPermMinusInfinity ? kPermMinusInfinity
                                      : kPermNormal;
}

// The factor the calculation applies to one component of an element's
// summed field for its ignore flag (ElemRec.CondX, CondY, CondZ): 1 - flag,
// so 0 keeps the component, 1 ignores it (exactly 0, whatever the field)
// and any other value scales it by 1 - flag.
constexpr float ConditionFactor(int16_t flag) {
  return flag == 1 ? 0.0f : static_cast<float>(1 - flag);
}
// Whether the component is ignored (its factor is 0): the calculation
// preferences' "Ignore" box shows this.
constexpr bool ComponentIgnored(int16_t flag) { return flag == 1; }

// What a window stores for a coded field it shows through one of the
// readings above: the stored value while the user left the control at what
// it showed (a value the control cannot show stays as it was), else the
// user's choice.
template <class Shown>
constexpr int16_t KeptUnlessChanged(int16_t stored, Shown shown, int16_t chosen) {
  return chosen == static_cast<int16_t>(shown) ? stored : chosen;
}

// ---- Coupling, interaction, overlap and snapshot records -----------------

// One exchange coupling of an element.  The engine's constructor gives
// PartnerGroup = the current group, PartnerElem = the chosen element and
// Active = 1; a default record is all zero.
struct XCouplingRec {
  int16_t Reserved = 0;      // kept in the design file
  int16_t PartnerGroup = 0;  // group index of the partner (from 0)
  int16_t PartnerElem = 0;   // element index of the partner in that group (from 0)
  float Overlap = 0;         // fraction of this element's face covered by the partner
  float Field = 0;           // exchange coupling field, Oe
  int16_t Plane = 0;         // CouplingPlaneCode, read through CouplingPlaneOf
  int16_t Active = 0;        // 1 active, 0 off (its Overlap is then 0)

  bool operator==(const XCouplingRec&) const = default;
};

// One GMR coupling of an element.  The engine's constructor gives Ratio =
// 100 and Active = 1; a default record (and one read from a file) is all
// zero.
struct GCouplingRec {
  int16_t Reserved = 0;      // kept in the design file
  int16_t PartnerGroup = 0;  // group index of the partner (from 0)
  int16_t PartnerElem = 0;   // element index of the partner (from 0)
  float Factor = 0;          // overlap fraction times Ratio / 100
  float Ratio = 0;           // GMR ratio, percent
  int16_t Plane = 0;         // CouplingPlaneCode, read through CouplingPlaneOf
  int16_t Active = 0;        // not stored in the design file; read by nothing
  float Reserved2 = 0;       // not stored in the design file; read by nothing

  bool operator==(const GCouplingRec&) const = default;
};

// The magnetostatic coupling of one source element on an element.
struct InteractionEntry {
  int16_t SrcGroup = 0;  // group index of the source (from 0)
  int16_t SrcElem = 0;   // element index of the source within its group (from 0)
  // Coef[3 (f - 1) + c], f = 1..6 the source face, c = 1..3 the component
  // x, y, z: the field (Oe) per unit surface charge density (emu/cm^3)
  // averaged over this element's sample points.  Slot 0 is never used.
  std::array<float, 19> Coef{};

  bool operator==(const InteractionEntry&) const = default;
};

// One element's overlap fraction along another element's current axis and
// the field one milliampere in that other element produces here.
struct OverlapEntry {
  int16_t SrcGroup = 0;  // group index of the other element (from 0)
  int16_t SrcElem = 0;   // element index within its group (from 0)
  float Overlap = 0;     // fraction of the extent alongside the other conductor
  float HPerMaX = 0;     // field per mA, kA/m per mA
  float HPerMaY = 0;
  float HPerMaZ = 0;

  bool operator==(const OverlapEntry&) const = default;
};

// One element in one recorded animation frame.
struct ElemSnapshotRec {
  float AbsX = 0, AbsY = 0, AbsZ = 0;  // absolute origin, nm
  float Mx = 0, My = 0, Mz = 0;        // magnetization direction
  // HIntX..HEffZ in record order (interaction, pinning, current,
  // anisotropy, exchange, effective; x, y, z each), Oe; 0-based.
  std::array<float, 18> Fields{};

  bool operator==(const ElemSnapshotRec&) const = default;
};

// ---- The element record ---------------------------------------------------

struct ElemRec {
  FixedText<50> Name;                          // element description
  float Length = 0, Width = 0, Thickness = 0;  // edges along x, y, z, nm
  float Spare1 = 0;                            // reserved, no use
  // Sizes for which the demagnetizing factors and shape table were built, nm.
  float PrevLength = 0, PrevWidth = 0, PrevThickness = 0;
  float Spare2 = 0;                    // reserved; kept in the design file
  float RelX = 0, RelY = 0, RelZ = 0;  // origin relative to the previous element, nm
  float UpperField = 0;   // the editor's coupling-field box; calculations use the couplings'
  float LowerField = 0;   // always 0
  float Ms = 0;           // magnetization, kA/m (= emu/cm^3)
  float PrevMs = 0;       // Ms for which the tables were built
  float Resistivity = 0;  // micro-ohm cm
  float AnisPolar = 0, AnisAzim = 0;           // uniaxial anisotropy axis, degrees
  float AnisField = 0;                         // anisotropy field, Oe
  float PinAzim = 0;                           // pinning field azimuth, degrees
  float PinField = 0;                          // pinning field magnitude, Oe
  int16_t GmrEnabled = 0;                      // flag: "Enable GMR coupling in source element"
  int16_t Spare3 = 0, Spare4 = 0, Spare5 = 0;  // reserved, no use
  // Direction cosines of the summed field in the easy-axis frame.
  float HDir1 = 0, HDir2 = 0, HDir3 = 0;
  float PrevHDir1 = 0, PrevHDir2 = 0, PrevHDir3 = 0;  // direction of the last projection table
  float Nx = 0, Ny = 0, Nz = 0;                       // demagnetizing factors (sum 4 pi)
  float NAxis1 = 0, NAxis2 = 0, NAxis3 = 0;           // factors in the easy-axis frame
  int16_t Spare6 = 0, Spare7 = 0;                     // reserved, no use
  int32_t Spare8 = 0;                                 // reserved, no use
  float Mx = 0, My = 0, Mz = 0;                       // magnetization unit vector
  float PrevMx = 0, PrevMy = 0, PrevMz = 0;           // previous direction
  float Spare9 = 0, Spare10 = 0, Spare11 = 0;         // reserved; kept in the design file
  float SavedMx = 0, SavedMy = 0, SavedMz = 0;        // saved for the static stability test
  FixedText<25> Material;                             // material name
  int16_t Spare12 = 0, Spare13 = 0;                   // reserved, no use
  int16_t CurIndependent = 0;                         // flag: the element has its own current
  int16_t CurCommon = 0;                              // flag: on the group's common circuit
  int16_t CurAxis = 0;                                // axis of current flow: 0 x, 1 y, 2 z
  int16_t PrevCurAxis = 0;                            // CurAxis of the last overlap list
  float Current = 0;                                  // mA
  float GmrRatioOld = 0;                     // GMR ratio shown before a coupling is chosen, percent
  float Spare14 = 0;                         // reserved, no use
  std::array<float, 8> CornerX{};            // projected x of the 8 corners (0-based)
  std::array<float, 8> Spare15{};            // reserved, no use
  std::array<float, 8> CornerY{};            // projected y of the 8 corners (0-based)
  float ViewBaseX = 0;                       // projected horizontal base
  float Spare16 = 0;                         // reserved; kept in the design file
  float ViewShiftY = 0;                      // projected vertical shift
  float Spare17 = 0;                         // reserved; kept in the design file
  float ViewDepth = 0;                       // depth for the drawing order
  float HApplX = 0, HApplY = 0, HApplZ = 0;  // applied field at the element, Oe
  float Damping = 0;                         // damping constant, GHz/Oe
  float GyroRatio = 0;                       // gyromagnetic g factor
  int16_t IsNew = 0;                     // flag: not yet accepted (accepting derives Mx, My, Mz)
  std::vector<XCouplingRec> XCouplings;  // 1..NumXC
  std::vector<GCouplingRec> GCouplings;  // 1..NumGC
  float AbsX = 0, AbsY = 0, AbsZ = 0;    // absolute origin (lowest corner), nm
  float PrevAbsX = 0, PrevAbsY = 0, PrevAbsZ = 0;  // position at the last table update, nm
  int16_t Spare18 = 0;                             // reserved; kept in the design file
  float VolFraction = 0;            // element volume over the group's magnetic volume
  float CurShare = 0;               // share of the group current
  float MagAzim = 0, MagPolar = 0;  // initial magnetization direction, degrees
  float PinPolar = 0;               // pinning field polar angle, degrees
  int16_t MagnetType = 0;           // MagnetTypeCode
  int16_t NumXC = 0, NumGC = 0;     // exchange and GMR coupling counts
  DirGridTable FieldProj;           // field-projection table
  int16_t NumInteractions = 0;
  std::vector<InteractionEntry> Interactions;  // 1..NumInteractions
  InteractionEntry SpareInteraction;           // reserved; kept in the design file
  DirGridTable SelfEnergy;                     // shape self-energy table
  float HIntX = 0, HIntY = 0, HIntZ = 0;       // field of the other elements, Oe
  float HPinX = 0, HPinY = 0, HPinZ = 0;       // pinning field, Oe
  float HCurX = 0, HCurY = 0, HCurZ = 0;       // field of the currents
  float HAnisX = 0, HAnisY = 0, HAnisZ = 0;    // anisotropy field, Oe
  float HExchX = 0, HExchY = 0, HExchZ = 0;    // exchange field, Oe
  float HEffX = 0, HEffY = 0, HEffZ = 0;       // total effective field (dynamic)
  float HSumX = 0, HSumY = 0, HSumZ = 0;       // summed field, conditioned components zeroed
  float HDemX = 0, HDemY = 0, HDemZ = 0;       // self field less its part along M
  float Spare19 = 0;                           // reserved, no use
  int16_t CondX = 0, CondY = 0, CondZ = 0;     // ignore flags: ConditionFactor, ComponentIgnored
  int16_t Hemisphere = 0;                      // +1 or -1: sense along the easy axis
  int16_t NumOverlaps = 0;
  std::vector<OverlapEntry> Overlaps;                   // 1..NumOverlaps
  int32_t OutlineColor = 0;                             // 0x00BBGGRR
  int32_t ArrowColor = 0;                               // 0x00BBGGRR
  int16_t ArrowDensity = 0;                             // arrows per side, 1 to 10
  float Rate = 0, HEffAbs = 0, AlphaN = 0, GammaN = 0;  // dynamic solver scratch
  float Spare20 = 0;                                    // reserved, no use
  float StepN = 0, StepAngle = 0;          // normalized time step, angle of the last step
  std::vector<ElemSnapshotRec> Snapshots;  // 1..frame count
  float AmrRatio = 0;                      // AMR ratio, percent
  float TurnAngle = 0;                     // angle between new and previous direction, radians
  float Spare21 = 0;                       // reserved, no use
  float CosMH = 0;                         // cosine of the angle between magnetization and field
  int16_t Spare22 = 0;                     // reserved, no use
  float Permeability = 0;                  // relative permeability
  int16_t PermMode = 0;                    // PermModeCode, read through PermModeOf
  float SoftMs = 0;                        // magnetization magnitude of a soft magnet
  float PrevSoftMs = 0;                    // previous SoftMs, for convergence

  bool operator==(const ElemRec&) const = default;
};

}  // namespace qv
