/*
 * Checks the number text and number parsing helpers against fixed cases: general formatting at
 * single and double precision, the shortest float text that reads back, picture formats for
 * doubles and floats, lenient and strict readings, integer rounding and the single-precision unit
 * factors. NaN and infinity are expected to come out as "0" in every formatter, and negative zero
 * as "0" with no sign.
 */
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

TEST(GeneralFormat, SingleAndDoublePrecision) {
  struct Case {
    double value;
    bool single;
    const char* text;
  } cases[] = {
      {0.00001, true, "1E-05"},
      {12345678.0, true, "1.234568E+07"},
      {1234567.0, true, "1234567"},
      {0.5, true, "0.5"},
      {-0.5, true, "-0.5"},
      {0.0001, true, "0.0001"},
      {100.0, true, "100"},
      {0.1, true, "0.1"},
      {-2.25, true, "-2.25"},
      {1.0 / 3.0, true, "0.3333333"},
      {1.0 / 3.0, false, "0.333333333333333"},
      {123456789012345.0, false, "123456789012345"},
      {1234567890123456.0, false, "1.23456789012346E+15"},
      {1e-300, false, "1E-300"},
      {-0.0, true, "0"},
      {-0.0, false, "0"},
  };
  for (const auto& c : cases) {
    // The cast selects the float overload, so the same value is checked at both precisions: 1/3
    // gives seven threes as a float and fifteen as a double.
    std::string got = c.single ? FormatGeneral(static_cast<float>(c.value)) : FormatGeneral(c.value);
    EXPECT_EQ(got, c.text) << c.value << (c.single ? " single" : " double");
  }
  EXPECT_EQ(FormatGeneral(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(FormatGeneral(int32_t{-32768}), "-32768");
}

// NumberText uses as many digits as the float needs to read back as itself, so it may use more
// than 7 (0.33333334) or all of an integer's digits (12345678).
TEST(GeneralFormat, NumberTextIsTheShortestThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {100.0f, "100"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {1.0f / 3.0f, "0.33333334"},  // 7 digits would read back as another float
      {7.9999995f, "7.9999995"},    // the float below 8, not "8"
      {628.31854f, "628.31854"},    // 50 kA/m in Oe
      {12345678.0f, "12345678"},    // integer digits stay plain
      {1e7f, "1E+07"},
      {123456792.0f, "1.2345679E+08"},
      {3e38f, "3E+38"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const auto& c : cases) {
    const std::string text = NumberText(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    // Only finite values are read back, since NaN is written as "0".
    if (std::isfinite(c.value)) {
      EXPECT_EQ(StrictReadingFloat(text), c.value + 0.0f) << text;
    }
  }
}

// A '0' in the picture is always shown, while a '#' is shown only when needed: "#0.0#" gives one
// or two decimals and drops a zero in the last place (2.5004 gives "2.50", 2.5006 gives "2.501").
// A double rounds from its exact binary value, so 1.005 gives "1.0", and an exact half rounds away
// from zero. A result that rounds to zero loses its sign.
TEST(FormatPicture, Pictures) {
  struct Case {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      {static_cast<float>(12.345), "######0.0#", "12.35"},  // float 12.345 lies above the half
      {1.005, "######0.0#", "1.0"},  // double 1.005 lies just below 1.005
      {5.0, "######0.0#", "5.0"},
      {0.0, "######0.0#", "0.0"},
      {1234567.891, "######0.0#", "1234567.89"},
      {0.125, "#0.0#", "0.13"},  // exactly halfway: away from zero
      {-0.125, "#0.0#", "-0.13"},
      {2.5, "#0.00#", "2.50"},
      {2.5004, "##0.00#", "2.50"},
      {2.5006, "##0.00#", "2.501"},
      {3.14159, "#####0.0###", "3.1416"},
      {-0.001, "##0.0#", "0.0"},  // never "-0.0"
      {50.0, "###0.#", "50"},
      {-12.34, "###0.#", "-12.3"},
      {99.96, "###0.#", "100"},
      {9.995, "##0.00#", "9.995"},
      {std::numeric_limits<double>::quiet_NaN(), "#0.0#", "0.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

// The float overload rounds the float's shortest decimal text, not its binary value. So 2.675f,
// which is 2.67499995 as a double, becomes "2.68", and 1.005f becomes "1.01" where the double
// 1.005 gave "1.0". Large values keep every integer digit and never switch to E notation.
TEST(FormatPicture, FloatsRoundFromTheirShortestDecimal) {
  struct Case {
    float value;
    const char* picture;
    const char* text;
  } cases[] = {
      {2.675f, "#0.0#", "2.68"},            // 2.67499995 as a double
      {1.005f, "######0.0#", "1.01"},       // 1.00499999 as a double
      {12.345f, "######0.0#", "12.35"},
      {0.125f, "#0.0#", "0.13"},            // halfway: away from zero
      {-0.125f, "#0.0#", "-0.13"},
      {9.995f, "#0.0#", "10.0"},            // the carry reaches the integer part
      {99.96f, "###0.#", "100"},
      {628.31854f, "#####0.0###", "628.3185"},
      {49.99999937f, "#####0.0###", "50.0"},  // the float of 50
      {3.0e-5f, "##0.0#", "0.0"},
      {-0.001f, "##0.0#", "0.0"},            // never "-0.0"
      {0.0f, "######0.0#", "0.0"},
      {5.0f, "###0.#", "5"},
      {1e9f, "######0.0#", "1000000000.0"},
      {3e38f, "#0.0#", "300000000000000000000000000000000000000.0"},
      {std::numeric_limits<float>::infinity(), "#0.0#", "0.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

// Blanks are skipped anywhere (" 1 2 " reads 12), and 'D' is taken as an exponent letter ("1D3" is
// 1000). Reading stops at the first character that cannot continue the number, and an exponent
// letter with no digits is ignored. No number at all reads as 0.
TEST(Readings, LenientTakesTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {" 1 2 ", 12},  {".5", 0.5},   {"-.5", -0.5}, {"1E-05", 1e-05},
      {"3abc", 3},    {"abc", 0},     {"", 0},       {"-", 0},      {"1e", 1},
      {"2.5e+2x", 250}, {"1D3", 1000}, {"+7", 7},    {"1.2.3", 1.2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LenientReading(c.text), c.value) << c.text;
  // A float overflow is clamped to the largest float rather than failing.
  EXPECT_EQ(LenientReadingFloat("1e99"), std::numeric_limits<float>::max());
}

// Blanks around the number are allowed, but any other leftover text, a NaN or infinity spelling,
// hex or a comma decimal gives an empty result. Overflow also gives an empty result, while
// underflow gives 0.
TEST(Readings, StrictNeedsTheWholeText) {
  EXPECT_EQ(StrictReading(" 12.5 "), 12.5);
  EXPECT_EQ(StrictReading("-.5"), -0.5);
  EXPECT_EQ(StrictReading("1.234568E+07"), 1.234568e7);
  for (const char* bad : {"", " ", "12a", "1 2", ".", "-", "e5", "1e", "nan", "inf", "0x10", "1,5"})
    EXPECT_FALSE(StrictReading(bad).has_value()) << bad;
  EXPECT_FALSE(StrictReadingFloat("1e39").has_value());
  EXPECT_EQ(StrictReadingFloat("1e-50"), 0.0f);
  EXPECT_FALSE(StrictReading("1e400").has_value());
  EXPECT_EQ(StrictReading("1e-400"), 0.0);
}

// Half to even: 2.5 gives 2 and 3.5 gives 4. 32767.5 rounds to 32768, which is outside int16, so
// the result is empty, as it is for NaN. The Clamp variant returns the nearest limit instead.
TEST(Readings, IntegerRoundingIsHalfToEven) {
  EXPECT_EQ(RoundToInt16(2.5), 2);
  EXPECT_EQ(RoundToInt16(3.5), 4);
  EXPECT_EQ(RoundToInt16(-2.5), -2);
  EXPECT_EQ(RoundToInt16(-32768.4), -32768);
  EXPECT_FALSE(RoundToInt16(32767.5).has_value());
  EXPECT_FALSE(RoundToInt16(std::nan("")).has_value());
  EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
  EXPECT_FALSE(RoundToInt32(2147483647.5).has_value());
  EXPECT_EQ(RoundClampInt16(1e9), 32767);
  EXPECT_EQ(RoundClampInt16(-1e9), -32768);
}

// Each factor is computed at single precision. The display factor is 1 over the float 4 pi, worked
// out in double and then cast to float. A cgs flag of 1 leaves oersted values unchanged, and 0
// converts between oersted and kA/m.
TEST(DisplayFactor, SingleSiFactors) {
  EXPECT_EQ(SinglePi(), 3.14159274f);
  EXPECT_EQ(SiEntryFactor(), 12.566371f);
  EXPECT_EQ(SiDisplayFactor(), static_cast<float>(1.0 / 12.566370964050293));
  EXPECT_EQ(OeToDisplay(100.0f, 1), 100.0f);
  EXPECT_EQ(OeToDisplay(100.0f, 0), 100.0f * SiDisplayFactor());
  EXPECT_EQ(DisplayToOe(1.0f, 0), SiEntryFactor());
}

}  // namespace
}  // namespace qv
