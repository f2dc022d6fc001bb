// The parametric frame's logic: the parameter lists, what a choice writes
// into the parametric settings and where a field parameter's scan value
// goes, the input switches of the plot type, reopening with a stored
// choice, and Cancel restoring the labels.
#include "run/param_setup.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/element.h"
#include "model/number_format.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "run/param_driver.h"
#include "run/sim_dialog.h"
#include "run_fixture.h"

namespace qv::test {
namespace {

class ParamSetupTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    PSFrame = ParamFrame{};
  }
  // Every input switched to `on` in the last calls, cleared after.
  std::vector<std::string> Switched(bool on) {
    std::vector<std::string> v;
    for (const auto& [name, state] : PSFrame.inputSwitches)
      if (state == on) v.push_back(name);
    PSFrame.inputSwitches.clear();
    return v;
  }
};

TEST_F(ParamSetupTest, ElementPropertyListAndChoices) {
  AddGroup();
  El(0, 0).Length = 120;
  El(0, 0).Name = "Free layer";
  DynamicCalc = 0;
  EXPECT_EQ(SysParamList().size(), 17u);
  DynamicCalc = 1;
  ASSERT_EQ(SysParamList().size(), 18u);
  EXPECT_EQ(SysParamList()[17], "Damping constant (GHz/kA/m)");
  CGSUnits = 1;
  EXPECT_EQ(SysParamList()[0], "Magnetization,M (emu/cc)");
  CGSUnits = 0;

  qv::Run.RunMethod = kRunLoop;
  qv::Run.ParamScanOn = 1;
  OpenSettingsDialog();
  EXPECT_TRUE(PSFrame.enabled);
  ASSERT_EQ(PSFrame.elements.size(), 1u);
  EXPECT_EQ(PSFrame.elements[0].size(), 50u);  // the full stored width
  PSParamClick(7);
  EXPECT_EQ(qv::Run.ParamName, "Length (element 0 )");
  EXPECT_EQ(qv::Run.ParamAxisLabel, "L(nm)");
  EXPECT_EQ(qv::Run.ParamStart, 120);
  EXPECT_EQ(qv::Run.ParamEnd, 120);
  EXPECT_EQ(PSFrame.startText, "120");
  EXPECT_EQ(PSFrame.endText, "120");

  // An Ms sweep's axis is told from the magnetization axis of its surface.
  PSParamClick(0);
  EXPECT_EQ(qv::Run.ParamAxisLabel, "Ms(kA/m)");

  El(0, 0).Mx = 0, El(0, 0).My = 1, El(0, 0).Mz = 0;
  PSParamClick(1);
  EXPECT_NEAR(qv::Run.ParamStart, 90, 1e-4);
  EXPECT_EQ(qv::Run.ParamIsAngle, -1);
  PSParamClick(14);
  EXPECT_EQ(qv::Run.ParamName, "Hp azimuthal orientation (Deg.) (element 0 )");
  EXPECT_EQ(qv::Run.ParamUnits, "Deg.");
}

TEST_F(ParamSetupTest, ElementLessGroupSetsNothing) {
  AddGroup();
  AddGroup();
  Grp(1).Elements.clear();
  Grp(1).NumElems = 0;
  qv::Run.ParamScanOn = 1;
  OpenParamFrame();
  qv::Run.ParamName = "kept";
  qv::Run.ParamStart = 3;
  PSGroupClick(1);
  EXPECT_TRUE(PSFrame.elements.empty());
  EXPECT_EQ(PSFrame.element, -1);
  PSParamClick(0);
  EXPECT_EQ(qv::Run.ParamName, "kept");
  EXPECT_EQ(qv::Run.ParamStart, 3);
}

TEST_F(ParamSetupTest, ExternalFieldsGreyTheSweptInputsAndUncheckingFreesThem) {
  AddGroup();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopHMaxSet = 250;
  qv::Run.ParamPlotType = 1;
  OpenSettingsDialog();
  PSFrame.inputSwitches.clear();
  PSCheckClick(true);
  const std::vector<std::string> loop = MethodInputs(kRunLoop);
  EXPECT_EQ(Switched(false), loop);
  EXPECT_EQ(PSFrame.params.size(), 4u);
  EXPECT_EQ(PSFrame.param, 0);
  EXPECT_EQ(PSFrame.params[0], "Maximum field Hmax (kA/m)");
  EXPECT_FALSE(PSFrame.groupListsEnabled);
  EXPECT_EQ(qv::Run.ParamStart, 250);
  EXPECT_EQ(qv::Run.ParamEnd, 250);
  PSCheckClick(false);
  EXPECT_EQ(Switched(true), loop);
  EXPECT_FALSE(PSFrame.enabled);
  EXPECT_EQ(qv::Run.ParamScanOn, 0);
}

