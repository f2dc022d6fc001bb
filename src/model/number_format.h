// Number text of the whole program: the general number format, format
// pictures, the lenient and strict readings of typed text, integer
// conversion and the S.I. display factor for fields held in oersted.
//
// Everything here is locale-independent (std::to_chars / std::from_chars):
// "." is always the decimal point, whatever the C or C++ locale says.
// No function ever produces "nan", "inf" or "-0": a non-finite value is
// shown as 0 and a negative zero as 0 (the file writers tell the user of
// the non-finite values they meet, text_io.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// ---- General number format -------------------------------------------------
// At most 7 (float) or 15 (double) significant digits, rounded; no leading
// blank, no trailing zeros or trailing decimal point, "0" before the point
// of a value below 1 in magnitude, "-" for negatives; the exponent form
// ("1E-05", "1.234568E+07") when the decimal exponent of the rounded value
// is below -4 or at least the number of significant digits.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
std::string FormatGeneral(int32_t value);  // plain decimal (16-bit and 32-bit integers)

// Appends the general format of value to out (no allocation when out has room).
void AppendGeneral(std::string& out, float value);
void AppendGeneral(std::string& out, double value);
void AppendGeneral(std::string& out, int32_t value);

// The shortest decimal text that reads back as the same float (at most 9
// significant digits: "100", "0.1", "628.31854", "7.9999995"), laid out as
// the general format lays out its digits: plain while the integer part
// holds them all (an 8- or 9-digit integer too), the exponent form from
// 1E+07 on and below 1E-04.  What every window shows of a single-precision
// value (a double holding one is shown through its float).
std::string NumberText(float value);

// ---- Format pictures -------------------------------------------------------
// A picture of '#' (digit shown only when significant), '0' (digit always
// shown) and one '.', e.g. "######0.0#" (at least one integer digit, one or
// two decimals), "##0.00#" (two or three decimals), "###0.#" (none or one).
// The value is rounded at the last decimal of the picture (exactly halfway
// values away from zero); all integer digits are shown, with no grouping.
// A point that would end the text is left out ("###0.#" of 5 gives "5").
std::string FormatPicture(double value, std::string_view picture);
// The same for a single-precision value, rounded from its shortest decimal
// (NumberText) rather than from its binary expansion: 2.675f shows as
// "2.68" with "#0.0#", as typed, not "2.67".
std::string FormatPicture(float value, std::string_view picture);

// ---- Readings of typed text ------------------------------------------------
// Lenient reading: blanks (space, tab, CR, LF) anywhere are skipped, then the
// longest leading part that forms a number is taken ("+"/"-", digits, one
// ".", an exponent "E"/"e"/"D"/"d" with optional sign and digits); 0 when
// there is none.  Never fails.  Out-of-range values saturate to the largest
// finite value of the type.
double LenientReading(std::string_view text);
float LenientReadingFloat(std::string_view text);

// Strict reading: the whole text, apart from surrounding blanks, must be one
// number in the form above; nothing otherwise (also for an empty text and for
// a value outside the type's range).
std::optional<double> StrictReading(std::string_view text);
std::optional<float> StrictReadingFloat(std::string_view text);
// Whether the text, apart from surrounding blanks, has that number form,
// whatever its value: true also for "1e999", which no reading takes.
bool StrictNumberForm(std::string_view text);

// Parses exactly `text` as a number form (optional sign, digits with an
// optional point, at least one digit, optional exponent).  Used by the file
// readers, which cut their items themselves.  Results out of range fail;
// values too small for the type become 0.
std::optional<double> ParseNumberForm(std::string_view text);
std::optional<float> ParseNumberFormFloat(std::string_view text);

// ---- Integer conversion ----------------------------------------------------
// Rounded to the nearest integer, halves to the even one; nothing when the
// value is not finite or does not fit.
std::optional<int16_t> RoundToInt16(double value);
std::optional<int32_t> RoundToInt32(double value);
// Same rounding, clamped to the 16-bit range (NaN gives 0).
int16_t RoundClampInt16(double value);

// ---- S.I. display factor ---------------------------------------------------
// The single-precision value of 4*atan(1).
float SinglePi();
// Factor from a field in oersted to its S.I. display value (kA/m): the
// single-precision value of 1/(4*pi) with pi = SinglePi().
float SiDisplayFactor();
// Factor from a typed S.I. value (kA/m) to oersted: 4*pi at single precision.
float SiEntryFactor();
// A value held in oersted as shown: times SiDisplayFactor() in S.I.
// (cgsUnits 0), unchanged in C.G.S.  Rounded to single precision.
float OeToDisplay(float oersted, int16_t cgsUnits);
// A typed display value stored in oersted: times SiEntryFactor() in S.I.
float DisplayToOe(float display, int16_t cgsUnits);

}  // namespace qv
