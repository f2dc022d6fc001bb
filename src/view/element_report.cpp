/*
 * Builds the plain-text element report and hands it to whichever window is bound through the two
 * hook structs. ElementReportText reads one ElemRec of a group and takes the exchange, GMR,
 * field-magnitude and damping lines from the report-text helpers. It joins everything with Lines.
 * ShowElementReport wraps this for ProbDef, adds a caption and a place from ReportPlace, and
 * passes them to ViewToResults. Each hook is tested before it is called, so the report is built
 * whether or not a window is bound.
 */
#include "view/element_report.h"

#include <cstddef>
#include <string_view>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/report_text.h"

namespace qv {

// Global hook sets filled by the windows. Both start empty, and every use below tests the
// std::function first.
ViewResultsHooks ViewToResults;
ReportPlacementHooks ReportPlace;

namespace {

// Every number in the report passes through single precision here before general formatting.
std::string G(float v) { return FormatGeneral(v); }

const char* KindText(int16_t type) {
  switch (type) {
    case kMagnetic:
      return "ferromagnetic";
    case kNonmagnetic:
      return "nonmagnetic";
    case kFixedMagnet:
      return "Permanent magnet";
    case kSoftMagnet:
      return "soft magnet";
    default:
      // An unknown magnet type gives an empty kind, so the line reads "Layer is " with nothing
      // after it.
      return "";
  }
}

const char* AxisText(int16_t axis) {
  switch (axis) {
    case 0:
      return "Along x-axis";
    case 1:
      return "Along y-axis";
    // Any axis code other than 0 and 1, including a negative one, reads as z.
    default:
      return "Along z-axis";
  }
}

class Lines {
 public:
  void Add(std::string_view s) {
    // The separator goes before every line but the first. The text therefore never ends with CR
    // LF, and an empty Add still makes a blank line.
    if (!first_) text_ += "\r\n";
    first_ = false;
    text_ += s;
  }
  // Moves the text out, leaving the object with a valid but unspecified string; nothing here uses
  // it afterwards.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  bool first_ = true;
};

}  // namespace

std::string ElementReportText(const GroupRec& group, int e, int16_t cgsUnits, bool dynamicCalc) {
  const ElemRec* held = ElemAt(group, e);
  if (!held) return "";
  const ElemRec& el = *held;
  // Any non-zero cgsUnits means CGS. With SI, f = SiDisplayFactor() scales the Oe fields and the
  // demagnetizing factors.
  const bool si = cgsUnits == 0;
  const float f = si ? SiDisplayFactor() : 1.0f;
  // A value held in Oe as shown, rounded to single precision.
  auto shown = [f](float v) { return G(static_cast<float>(v * f)); };
  // A parenthesised triple built through shown. The demagnetizing factors and internal fields
  // scale by f; geometry, angles and direction cosines go through G unscaled.
  auto vec = [&](float x, float y, float z) {
    std::string s = "(";
    s += shown(x);
    s += ',';
    s += shown(y);
    s += ',';
    s += shown(z);
    s += ')';
    return s;
  };

  Lines out;
  out.Add("DESCRIPTION: " + el.Name.str());
  out.Add("MATERIAL PROFILE: " + el.Material.str());
  out.Add("");
  out.Add("FILM GEOMETRY: ");
  out.Add("Geometric origin (x,y,z) = (" + G(el.AbsX) + "," + G(el.AbsY) + "," + G(el.AbsZ) +
          ") nm");
  out.Add("Length = " + G(el.Length) + " nm");
  out.Add("Width = " + G(el.Width) + " nm");
  out.Add("Thickness = " + G(el.Thickness) + " nm");
  out.Add("");
  out.Add(si ? "DEMAGNETIZATION FACTORS(Nx+Ny+Nz = 1): "
             : "DEMAGNETIZATION FACTORS(Nx+Ny+Nz = 4*pi): ");
  out.Add("(Nx,Ny,Nz) = " + vec(el.Nx, el.Ny, el.Nz));
  out.Add("");
  out.Add("MAGNETIZATION STATE: ");
  out.Add(std::string("Layer is ") + KindText(el.MagnetType));
  // A soft magnet reports SoftMs in place of Ms. Neither is multiplied by f; only the unit text
  // changes.
  out.Add("Magnetization = " + G(el.MagnetType == kSoftMagnet ? el.SoftMs : el.Ms) +
          (si ? " kA/m" : " emu/cm^3"));
  out.Add("Direction cosines (mx,my,mz) = (" + G(el.Mx) + "," + G(el.My) + "," + G(el.Mz) + ")");
  out.Add("");

  const std::vector<std::string> exchange = ExchangeCouplingLines(group, el, si, f);
  // Empty helper output writes a single None line instead of a heading with nothing under it.
  if (exchange.empty()) {
    out.Add("EXCHANGE COUPLING : None");
  } else {
    out.Add("EXCHANGE COUPLING :");
    for (const std::string& line : exchange) out.Add(line);
  }
  out.Add("");

  out.Add("ELECTRICAL PROPERTIES:");
  // Only -1 counts as independent; 0 or any other value reads Common.
  out.Add(std::string("Layer is connected to ") +
          (el.CurIndependent == -1 ? "Independent" : "Common") + " circuit");
  out.Add(std::string("Direction of current flow = ") + AxisText(el.CurAxis));
  out.Add("Resistivity = " + G(el.Resistivity) + " microOhm-cm");
  out.Add("Applied current = " + G(el.Current) + " mA");
  out.Add("");

  out.Add("PINNNG FIELD:");
  out.Add("Polar coordinate = " + G(el.PinPolar) + " Deg.");
  out.Add("Azimuthal coordinate = " + G(el.PinAzim) + " Deg.");
  out.Add("Magnitude of pinning field = " + FieldMagnitudeText(el.PinField, si, f));
  out.Add("");

  const std::vector<std::string> gmr = GmrCouplingLines(group, el);
  if (gmr.empty()) {
    out.Add("GMR COUPLING : None");
  } else {
    // The enabled/disabled text appears only when GMR lines exist. GmrEnabled -1 reads enabled,
    // and any other value disabled.
    out.Add(std::string("GMR COUPLING : GMR coupling is ") +
            (el.GmrEnabled == -1 ? "enabled" : "disabled"));
    for (const std::string& line : gmr) out.Add(line);
  }
  out.Add("");

  out.Add("MAGNETIC UNIAXIAL ANSOTROPY:");
  out.Add("Polar angular coordinate =  " + G(el.AnisPolar) + " Deg.");
  out.Add("Azimuthal angular coordinate = " + G(el.AnisAzim) + " Deg.");
  out.Add("Anisotropy Field Magnitude  = " + FieldMagnitudeText(el.AnisField, si, f));
  out.Add("");

  out.Add(si ? "INTERNAL MAGNETIC FIELDS (Hx, Hy, Hz) (kA/m):"
             : "INTERNAL MAGNETIC FIELDS (Hx, Hy, Hz) (Oe):");
  out.Add("Interlayer Magnetostatic field =  " + vec(el.HIntX, el.HIntY, el.HIntZ));
  out.Add("Exchange coupling field =  " + vec(el.HExchX, el.HExchY, el.HExchZ));
  out.Add("Pining field =  " + vec(el.HPinX, el.HPinY, el.HPinZ));
  out.Add("Self Field =  " + vec(el.HCurX, el.HCurY, el.HCurZ));
  out.Add("Anisotropy Field  =  " + vec(el.HAnisX, el.HAnisY, el.HAnisZ));
  // The dynamic section appears only for a dynamic calculation. Damping goes through DampingText
  // with the same unit choice.
  if (dynamicCalc) {
    out.Add("");
    out.Add("DYNAMIC PROPERTIES:");
    out.Add(DampingText(el.Damping, si, f));
    out.Add("Gyromagnetic Ratio = " + G(el.GyroRatio));
  }
  return out.Take();
}

std::string ElementReportCaption(int g, const ElemRec& el) {
  return "Group " + FormatGeneral(static_cast<int32_t>(g)) + ": " + el.Name.str();
}

void ShowElementReport(int16_t g, int16_t e) {
  const ElemRec* el = ElemAt(ProbDef, g, e);
  if (!el) return;
  const std::string caption = ElementReportCaption(g, *el);
  const std::string text =
      ElementReportText(ProbDef.Groups[static_cast<std::size_t>(g)], e, CGSUnits, DynamicCalc != 0);
  // The placement getters are the window's; nothing of the design is
  // referenced across them.
  const int left = ReportPlace.PictureRight ? ReportPlace.PictureRight() : 0;
  const int top =
      ReportPlace.ScreenHeight ? static_cast<int>(ReportPlace.ScreenHeight() * 1.5 / 7) : 0;
  // With no results window bound, the report is built and then dropped.
  if (ViewToResults.ShowReportText) ViewToResults.ShowReportText(caption, text, left, top);
}

}  // namespace qv