// Each field parameter of each run method: its list text, what choosing it
// writes (name, units, axis label, angle flag, its entered setting as start
// and end) and where a scan value goes (angles in radians).
TEST_F(ParamSetupTest, FieldParametersOfEachMethod) {
  RunSettings& r = qv::Run;
  r.SingleHSet = 11, r.SingleAzimDegSet = 12, r.SinglePolarDegSet = 13;
  r.LoopHMaxSet = 21, r.LoopHMinSet = 22, r.LoopAzimDegSet = 23, r.LoopPolarDegSet = 24;
  r.PulseAmplitude = 31, r.PulsePeakTime = 32, r.PulseRiseTime = 33, r.PulseFallTime = 34;
  r.PulseAzimDeg = 35, r.PulsePolarDeg = 36;
  struct Row {
    int method, index;
    const char *list, *name, *units, *label;
    int16_t angle;
    float start;
    double (*working)();
  };
  // clang-format off
  const Row rows[] = {
      {kRunSingle, 0, "Field,H (kA/m)", "Field", "kA/m", "H(kA/m)", 0, 11, [] { return qv::Run.FieldMag; }},
      {kRunSingle, 1, "Azimuthal angle of field(Deg.)", "Azimuth angle", "(Deg.)", "Azimuth(Deg.)", -1, 12, [] { return qv::Run.FieldAzim; }},
      {kRunSingle, 2, "Polar angle of field (Deg.)", "Polar angle", "Deg.", "Polar(Deg.)", -1, 13, [] { return qv::Run.FieldPolar; }},
      {kRunLoop, 0, "Maximum field Hmax (kA/m)", "Maximum loop field", "kA/m", "H(kA/m)", 0, 21, [] { return qv::Run.LoopHMax; }},
      {kRunLoop, 1, "Minimum field Hmin (kA/m)", "Minimum loop field", "kA/m", "H(kA/m)", 0, 22, [] { return qv::Run.LoopHMin; }},
      {kRunLoop, 2, "Azimuthal angle of field(Deg.)", "Loop field azimuth angle", "(Deg.)", "Azimuth(Deg.)", -1, 23, [] { return qv::Run.FieldAzim; }},
      {kRunLoop, 3, "Polar angle of field (Deg.)", "Loop field polar angle", "Deg.", "Polar(Deg.)", -1, 24, [] { return qv::Run.FieldPolar; }},
      {kRunFieldPulse, 0, "Field amplitude Hmax (kA/m)", "Pulse field amplitude", "kA/m", "H(kA/m)", 0, 31, [] { return double{qv::Run.PulseAmplitude}; }},
      {kRunFieldPulse, 1, "Peak field duration (ns)", "Peak pulse field duration", "ns", "t(ns)", 0, 32, [] { return double{qv::Run.PulsePeakTime}; }},
      {kRunFieldPulse, 2, "Rise time (ns)", "Pulse field rise time", "ns", "t(ns)", 0, 33, [] { return double{qv::Run.PulseRiseTime}; }},
      {kRunFieldPulse, 3, "Fall time (ns)", "Pulse field fall time", "ns", "t(ns)", 0, 34, [] { return double{qv::Run.PulseFallTime}; }},
      {kRunFieldPulse, 4, "Azimuthal angle of field(Deg.)", "Pulse field azimuth angle", "Deg.", "Azimuth(Deg.)", -1, 35, [] { return qv::Run.FieldAzim; }},
      {kRunFieldPulse, 5, "Polar angle of field (Deg.)", "Pulse field polar angle", "Deg.", "Polar(Deg.)", -1, 36, [] { return qv::Run.FieldPolar; }},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FieldParamList(row.method).at(static_cast<std::size_t>(row.index)), row.list);
    r.RunMethod = static_cast<int16_t>(row.method);
    r.ParamIndex = static_cast<int16_t>(row.index);
    SetFieldParamData();
    EXPECT_EQ(r.ParamName, row.name);
    EXPECT_EQ(r.ParamUnits, row.units);
    EXPECT_EQ(r.ParamAxisLabel, row.label);
    EXPECT_EQ(r.ParamIsAngle, row.angle);
    EXPECT_EQ(r.ParamStart, row.start);
    EXPECT_EQ(r.ParamEnd, row.start);
    EXPECT_EQ(PSFrame.startText, FormatGeneral(row.start));
    r.ParamStart = 60, r.ParamStep = 0;
    PSSetFieldParam(1);
    EXPECT_NEAR(row.working(), row.angle != 0 ? Pi / 3 : 60, 1e-12);
  }

  // C.G.S. texts; a rotation's rows are listed but choose nothing.
  CGSUnits = 1;
  EXPECT_EQ(FieldParamList(kRunLoop)[1], "Minimum field Hmin (Oe)");
  r.RunMethod = kRunLoop, r.ParamIndex = 1;
  SetFieldParamData();
  EXPECT_EQ(r.ParamUnits, "Oe");
  EXPECT_EQ(r.ParamAxisLabel, "H(Oe)");
  EXPECT_EQ(FieldParamList(kRunRotation),
            (std::vector<std::string>{"No. of data points", "Field, H (Oe)",
                                      "Start Azimuth angle(Deg.)", "End Azimuth angle(Deg.)",
                                      "Start Polar angle (Deg.)", "End Polar angle (Deg.)"}));
  r.RunMethod = kRunRotation, r.ParamIndex = 1, r.ParamEnd = 5;
  SetFieldParamData();
  EXPECT_EQ(r.ParamName, "Minimum loop field");
  EXPECT_EQ(PSFrame.startText, "22");
  EXPECT_EQ(PSFrame.endText, "5");
  r.FieldMag = 7, r.ParamStart = 60, r.ParamStep = 0;
  PSSetFieldParam(1);
  EXPECT_EQ(r.FieldMag, 7);
}

