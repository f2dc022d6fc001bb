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
      {Bounded::ElemThickness, 0, -2e9, "Element thickness must lie between -1E+09 and 1E+09 nm.",
       "Element thickness out of range: -2E+09 (at most 1E+09 nm)"},
      {Bounded::ElemMs, 1, 3e38, "Magnetization must lie between -1E+07 and 1E+07 emu/cm^3.",
       "Magnetization out of range: 3E+38 (at most 1E+07 emu/cm^3)"},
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

}  // namespace
}  // namespace qv
