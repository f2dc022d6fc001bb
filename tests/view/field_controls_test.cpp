/*
 * Tests the field controls in two parts. A click in the polar/size view or the azimuth view sets
 * the working field in qv::Run, switches the run method to Single and pushes read-outs and the
 * method label through DeviceWin hooks. The field scale box parses its text, refuses values out of
 * range and filters keys. The fixture captures every hook's output in members and counts read-out
 * calls.
 */
#include "view/field_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "view_fixture.h"

namespace qv::test {
namespace {

constexpr double kPi = std::numbers::pi;

class FieldControls : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    DeviceWin.SetReadouts = [this](const std::string& m, const std::string& a,
                                   const std::string& p) {
      dispMag = m, dispAzimAngle = a, dispPolAngle = p;
      ++readouts;
    };
    DeviceWin.SetRunMethodLabel = [this](const std::string& s) { method = s; };
    DeviceWin.FieldScaleText = [this] { return box; };
    DeviceWin.SetFieldScaleText = [this](const std::string& s) { box = s; };
    // Starting each test unchosen lets the switch to Single be seen.
    qv::Run.RunMethod = kRunNotChosen;
  }
  // Run keeps angles in radians; these helpers convert them to degrees for the checks.
  static double PolarDeg() { return qv::Run.FieldPolar * 180 / kPi; }
  static double AzimDeg() { return qv::Run.FieldAzim * 180 / kPi; }

  std::string dispMag, dispAzimAngle, dispPolAngle, method, box;
  int readouts = 0;
};

TEST_F(FieldControls, PolarSizeClickSetsPolarAngleMagnitudeAndSingle) {
  qv::Run.FieldAzim = 30 * kPi / 180;
  // The polar angle comes from atan2(x, -y): at (3, -4) that is atan2(3, 4) = 36.87 degrees, and
  // the magnitude is hypot(3, -4) = 5. The azimuth is left at 30.
  AzimView_MouseDown(1, 0, 3, -4);
  EXPECT_NEAR(PolarDeg(), 36.8699, 1e-4);
  EXPECT_DOUBLE_EQ(qv::Run.FieldMag, 5);
  EXPECT_EQ(dispMag, "5.0");
  EXPECT_EQ(dispAzimAngle, "36.87");  // the polar angle's read-out
  EXPECT_EQ(dispPolAngle, "30.0");    // the azimuth's read-out
  EXPECT_EQ(method, "Single");
  EXPECT_EQ(qv::Run.RunMethod, kRunSingle);
  EXPECT_DOUBLE_EQ(qv::Run.SingleHSet, 5);
  EXPECT_NEAR(qv::Run.SinglePolarDegSet, 36.8699, 1e-4);
  EXPECT_NEAR(qv::Run.SingleAzimDegSet, 30, 1e-12);
  // The views were redrawn (arrow to (X, -Z) = (3, -4)), events pumped by
  // the redraw and by the read-outs.
  EXPECT_FALSE(azim.OfKind(Primitive::Arc).empty());
  EXPECT_EQ(fake.pumps, 2);
}