TEST_F(ParamSetupTest, ReopeningRestoresTheStoredChoice) {
  AddGroup();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopHMinSet = -80;
  qv::Run.ParamScanOn = 1;
  qv::Run.ParamPlotType = 1;
  qv::Run.ParamIndex = 1;
  qv::Run.ParamStart = -50;
  qv::Run.ParamEnd = 50;
  OpenSettingsDialog();
  EXPECT_EQ(PSFrame.param, 1);
  EXPECT_EQ(qv::Run.ParamName, "Minimum loop field");
  EXPECT_EQ(qv::Run.ParamStart, -50);
  EXPECT_EQ(qv::Run.ParamEnd, 50);
  EXPECT_EQ(PSFrame.startText, "-50");
  EXPECT_EQ(PSFrame.endText, "50");

  // Both kept values zero: the current value stands as start and end.
  qv::Run.ParamStart = qv::Run.ParamEnd = 0;
  OpenParamFrame();
  EXPECT_EQ(qv::Run.ParamStart, -80);
  EXPECT_EQ(PSFrame.endText, "-80");

  // A stored group beyond the last: group 0 and no parameter chosen.
  qv::Run.ParamPlotType = 0;
  qv::Run.ParamGroup = 4;
  OpenParamFrame();
  EXPECT_EQ(PSFrame.group, 0);
  EXPECT_EQ(PSFrame.param, -1);
}

TEST_F(ParamSetupTest, CancelRestoresTheParameterLabels) {
  AddGroup();
  qv::Run.ParamName = "Width (element 0 )";
  qv::Run.ParamUnits = "nm";
  qv::Run.ParamAxisLabel = "W(nm)";
  qv::Run.ParamIsAngle = 0;
  qv::Run.ParamScanOn = 1;
  qv::Run.ParamIndex = 8;  // opening chooses the width again
  OpenSettingsDialog();
  PSParamClick(2);
  EXPECT_EQ(qv::Run.ParamAxisLabel, "Polar(Deg.)");
  CancelSimDialog();
  EXPECT_EQ(qv::Run.ParamName, "Width (element 0 )");
  EXPECT_EQ(qv::Run.ParamUnits, "nm");
  EXPECT_EQ(qv::Run.ParamAxisLabel, "W(nm)");
  EXPECT_EQ(qv::Run.ParamIsAngle, 0);
}

