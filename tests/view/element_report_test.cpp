/*
 * Checks that ElementReportText turns one element of a group into a report whose lines are joined
 * by "\r\n". The first two tests compare whole texts built from the shared Fixture, once in CGS
 * without dynamics and once in SI with dynamics. The third probes single lines for the other
 * branches. The last drives ShowElementReport through the ViewToResults hook on reset global
 * program state, then restores the hook and the state so later tests start clean.
 */
#include "view/element_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv::test {
namespace {

// Builds the text a report must equal: "\r\n" goes between lines and not after the last, so an
// empty vector gives "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) s += "\r\n";
    s += lines[i];
  }
  return s;
}

// Element 0: a free layer with one exchange coupling to element 1 and two
// GMR couplings, the second to element 7, outside the group.
GroupRec Fixture() {
  GroupRec g;
  ElemRec e;
  e.Name = "Free layer";
  e.Material = "Permalloy";
  e.AbsX = 0, e.AbsY = 10, e.AbsZ = 20.5f;
  e.Length = 100, e.Width = 50, e.Thickness = 5;
  // The three factors sum to about 12.566, which is 4*pi. The SI report divides each by 4*pi, so
  // 0.5 becomes 0.03978873.
  e.Nx = 0.5f, e.Ny = 1.25f, e.Nz = 10.816370614f;
  e.MagnetType = kMagnetic;
  e.Ms = 800;
  e.Mx = 0.6f, e.My = -0.8f, e.Mz = 0;
  e.NumXC = 1;
  // Slot 0 stays default and only slot 1 is filled; with NumXC = 1 the report prints exactly one
  // coupling, the one to element 1.
  e.XCouplings.resize(2);
  e.XCouplings[1].PartnerElem = 1;
  e.XCouplings[1].Field = 100;
  e.XCouplings[1].Plane = kPlaneXY;
  // -1 is reported as "Independent circuit" and 0 as "Common circuit"; CurAxis 1 reads as the
  // y-axis.
  e.CurIndependent = -1;
  e.CurAxis = 1;
  e.Resistivity = 21.5f;
  e.Current = 2.5f;
  e.PinPolar = 90, e.PinAzim = 180, e.PinField = 100;
  e.NumGC = 2;
  e.GCouplings.resize(3);
  // 0 reads as disabled and -1 as enabled, as the third test shows.
  e.GmrEnabled = 0;
  e.GCouplings[1].PartnerElem = 1;
  e.GCouplings[1].Factor = 0.35f;
  e.GCouplings[1].Plane = kPlaneYZ;
  // Element 7 lies past NumElems, so the report prints its number with an empty name.
  e.GCouplings[2].PartnerElem = 7;
  e.GCouplings[2].Factor = 1;
  e.GCouplings[2].Plane = kPlaneZX;
  e.AnisPolar = 90, e.AnisAzim = 0, e.AnisField = 5;
  e.HIntX = 12.5f, e.HIntY = -3, e.HIntZ = 0;
  e.HExchX = 100;
  e.HPinX = -100;
  e.HCurY = 0.001f;
  e.HAnisX = 5;
  // In the SI dynamic report the damping is scaled by 4*pi, so 1 becomes 12.56637.
  e.Damping = 1;
  e.GyroRatio = 2.1f;
  ElemRec partner;
  // The leading spaces are not kept: the report shows "1 - Pinned layer".
  partner.Name = "  Pinned layer";
  g.Elements = {e, partner};
  g.NumElems = 2;
  return g;
}

