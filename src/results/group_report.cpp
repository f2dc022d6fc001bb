/*
 * Builds the plain-text calculation report for one group. It writes a header, then one block per
 * held element covering geometry, magnetization, electrical properties, pinning, exchange and GMR
 * couplings and anisotropy, plus damping and gyro ratio under a dynamic calculation. Then it
 * writes the rows of one result table chosen by the report data type. CalcReportText writes it all
 * through a single PrintWriter and returns the text along with the non-finite numbers that writer
 * recorded. SaveCalcData takes the group, data type, units and calculation method from the program
 * state and hands the text to SaveResultFile.
 */
#include "results/group_report.h"

#include <algorithm>
#include <string_view>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/text_io.h"
#include "results/report_text.h"
#include "results/result_file.h"
#include "ui/host.h"

namespace qv {

namespace {

std::string G(float v) { return FormatGeneral(v); }

// An unknown type code gives an empty word, so the line reads "Element is " with nothing after it.
const char* TypeWord(int16_t type) {
  switch (type) {
    case kMagnetic: return "ferromagnetic";
    case kNonmagnetic: return "nonmagnetic";
    case kFixedMagnet: return "a permanent magnet";
    case kSoftMagnet: return "soft magnet";
    default: return "";
  }
}

// Only -1 counts as enabled; 0 and any other value print "disabled".
const char* Enabled(int16_t flag) { return flag == -1 ? "enabled" : "disabled"; }

void Line(PrintWriter& w, std::string_view text) { w.Text(text).EndLine(); }

void WriteElement(PrintWriter& w, const GroupRec& g, int e, bool si, float f, bool dynamic) {
  const ElemRec& el = g.Elements[static_cast<size_t>(e)];
  w.Text("---------- ELEMENT NUMBER ").Num(static_cast<int32_t>(e)).Text("-------------").EndLine();
  Line(w, "DESCRIPTION: " + el.Name.str());
  Line(w, "GEOMETRY:");
  Line(w, "Geometric origin (x,y,z) = (" + G(el.AbsX) + "," + G(el.AbsY) + "," + G(el.AbsZ) +
              ") nm");
  Line(w, "Length = " + G(el.Length) + " nm");
  Line(w, "Width =  " + G(el.Width) + " nm");
  Line(w, "Thickness =  " + G(el.Thickness) + " nm");
  Line(w, "MAGNETIZATION STATE:");
  Line(w, std::string("Element is ") + TypeWord(el.MagnetType));
  Line(w, "Magnetization =  " + G(el.Ms) + (si ? " kA/m" : " emu/cm^3"));
  w.EndLine();

  // -1 marks an independent circuit: the applied current shown below is then the element's own,
  // otherwise the group's common current.
  const bool independent = el.CurIndependent == -1;
  Line(w, "ELECTRICAL PROPERTIES:");
  Line(w, std::string("Layer is connected to ") + (independent ? "Independent" : "Common") +
              " circuit");
  // Only axis code 1 is transverse; every other code prints longitudinal.
  Line(w, std::string("Direction of current flow = ") +
              (el.CurAxis == 1 ? "Transverse" : "Longitudinal"));
  Line(w, "Resistivity = " + G(el.Resistivity) + " microOhm-cm");
  Line(w, "Applied current = " + G(independent ? el.Current : g.CommonCurrent) + " mA");
  w.EndLine();

  Line(w, "PINNNG FIELD:");
  Line(w, "Polar coordinate =  " + G(el.PinPolar) + " Deg." + "Azimuthal coordinate =  " +
              G(el.PinAzim) + " Deg.");
  Line(w, "Magnitude of pinning field = " + FieldMagnitudeText(el.PinField, si, f));

  // Exchange block: an empty line, the heading, then " None" or an empty
  // line followed by one line per coupling.
  w.EndLine();
  Line(w, "EXCHANGE COUPLING :");
  const std::vector<std::string> exchange = ExchangeCouplingLines(g, el, si, f);
  if (exchange.empty()) {
    Line(w, " None");
  } else {
    w.EndLine();
    for (const std::string& line : exchange) Line(w, line);
  }
  w.EndLine();

  // GMR block: an empty line, the heading, then " None" or the enabled
  // phrase followed by one line per coupling.
  w.EndLine();
  Line(w, "GMR COUPLING :");
  const std::vector<std::string> gmr = GmrCouplingLines(g, el);
  if (gmr.empty()) {
    Line(w, " None");
  } else {
    Line(w, std::string(" GMR coupling is ") + Enabled(el.GmrEnabled));
    for (const std::string& line : gmr) Line(w, line);
  }
  // This line is written whether or not there are GMR couplings, from the same flag as the enabled
  // phrase above.
  Line(w, std::string("Spin-polarized scattering is ") + Enabled(el.GmrEnabled));
  w.EndLine();

  Line(w, "MAGNETIC UNIAXIAL ANSOTROPY:");
  Line(w, "Polar angular coordinate =  " + G(el.AnisPolar) + " Deg." +
              "Azimuthal angular coordinate = " + G(el.AnisAzim) + " Deg.");
  Line(w, "Anisotropy Field Magnitude  = " + FieldMagnitudeText(el.AnisField, si, f));

  if (dynamic) {
    w.EndLine();
    w.EndLine();
    Line(w, "DYNAMIC PROPERTIES:");
    Line(w, DampingText(el.Damping, si, f));
    Line(w, "Gyromagnetic Ratio = " + G(el.GyroRatio));
  }
}

// Any data type other than the three report types writes nothing, not even a heading; columns
// within a row are separated by Zone.
void WriteTable(PrintWriter& w, const GroupRec& g, int16_t dataType, bool si, float f) {
  const ResultTable* t = nullptr;
  int32_t count = 0;
  switch (dataType) {
    case kReportField:
      Line(w, "EXTERNAL FIELD SEQUENCE OUTPUT:");
      w.Text(si ? "Magn. (kA/m)" : "Magn. (emu/cm^3)").Zone().Text("GMR (a.u)").Zone();
      w.Text(si ? "H (kA/m)" : "H (Oe)").Zone().Text("Azmth (Deg.)").Zone();
      w.Text("Polar (Deg.)").EndLine();
      t = &g.FieldTable;
      count = g.NumFieldPts;
      break;
    case kReportMotion:
      Line(w, "MOTION SEQUENCE OUTPUT:");
      w.Text(si ? "Mx. (kA/m)" : "Mx. (emu/cm^3)").Zone();
      w.Text(si ? "My. (kA/m)" : "My. (emu/cm^3)").Zone().Text("Mz. (emu/cc)").Zone();
      w.Text("GMR (a.u)").Zone().Text("Distance (nm)").EndLine();
      t = &g.PosTable;
      count = g.NumPosPts;
      break;
    case kReportTime:
      Line(w, "TIME SEQUENCE OUTPUT:");
      w.Text(si ? "Magn. (kA/m)" : "Magn. (emu/cm^3)").Zone().Text("Time (ns)").EndLine();
      t = &g.TimeTable;
      count = g.NumTimePts;
      break;
    default:
      return;
  }
  // Rows that the table really holds (a count past its end writes the rows
  // there are).
  const int32_t rows = std::min(count, t->LastRow());
  const int32_t cols = t->Cols();
  // Columns are 1-based; a column past the table's column count prints 0 instead of reading the
  // table, so every row keeps all of its columns. For example, a 4-column field table prints 0
  // under Polar.
  auto at = [&](int32_t c, int32_t r) { return c <= cols ? (*t)(c, r) : 0.0f; };
  // With a count of 50 and a last row of 40, rows 1 to 40 print; a count of 0 or below prints
  // none.
  for (int32_t r = 1; r <= rows; ++r) {
    switch (dataType) {
      case kReportField:
        // Field rows print magnetization from column 3, GMR from column 1, and the field from
        // column 2 times f, then azimuth and polar from columns 4 and 5.
        w.Num(at(3, r)).Zone().Num(at(1, r)).Zone().Num(static_cast<float>(at(2, r) * f));
        w.Zone().Num(at(4, r)).Zone().Num(at(5, r)).EndLine();
        break;
      case kReportMotion:
        w.Num(at(4, r)).Zone().Num(at(5, r)).Zone().Num(at(6, r)).Zone().Num(at(2, r));
        w.Zone().Num(at(1, r)).EndLine();
        break;
      default:
        // Time rows print magnetization from column 2, and column 1 divided by 100 under the time
        // heading.
        w.Num(at(2, r)).Zone().Num(static_cast<float>(at(1, r) / 100.0f)).EndLine();
        break;
    }
  }
}

}  // namespace

std::string CalcReportText(const GroupRec& group, int16_t dataType, int16_t cgsUnits,
                           bool dynamicCalc, std::vector<NonFiniteNumber>* nonFinite) {
  const bool si = cgsUnits == 0;
  // f converts fields to display units: the S.I. display factor when cgsUnits is 0, and 1 under
  // C.G.S. It is passed to the field columns, field magnitudes and damping text.
  const float f = si ? SiDisplayFactor() : 1.0f;
  PrintWriter w;
  Line(w, "CALCULATIONS FOR GROUP: " + group.Title);
  w.Text("Total number of elements in device = ").Num(group.NumElems).EndLine();
  // Blocks are written for ElemsHeld(group) elements, while the header line above prints the
  // stored NumElems.
  for (int e = 0; e < ElemsHeld(group); ++e) WriteElement(w, group, e, si, f, dynamicCalc);
  w.EndLine();
  WriteTable(w, group, dataType, si, f);
  // Without a vector, the non-finite numbers the writer recorded are dropped.
  if (nonFinite) *nonFinite = w.TakeNonFinite();
  return w.Take();
}

bool SaveCalcData() {
  // When the plotted group cannot be found, the call beeps and returns false without writing any
  // file.
  const GroupRec* g = GroupAt(ProbDef, CurPlotGroup);
  if (!g) {
    host().Beep();  // no such group (a design without groups)
    return false;
  }
  std::vector<NonFiniteNumber> nonFinite;
  const std::string text = CalcReportText(*g, ReportDataType, CGSUnits, DynamicCalc != 0, &nonFinite);
  return SaveResultFile(text, nonFinite);
}

}  // namespace qv
