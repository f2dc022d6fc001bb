/*
 * Tests the field data dialog. LoadFieldData builds a FieldDataForm from qv::Run, with the current
 * run method's values as text plus box-visibility flags and unit captions. ChooseFieldDataMethod
 * refills the same form for another method. AcceptFieldData parses the boxes back into Run, sets
 * the working field and run method and redraws the views. FieldDataKeyPress filters keys per box.
 */
#include "view/field_data_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "view_fixture.h"

namespace qv::test {
namespace {

constexpr double kPi = std::numbers::pi;

class FieldData : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    DeviceWin.SetRunMethodLabel = [this](const std::string& s) { method = s; };
    DeviceWin.SetReadouts = [this](const std::string& m, const std::string&, const std::string&) {
      mag = m;
    };
  }
  std::string method, mag;
};

TEST_F(FieldData, LoadFillsTheBoxesOfTheCurrentMethod) {
  auto& run = qv::Run;
  run.RunMethod = kRunSingle;
  run.SingleHSet = 12.5, run.SinglePolarDegSet = 90, run.SingleAzimDegSet = 45.125;
  // 0 selects SI, hence the kA/m caption.
  CGSUnits = 0;
  FieldDataForm f = LoadFieldData();
  EXPECT_EQ(f.Method, kFieldDataSingle);
  EXPECT_EQ(f.LFMinField, "12.5");
  // The Azimuth box holds the polar angle and Poles the azimuth; angles show to two decimals, so
  // 45.125 becomes "45.13".
  EXPECT_EQ(f.Azimuth, "90.0");
  EXPECT_EQ(f.Poles, "45.13");
  EXPECT_EQ(f.LFMinFieldCaption, "Field (kA/m):");
  EXPECT_TRUE(f.ShowLFMinField && f.ShowAzimuth && f.ShowPoles);
  EXPECT_FALSE(f.ShowDataPoints || f.ShowLFMaxField || f.ShowPolarFrame);

  run.LoopPointsSet = 25, run.LoopHMaxSet = 100, run.LoopHMinSet = -100;
  CGSUnits = 1;
  ChooseFieldDataMethod(f, kFieldDataLoop);
  EXPECT_EQ(f.DataPoints, "25");
  EXPECT_EQ(f.LFMaxField, "100");
  EXPECT_EQ(f.LFMinField, "-100");
  EXPECT_EQ(f.LFMaxFieldCaption, "Max. Field (Oe):");
  EXPECT_EQ(f.LFMinFieldCaption, "Min. Field (Oe):");
  EXPECT_TRUE(f.ShowDataPoints && f.ShowLFMaxField && f.ShowAzimuth);

  // An empty optional leaves the rotation field box blank.
  run.RotHSet.reset();
  ChooseFieldDataMethod(f, kFieldDataRotation);
  EXPECT_EQ(f.LFMinField, "");  // no value yet
  EXPECT_EQ(f.LFMinFieldCaption, "Field (Oe):");
  EXPECT_TRUE(f.ShowPolarFrame && f.ShowAzimuthFrame && f.ShowDataPoints);
  EXPECT_FALSE(f.ShowAzimuth || f.ShowLFMaxField);

  run.RunMethod = kRunNotChosen;
  EXPECT_EQ(LoadFieldData().Method, kFieldDataNone);
}

TEST_F(FieldData, AcceptSingleSetsTheWorkingField) {
  FieldDataForm f;
  ChooseFieldDataMethod(f, kFieldDataSingle);
  // Azimuth "90" becomes FieldPolar pi/2 and Poles "180" becomes FieldAzim pi, so pxcoord is
  // cos(pi) = -1.
  f.LFMinField = "40", f.Azimuth = "90", f.Poles = "180";
  qv::Run.RunMethod = kRunLoop;
  AcceptFieldData(f);
  EXPECT_EQ(qv::Run.SingleHSet, 40);
  EXPECT_EQ(qv::Run.FieldMag, 40);
  EXPECT_DOUBLE_EQ(qv::Run.FieldPolar, kPi / 2);
  EXPECT_DOUBLE_EQ(qv::Run.FieldAzim, kPi);
  EXPECT_DOUBLE_EQ(FieldView.pxcoord, -1);
  EXPECT_EQ(FieldView.AzangleDeg, 90);
  EXPECT_EQ(FieldView.PangleDeg, 180);
  EXPECT_EQ(qv::Run.RunMethod, kRunSingle);
  EXPECT_EQ(method, "Single");
  EXPECT_EQ(mag, "40.0");
  EXPECT_FALSE(azim.prims.empty());  // views redrawn
}

