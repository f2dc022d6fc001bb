#include "model/value_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/program_state.h"

namespace qv {
namespace {

// A field setting held in display units stays within its limit through
// any unit switch (which multiplies it by 4 pi or by 1/(4 pi) at single
// precision, in double): taken in one unit system, taken in the other, so a
// design saved after a switch opens again.  A pulse amplitude, whose number
// a switch keeps, is taken in both systems or in neither.
TEST(ValueLimits, DisplayUnitFieldsSurviveUnitSwitches) {
  const double toOe = OePerKAm, toKAm = KAmPerOe;
  for (double si : {FieldLimit(Bounded::LoopHMax, 0), -FieldLimit(Bounded::LoopHMax, 0), 7.957e7,
                    1.0, 0.0}) {
    ASSERT_TRUE(WithinLimit(Bounded::LoopHMax, si, 0)) << si;
    const double cgs = si * toOe;
    EXPECT_TRUE(WithinLimit(Bounded::LoopHMax, cgs, 1)) << si;
    EXPECT_TRUE(WithinLimit(Bounded::LoopHMax, cgs * toKAm, 0)) << si;
  }
  EXPECT_FALSE(WithinLimit(Bounded::LoopHMax, 8e7, 0));
  EXPECT_TRUE(WithinLimit(Bounded::LoopHMax, 8e7, 1));
  for (double v : {7.957e7, 8e7, 1e9}) {
    EXPECT_EQ(WithinLimit(Bounded::PulseAmplitude, v, 0), WithinLimit(Bounded::PulseAmplitude, v, 1))
        << v;
  }
  // Element fields are held in oersted whatever the display.
  EXPECT_TRUE(WithinLimit(Bounded::ElemAnisField, 1e9, 0));
  EXPECT_FALSE(WithinLimit(Bounded::ElemAnisField, 1.01e9, 1));
}

TEST(ValueLimits, MessagesNameTheFieldItsLimitAndUnit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Bounded field;
    int16_t cgs;
    double value;
    const char* refusal;  // "" when taken
    const char* reason;
  } cases[] = {
      // Sizes cannot be negative, and an edge typed cannot be 0.
      {Bounded::ElemThickness, 0, -2e9, "Element thickness must lie above 0 and at most 1E+09 nm.",
       "Element thickness out of range: -2E+09 (at least 0 and at most 1E+09 nm)"},
      {Bounded::ElemLength, 0, 0, "Element length must lie above 0 and at most 1E+09 nm.", ""},
      {Bounded::ElemMs, 1, 3e38, "Magnetization must lie between -1E+07 and 1E+07 emu/cm^3.",
       "Magnetization out of range: 3E+38 (at most 1E+07 emu/cm^3)"},
      {Bounded::ElemResistivity, 1, -1, "Resistivity must lie between 0 and 1E+12 micro-ohm cm.",
       "Resistivity out of range: -1 (at least 0 and at most 1E+12 micro-ohm cm)"},
      {Bounded::TimeStep, 1, -0.5, "Time step must lie between 0 and 1E+09 ns.",
       "Time step out of range: -0.5 (at least 0 and at most 1E+09 ns)"},
      {Bounded::ElemMs, 1, 0, "", ""},
      // A whole limit as it is, not rounded to four digits.
      {Bounded::SweepPoints, 1, 32768, "Number of points must lie between -32767 and 32767.",
       "Number of points out of range: 32768 (at most 32767)"},
      {Bounded::ElemPinField, 0, 1e300,
       "Pinning field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe).",
       "Pinning field out of range: 1E+300 (at most 1E+09 Oe)"},
      {Bounded::RotH, 0, nan, "Rotation field must lie between -7.957E+07 and 7.957E+07 kA/m.",
       "Rotation field out of range: not a number (at most 7.957E+07 kA/m)"},
      {Bounded::ElemPermeability, 0, 1e9, "", ""},
      {Bounded::ElemGyroRatio, 0, 2, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LimitRefusal(c.field, c.value, c.cgs).value_or(""), c.refusal) << c.refusal;
    if (*c.reason != 0) {
      EXPECT_EQ(OutOfRangeReason(c.field, c.value, c.cgs), c.reason);
    }
  }
}

// What a window takes and what a design file may hold: a file takes values
// up to one part in a million past a limit (1000000500 nm, stored as the
// float 1000000512 and written as 1.000001E+09), and keeps a 0 edge that
// the element editor refuses; neither takes a negative size, both a
// negative magnetization.
TEST(ValueLimits, AFileTakesTheMarginAndA0EdgeButNoNegativeSize) {
  struct Case {
    Bounded field;
    double value;
    bool typed, read;
  } cases[] = {
      {Bounded::ElemLength, 1e9, true, true},
      {Bounded::ElemLength, 1000000512.0, false, true},
      {Bounded::ElemLength, 1.000001e9, false, true},  // as written, exactly at the margin
      {Bounded::ElemLength, 1.000002e9, false, false},
      {Bounded::ElemLength, 0, false, true},
      {Bounded::ElemLength, -5, false, false},
      {Bounded::ElemMs, 0, true, true},
      {Bounded::ElemMs, -800, true, true},  // a negative Ms gives a negative SoftMs
      {Bounded::ElemMs, -1.000002e7, false, false},
      {Bounded::ElemRelX, -5, true, true},
      {Bounded::TimeStep, -1e-3, false, false},
      {Bounded::SweepPoints, 32767, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithinLimit(c.field, c.value, 1), c.typed) << FieldOf(c.field).name << " " << c.value;
    EXPECT_EQ(ReadableValue(c.field, c.value, 1), c.read) << FieldOf(c.field).name << " " << c.value;
  }
}

}  // namespace
}  // namespace qv