// Called with cgs 1 and dynamic false: fields stay in Oe as stored, and there is no DYNAMIC
// PROPERTIES section.
TEST(ElementReport, StaticInCgsGolden) {
  const std::vector<std::string> golden = {
      "DESCRIPTION: Free layer                                        ",
      "MATERIAL PROFILE: Permalloy                ",
      "",
      "FILM GEOMETRY: ",
      "Geometric origin (x,y,z) = (0,10,20.5) nm",
      "Length = 100 nm",
      "Width = 50 nm",
      "Thickness = 5 nm",
      "",
      "DEMAGNETIZATION FACTORS(Nx+Ny+Nz = 4*pi): ",
      "(Nx,Ny,Nz) = (0.5,1.25,10.81637)",
      "",
      "MAGNETIZATION STATE: ",
      "Layer is ferromagnetic",
      "Magnetization = 800 emu/cm^3",
      "Direction cosines (mx,my,mz) = (0.6,-0.8,0)",
      "",
      "EXCHANGE COUPLING :",
      "Coupled to element \"1 - Pinned layer, in the X-Y plane,\", by a field of 100 Oe",
      "",
      "ELECTRICAL PROPERTIES:",
      "Layer is connected to Independent circuit",
      "Direction of current flow = Along y-axis",
      "Resistivity = 21.5 microOhm-cm",
      "Applied current = 2.5 mA",
      "",
      "PINNNG FIELD:",
      "Polar coordinate = 90 Deg.",
      "Azimuthal coordinate = 180 Deg.",
      "Magnitude of pinning field = 100 Oe",
      "",
      "GMR COUPLING : GMR coupling is disabled",
      "Coupled to element \"1 - Pinned layer, in the Y-Z plane,\", by a ratio of 35 percent",
      "Coupled to element \"7 - , in the Z-X plane,\", by a ratio of 100 percent",
      "",
      "MAGNETIC UNIAXIAL ANSOTROPY:",
      "Polar angular coordinate =  90 Deg.",
      "Azimuthal angular coordinate = 0 Deg.",
      "Anisotropy Field Magnitude  = 5 Oe",
      "",
      "INTERNAL MAGNETIC FIELDS (Hx, Hy, Hz) (Oe):",
      "Interlayer Magnetostatic field =  (12.5,-3,0)",
      "Exchange coupling field =  (100,0,0)",
      "Pining field =  (-100,0,0)",
      "Self Field =  (0,0.001,0)",
      "Anisotropy Field  =  (5,0,0)"};
  EXPECT_EQ(ElementReportText(Fixture(), 0, 1, false), Joined(golden));
}

// In SI every field is divided by 4*pi, so 100 Oe becomes 7.957747 kA/m, while the magnetization
// keeps its number. The exchange line alone prints the full double.
TEST(ElementReport, DynamicInSiGolden) {
  const std::vector<std::string> golden = {
      "DESCRIPTION: Free layer                                        ",
      "MATERIAL PROFILE: Permalloy                ",
      "",
      "FILM GEOMETRY: ",
      "Geometric origin (x,y,z) = (0,10,20.5) nm",
      "Length = 100 nm",
      "Width = 50 nm",
      "Thickness = 5 nm",
      "",
      "DEMAGNETIZATION FACTORS(Nx+Ny+Nz = 1): ",
      "(Nx,Ny,Nz) = (0.03978873,0.09947184,0.8607394)",
      "",
      "MAGNETIZATION STATE: ",
      "Layer is ferromagnetic",
      "Magnetization = 800 kA/m",
      "Direction cosines (mx,my,mz) = (0.6,-0.8,0)",
      "",
      "EXCHANGE COUPLING :",
      "Coupled to element \"1 - Pinned layer, in the X-Y plane,\", by a field of 7.95774683356285 "
      "kA/m",
      "",
      "ELECTRICAL PROPERTIES:",
      "Layer is connected to Independent circuit",
      "Direction of current flow = Along y-axis",
      "Resistivity = 21.5 microOhm-cm",
      "Applied current = 2.5 mA",
      "",
      "PINNNG FIELD:",
      "Polar coordinate = 90 Deg.",
      "Azimuthal coordinate = 180 Deg.",
      "Magnitude of pinning field = 7.957747 kA/m",
      "",
      "GMR COUPLING : GMR coupling is disabled",
      "Coupled to element \"1 - Pinned layer, in the Y-Z plane,\", by a ratio of 35 percent",
      "Coupled to element \"7 - , in the Z-X plane,\", by a ratio of 100 percent",
      "",
      "MAGNETIC UNIAXIAL ANSOTROPY:",
      "Polar angular coordinate =  90 Deg.",
      "Azimuthal angular coordinate = 0 Deg.",
      "Anisotropy Field Magnitude  = 0.3978873 kA/m",
      "",
      "INTERNAL MAGNETIC FIELDS (Hx, Hy, Hz) (kA/m):",
      "Interlayer Magnetostatic field =  (0.9947184,-0.2387324,0)",
      "Exchange coupling field =  (7.957747,0,0)",
      "Pining field =  (-7.957747,0,0)",
      "Self Field =  (0,7.957747E-05,0)",
      "Anisotropy Field  =  (0.3978873,0,0)",
      "",
      "DYNAMIC PROPERTIES:",
      "Damping Constant (GHz/kA/m) =  12.56637",
      "Gyromagnetic Ratio = 2.1"};
  EXPECT_EQ(ElementReportText(Fixture(), 0, 0, true), Joined(golden));
}