TEST_F(FieldControls, PolarSizeClickQuadrantsAndAxes) {
  struct Case {
    double x, y, polarDeg;
  } cases[] = {
      {3, 4, 143.1301},   {-3, 4, -143.1301}, {-3, -4, -36.8699}, {3, -4, 36.8699},
      {0, 4, 180},        {0, -4, 0},         {4, 0, 90},         {-4, 0, -90},
  };
  for (const Case& c : cases) {
    // A stale value that fails every case, so a click that keeps the old angle would show up.
    qv::Run.FieldPolar = 1.234;
    AzimView_MouseDown(1, 0, c.x, c.y);
    EXPECT_NEAR(PolarDeg(), c.polarDeg, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(qv::Run.FieldMag, std::hypot(c.x, c.y), 1e-12);
  }
  // A click at the centre: magnitude 0, the angle kept.
  qv::Run.FieldPolar = 0.5;
  // Button 2 at the centre still sets the magnitude; with x = y = 0 the angle is left untouched.
  AzimView_MouseDown(2, 0, 0, 0);
  EXPECT_EQ(qv::Run.FieldMag, 0);
  EXPECT_EQ(qv::Run.FieldPolar, 0.5);
  EXPECT_EQ(dispMag, "0.0");
}

// Here the azimuth is atan2(y, x) folded into 0..360, so (-1, -1) gives 225. The magnitude and
// polar angle set below must survive.
TEST_F(FieldControls, AzimuthClickSetsOnlyTheAzimuth) {
  qv::Run.FieldMag = 7;
  qv::Run.FieldPolar = 1;
  struct Case {
    double x, y, azimDeg;
  } cases[] = {{-1, -1, 225}, {1, -1, 315}, {1, 1, 45},  {-1, 1, 135},
               {0, 1, 90},    {0, -1, 270}, {-1, 0, 180}, {1, 0, 0}};
  for (const Case& c : cases) {
    // Reset before each click so that every case checks the switch to Single again.
    qv::Run.RunMethod = kRunLoop;
    XYView_MouseDown(1, 0, c.x, c.y);
    EXPECT_NEAR(AzimDeg(), c.azimDeg, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(FieldView.PangleDeg, c.azimDeg, 1e-9);
    EXPECT_EQ(qv::Run.RunMethod, kRunSingle);
    EXPECT_NEAR(qv::Run.SingleAzimDegSet, c.azimDeg, 1e-9);
  }
  EXPECT_EQ(qv::Run.FieldMag, 7);
  EXPECT_EQ(qv::Run.FieldPolar, 1);
  EXPECT_EQ(method, "Single");
  // The last case, (1, 0), gives azimuth 0, which the third read-out shows.
  EXPECT_EQ(dispPolAngle, "0.0");
  // The arrow ends at the clicked point; the polar/size view is not redrawn.
  xy.Forget();
  azim.Forget();
  XYView_MouseDown(1, 0, 2, -3);
  const auto lines = xy.OfKind(Primitive::Line);
  ExpectLine(lines.back(), 0, 0, 2, -3);
  EXPECT_TRUE(azim.prims.empty());
  EXPECT_FALSE(pers.prims.empty());
  // The centre keeps the azimuth.
  const double before = qv::Run.FieldAzim;
  XYView_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(qv::Run.FieldAzim, before);
}

// The scale is the leading number of the text ("12abc" gives 12) while the box keeps the text as
// typed. Both half-extents take the same value.
TEST_F(FieldControls, FieldScaleBox) {
  struct Case {
    const char* text;
    const char* shown;
    double scale;
  } cases[] = {{"20", "20", 20}, {"12abc", "12abc", 12}, {"1", "1", 1}, {" 3.5", " 3.5", 3.5}};
  for (const Case& c : cases) {
    box = c.text;
    FieldScale_LostFocus();
    EXPECT_EQ(box, c.shown) << c.text;
    EXPECT_EQ(FieldView.FieldScale, c.scale) << c.text;
    EXPECT_EQ(FieldView.FieldViewHalfW, c.scale);
    EXPECT_EQ(FieldView.PersViewHalfH, c.scale);
  }
  // "20" makes the views show -20 .. 20.
  box = "20";
  FieldScale_LostFocus();
  EXPECT_EQ(azim.ScaleLeft(), -20);
  EXPECT_EQ(xy.ScaleTop(), 20);
  EXPECT_EQ(pers.ScaleWidth(), 40);
  // A scale past the field limit (1e9 Oe, 7.957E+07 kA/m) is refused: the
  // scale stays and the box shows it again.
  CGSUnits = 0;
  box = "100000000";
  FieldScale_LostFocus();
  EXPECT_EQ(box, "20");
  EXPECT_EQ(FieldView.FieldScale, 20);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text,
            "Field scale must lie between 1 and 7.957E+07 kA/m, not \"100000000\".");
  // Below 1 typed (an empty box, "0", no number): refused the same way,
  // naming the text, the scale kept; converted by a unit switch, it
  // becomes 1.
  const std::pair<const char*, const char*> below[] = {
      {"0.5", ", not \"0.5\"."}, {"", ", not an empty box."}, {" 0 ", ", not \"0\"."},
      {"abc", ", not \"abc\"."}};
  for (const auto& [text, named] : below) {
    box = text;
    FieldScale_LostFocus();
    EXPECT_EQ(box, "20") << text;
    EXPECT_EQ(FieldView.FieldScale, 20) << text;
    EXPECT_EQ(fake.messages.back().text,
              std::string("Field scale must lie between 1 and 7.957E+07 kA/m") + named);
  }
  // One message for the over-limit value and one for each of the four texts below 1.
  EXPECT_EQ(fake.messages.size(), 5u);
  box = "0.6366";
  // Unlike typed input, a converted value below 1 is clamped to 1 and raises no message.
  FieldScaleConverted();
  EXPECT_EQ(box, "1");
  EXPECT_EQ(FieldView.FieldScale, 1);
  EXPECT_EQ(fake.messages.size(), 5u);
}

TEST_F(FieldControls, FieldScaleKeys) {
  // Digits, '.', and backspace (8) pass through unchanged; any other key returns 0 and beeps once.
  for (int k : {int{'0'}, int{'9'}, int{'.'}, 8}) EXPECT_EQ(FieldScale_KeyPress(k), k);
  EXPECT_EQ(fake.beeps, 0);
  for (int k : {'a', '-', ',', ' '}) EXPECT_EQ(FieldScale_KeyPress(k), 0);
  EXPECT_EQ(fake.beeps, 4);
  box = "2.5";
  EXPECT_EQ(FieldScale_KeyPress(13), 13);  // Enter applies first
  EXPECT_EQ(box, "2.5");
  EXPECT_EQ(FieldView.FieldScale, 2.5);
}

TEST_F(FieldControls, ReadoutsAndRunMethodNames) {
  qv::Run.FieldMag = 12.345678;
  FieldView.AzangleDeg = 143.13010235;
  FieldView.PangleDeg = -5;
  // The magnitude shows up to four decimals and at least one (5 gives "5.0"); angles show up to
  // two (143.13010235 gives "143.13", and -5 gives "-5.0").
  DispParam();
  EXPECT_EQ(fake.pumps, 1);
  EXPECT_EQ(dispMag, "12.3457");
  EXPECT_EQ(dispAzimAngle, "143.13");
  EXPECT_EQ(dispPolAngle, "-5.0");
  struct Case {
    int16_t code;
    const char* name;
  } cases[] = {{kRunSingle, "Single"}, {kRunNotChosen, "Single"}, {kRunLoop, "Loop"},
               {kRunRotation, "Rotation"}, {kRunFieldPulse, "Pulse"}};
  for (const Case& c : cases) {
    qv::Run.RunMethod = c.code;
    DispMethod();
    EXPECT_EQ(method, c.name);
  }
  // With every hook unbound, both calls must return without showing anything.
  DeviceWin = DeviceWindowHooks{};  // unbound labels: nothing to show
  DispParam();
  DispMethod();
}

}  // namespace
}  // namespace qv::test