TEST_F(ParamSetupTest, StartAndEndBoxes) {
  EXPECT_TRUE(LeavePSStartBox(" 2.5"));
  EXPECT_EQ(qv::Run.ParamStart, 2.5f);
  EXPECT_FALSE(LeavePSEndBox("x"));
  EXPECT_EQ(PSFrame.endText, "0");
  EXPECT_EQ(qv::Run.ParamEnd, 0);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The fields by which the settings dialog, the design reader and Apply
// judge a scan's ends (value_limits' scan rows) are the fields the scan of
// each parameter row writes, in the units it writes them: every element
// property row in both unit systems, and every field-parameter row of each
// run method (the Rotation's rows write none).
TEST_F(ParamSetupTest, TheScanRowsLimitsAreThoseOfTheFieldsTheRowsWrite) {
  using E = ElemRec;
  const std::vector<float E::*> members = {
      &E::Length, &E::Width, &E::Thickness, &E::RelX, &E::RelY, &E::RelZ, &E::Ms,
      &E::Resistivity, &E::AnisPolar, &E::AnisAzim, &E::AnisField, &E::PinAzim, &E::PinPolar,
      &E::PinField, &E::Current, &E::Damping, &E::GyroRatio, &E::AmrRatio, &E::Permeability};
  for (int16_t cgs : {0, 1}) {
    CGSUnits = cgs;
    for (int16_t i = 0; i < 18; ++i) {
      const std::optional<SweptField> swept = SweptFieldOf(0, i, kRunLoop);
      ASSERT_TRUE(swept.has_value()) << i;
      ElemRec e;
      e.Mx = 1;
      ASSERT_TRUE(SetElementParam(e, i, 7.5f)) << i;
      if (i == 1 || i == 2) {  // the magnetization's azimuth and polar angle
        EXPECT_EQ(swept->field, i == 1 ? Bounded::ElemMagAzim : Bounded::ElemMagPolar);
        continue;
      }
      int written = 0;
      for (float E::*m : members) {
        if (e.*m == 0) continue;
        ++written;
        EXPECT_EQ(BoundedElementField(m), swept->field) << "row " << i;
        EXPECT_EQ(e.*m, static_cast<float>(SweptHeldValue(*swept, 7.5f, cgs))) << "row " << i;
      }
      EXPECT_EQ(written, 1) << "row " << i;
    }
  }
  // A field parameter's start is its entered setting: each entered setting
  // holds its own number, so the start names it.
  using R = RunSettings;
  const std::vector<double R::*> doubles = {&R::SingleHSet,      &R::SingleAzimDegSet,
                                            &R::SinglePolarDegSet, &R::LoopHMaxSet,
                                            &R::LoopHMinSet,     &R::LoopAzimDegSet,
                                            &R::LoopPolarDegSet};
  const std::vector<float R::*> floats = {&R::PulseAmplitude, &R::PulsePeakTime,
                                          &R::PulseRiseTime,  &R::PulseFallTime,
                                          &R::PulseAzimDeg,   &R::PulsePolarDeg};
  for (std::size_t k = 0; k < doubles.size(); ++k) qv::Run.*doubles[k] = static_cast<double>(k + 1);
  for (std::size_t k = 0; k < floats.size(); ++k)
    qv::Run.*floats[k] = static_cast<float>(doubles.size() + k + 1);
  for (int16_t method : {kRunSingle, kRunLoop, kRunRotation, kRunFieldPulse}) {
    qv::Run.RunMethod = method;
    qv::Run.ParamPlotType = 1;
    const std::size_t rows = FieldParamList(method).size();
    for (int16_t i = 0; i < static_cast<int16_t>(rows); ++i) {
      const std::optional<SweptField> swept = SweptFieldOf(1, i, method);
      qv::Run.ParamIndex = i;
      qv::Run.ParamStart = 0;
      SetFieldParamData();
      if (method == kRunRotation) {
        EXPECT_FALSE(swept.has_value()) << i;
        continue;
      }
      ASSERT_TRUE(swept.has_value()) << method << " " << i;
      const auto k = static_cast<std::size_t>(qv::Run.ParamStart) - 1;
      const std::optional<Bounded> entered =
          k < doubles.size() ? BoundedRunSetting(doubles[k]) : BoundedRunSetting(floats[k - doubles.size()]);
      EXPECT_EQ(entered, swept->field) << method << " " << i;
    }
    EXPECT_FALSE(SweptFieldOf(1, static_cast<int16_t>(rows), method).has_value()) << method;
  }
}

}  // namespace
}  // namespace qv::test