TEST(ElementReport, NoCouplingsSoftMagnetAndEnabledGmr) {
  GroupRec g = Fixture();
  ElemRec& e = g.Elements[0];
  e.NumXC = 0;
  e.XCouplings.clear();
  e.NumGC = 0;
  e.GCouplings.clear();
  e.MagnetType = kSoftMagnet;
  e.SoftMs = 321.5f;
  e.CurIndependent = 0;
  // Besides 1 (y), any other value reads as z, as the "z-axis" check below shows.
  e.CurAxis = 5;  // any other axis reads as z
  for (int16_t cgs : {0, 1}) {
    const std::string text = ElementReportText(g, 0, cgs, false);
    EXPECT_NE(text.find("\r\nEXCHANGE COUPLING : None\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nGMR COUPLING : None\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nLayer is soft magnet\r\n"), std::string::npos);
    // The magnetization is the same number in both unit systems.
    EXPECT_NE(text.find(cgs ? "Magnetization = 321.5 emu/cm^3" : "Magnetization = 321.5 kA/m"),
              std::string::npos);
    EXPECT_NE(text.find("Layer is connected to Common circuit\r\n"
                        "Direction of current flow = Along z-axis"),
              std::string::npos);
  }
  // Restores element 0 from a fresh fixture so its couplings come back, and only GmrEnabled
  // differs.
  e = Fixture().Elements[0];
  e.GmrEnabled = -1;
  const std::string text = ElementReportText(g, 0, 1, false);
  EXPECT_NE(text.find("\r\nGMR COUPLING : GMR coupling is enabled\r\nCoupled to element \"1 - "),
            std::string::npos);
  // Indexed by MagnetType 0 to 3; the fixture's kMagnetic is the one reported as ferromagnetic.
  const char* kinds[] = {"ferromagnetic", "nonmagnetic", "Permanent magnet", "soft magnet"};
  for (int16_t t = 0; t < 4; ++t) {
    e.MagnetType = t;
    EXPECT_NE(ElementReportText(g, 0, 1, false).find(std::string("Layer is ") + kinds[t] + "\r\n"),
              std::string::npos);
  }
}

TEST(ElementReport, CaptionAndShownThroughTheResultsWindow) {
  ResetProgramState();
  // Group 0 is empty and the fixture sits at index 1, so the caption must show group number 1.
  ProbDef.Groups = {GroupRec{}, Fixture()};
  ProbDef.NumGroups = 2;
  CGSUnits = 1;
  // With CGSUnits = 1 and calc method 1, the shown text equals ElementReportText with cgs 1 and
  // dynamic true.
  SetCalcMethod(1);
  std::vector<std::string> shown;
  int left = -1, top = -1;
  ViewToResults.ShowReportText = [&](const std::string& c, const std::string& t, int l, int tp) {
    shown = {c, t};
    left = l, top = tp;
  };
  // Element index 5 does not exist in group 1, so the hook must not be called at all.
  ShowElementReport(1, 5);  // no such element
  EXPECT_TRUE(shown.empty());
  ShowElementReport(1, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Group 1: Free layer" + std::string(40, ' '));
  EXPECT_EQ(shown[1], ElementReportText(ProbDef.Groups[1], 0, 1, true));
  EXPECT_EQ(left, 0);  // no window bound for the placement
  EXPECT_EQ(top, 0);
  // Unbinds the hook and resets globals so later tests see no leftover state.
  ViewToResults = ViewResultsHooks{};
  ResetProgramState();
  SetCalcMethod(0);
}

}  // namespace
}  // namespace qv::test