TEST_F(FieldData, AcceptLoopAndRotation) {
  FieldDataForm f;
  ChooseFieldDataMethod(f, kFieldDataLoop);
  f.DataPoints = "20.5", f.LFMaxField = "50", f.LFMinField = "-50", f.Azimuth = "80",
  f.Poles = "10";
  AcceptFieldData(f);
  // "20.5" is stored as 20 and copied into SweepPoints.
  EXPECT_EQ(qv::Run.LoopPointsSet, 20);  // halves to even
  EXPECT_EQ(qv::Run.SweepPoints, 20);
  EXPECT_EQ(qv::Run.LoopHMax, 50);
  EXPECT_EQ(qv::Run.LoopHMin, -50);
  EXPECT_DOUBLE_EQ(qv::Run.FieldPolar, 80 * kPi / 180);
  EXPECT_EQ(qv::Run.RunMethod, kRunLoop);
  EXPECT_EQ(method, "Loop");

  ChooseFieldDataMethod(f, kFieldDataRotation);
  // Rotation's tbAz boxes fill RotPolar* and its tbPol boxes fill RotAzim*; the working azimuth is
  // the polar start, -90, which gives -pi/2.
  f.DataPoints = "36", f.LFMinField = "5", f.tbAzStartAng = "0", f.tbAzEndAng = "180",
  f.tbPolStartAng = "-90", f.tbPolEndAng = "90";
  AcceptFieldData(f);
  EXPECT_EQ(qv::Run.RotPointsSet, 36);
  ASSERT_TRUE(qv::Run.RotHSet.has_value());
  EXPECT_EQ(*qv::Run.RotHSet, 5);
  EXPECT_EQ(qv::Run.FieldMag, 5);
  EXPECT_EQ(qv::Run.RotPolarEnd, 180);
  EXPECT_EQ(qv::Run.RotAzimStart, -90);
  EXPECT_EQ(FieldView.PangleDeg, -90);
  EXPECT_DOUBLE_EQ(qv::Run.FieldAzim, -kPi / 2);
  EXPECT_EQ(qv::Run.RunMethod, kRunRotation);
  EXPECT_EQ(method, "Rotation");
}

// The pulse method has no dialog choice, so accepting redraws only: the run method stays and the
// label hook is never called.
TEST_F(FieldData, AcceptWithoutMethodOnlyRedraws) {
  qv::Run.RunMethod = kRunFieldPulse;
  FieldDataForm f = LoadFieldData();
  AcceptFieldData(f);
  EXPECT_EQ(qv::Run.RunMethod, kRunFieldPulse);
  EXPECT_EQ(method, "");
  EXPECT_FALSE(azim.prims.empty());
}

// '-' is accepted only in LFMinField and tbPolEndAng here; each refused key beeps, which gives 3
// beeps, and a key typed into the method combo beeps too.
TEST_F(FieldData, KeyFilters) {
  EXPECT_TRUE(FieldDataKeyPress(FieldDataBox::DataPoints, '7'));
  EXPECT_TRUE(FieldDataKeyPress(FieldDataBox::Poles, '.'));
  EXPECT_TRUE(FieldDataKeyPress(FieldDataBox::Azimuth, 8));
  EXPECT_EQ(fake.beeps, 0);
  EXPECT_TRUE(FieldDataKeyPress(FieldDataBox::LFMinField, '-'));
  EXPECT_TRUE(FieldDataKeyPress(FieldDataBox::tbPolEndAng, '-'));
  EXPECT_FALSE(FieldDataKeyPress(FieldDataBox::DataPoints, '-'));
  EXPECT_FALSE(FieldDataKeyPress(FieldDataBox::Azimuth, '-'));
  EXPECT_FALSE(FieldDataKeyPress(FieldDataBox::LFMaxField, 'e'));
  EXPECT_EQ(fake.beeps, 3);
  RunMethodCombo_KeyPress('S');
  EXPECT_EQ(fake.beeps, 4);
}

}  // namespace
}  // namespace qv::test
