#include "model/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qv {

namespace {

// Lays out a decimal value given by its significant digits (no leading or
// trailing zeros, at least one digit) and the decimal exponent of the first
// digit, in the general format with `precision` significant digits.
void LayOutDigits(std::string& out, bool negative, std::string_view digits, int exponent,
                  int precision) {
  if (negative) out += '-';
  const int n = static_cast<int>(digits.size());
  if (exponent < -4 || exponent >= precision) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits.substr(1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    char eb[8];
    auto r = std::to_chars(eb, eb + sizeof eb, e);
    if (r.ptr - eb < 2) out += '0';
    out.append(eb, r.ptr);
  } else if (exponent >= 0) {
    const int intDigits = exponent + 1;
    if (n <= intDigits) {
      out.append(digits);
      out.append(static_cast<size_t>(intDigits - n), '0');
    } else {
      out.append(digits.substr(0, static_cast<size_t>(intDigits)));
      out += '.';
      out.append(digits.substr(static_cast<size_t>(intDigits)));
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
  }
}

// Splits the scientific text "[-]d[.ddd]e[+-]xx" of to_chars into its
// significant digits (trailing zeros dropped) and decimal exponent.
void SplitScientific(const char* first, const char* last, bool& negative, char* digits,
                     int& count, int& exponent) {
  negative = false;
  if (first < last && *first == '-') {
    negative = true;
    ++first;
  }
  count = 0;
  while (first < last && *first != 'e') {
    if (*first != '.') digits[count++] = *first;
    ++first;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  exponent = 0;
  if (first < last) {
    ++first;  // 'e'
    bool eneg = false;
    if (*first == '-' || *first == '+') {
      eneg = *first == '-';
      ++first;
    }
    std::from_chars(first, last, exponent);
    if (eneg) exponent = -exponent;
  }
}

template <class T>
void AppendGeneralImpl(std::string& out, T value, int precision) {
  if (!std::isfinite(value) || value == 0) {
    out += '0';
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                         precision - 1);
  bool negative;
  char digits[40];
  int count, exponent;
  SplitScientific(buf, r.ptr, negative, digits, count, exponent);
  LayOutDigits(out, negative, std::string_view(digits, static_cast<size_t>(count)), exponent,
               precision);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Number of decimals in the exact decimal expansion of a finite double.
int ExactDecimals(double v) {
  if (v == 0) return 0;
  int e;
  double m = std::frexp(std::fabs(v), &e);            // |v| = m * 2^e, m in [0.5, 1)
  auto mant = static_cast<uint64_t>(std::ldexp(m, 53));  // exact
  int q = e - 53 + std::countr_zero(mant);
  return q < 0 ? -q : 0;
}

// Whether `text` is exactly one number form: an optional sign, digits with
// an optional point (one digit at least), an optional exponent E/e/D/d with
// an optional sign and digits.  Says whether it starts with '+' and has a
// D exponent, which the conversion rewrites.
bool HasNumberForm(std::string_view text, bool& plus, bool& dExp) {
  const char* p = text.data();
  size_t i = 0;
  const size_t n = text.size();
  plus = dExp = false;
  if (i < n && (p[i] == '+' || p[i] == '-')) {
    plus = p[i] == '+';
    ++i;
  }
  size_t mantDigits = 0;
  while (i < n && IsDigit(p[i])) ++i, ++mantDigits;
  if (i < n && p[i] == '.') {
    ++i;
    while (i < n && IsDigit(p[i])) ++i, ++mantDigits;
  }
  if (mantDigits == 0) return false;
  if (i < n && (p[i] == 'e' || p[i] == 'E' || p[i] == 'd' || p[i] == 'D')) {
    dExp = p[i] == 'd' || p[i] == 'D';
    ++i;
    if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(p[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

// Checks the number form and converts it.  `T` is float or double.
template <class T>
std::optional<T> ParseForm(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool plus = false, dExp = false;
  if (!HasNumberForm(text, plus, dExp)) return std::nullopt;

  // from_chars takes no leading '+' and no 'D' exponent: rewrite those rare
  // forms into a local copy.
  std::string copy;
  const char* first = p;
  if (plus || dExp) {
    copy.assign(text.substr(plus ? 1 : 0));
    for (char& c : copy)
      if (c == 'd' || c == 'D') c = 'e';
    first = copy.data();
    end = first + copy.size();
  }
  T value{};
  auto r = std::from_chars(first, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow fails; a value too small for the type is 0.  Tell them apart
    // through the double reading (which only overflows beyond 1.8E+308).
    double wide = 0;
    auto rw = std::from_chars(first, end, wide, std::chars_format::general);
    if (rw.ec == std::errc::result_out_of_range) {
      // Decide by the decimal exponent of the first significant digit.
      long exp10 = 0;
      const char* q = first;
      if (*q == '-') ++q;
      long lead = 0;
      bool seen = false, afterPoint = false;
      for (; q < end && *q != 'e'; ++q) {
        if (*q == '.') {
          afterPoint = true;
          continue;
        }
        if (!seen && *q == '0') {
          if (afterPoint) --lead;
          continue;
        }
        if (!seen) seen = true;
        if (!afterPoint) ++lead;
      }
      if (q < end) {
        ++q;
        bool eneg = false;
        if (*q == '-' || *q == '+') eneg = *q++ == '-';
        long e = 0;
        for (; q < end && e < 100000; ++q) e = e * 10 + (*q - '0');
        exp10 = eneg ? -e : e;
      }
      if (lead + exp10 > 0) return std::nullopt;
      return static_cast<T>(0);
    }
    if (rw.ec != std::errc()) return std::nullopt;
    if (std::fabs(wide) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(0);
  }
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  if (value == 0) value = 0;  // no negative zero
  return value;
}

// The longest leading number of a text with its blanks removed, rewritten
// for from_chars ('D' exponents become 'e', no '+').  Empty when none.
std::string LeadingNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) compact += c;
  size_t i = 0;
  const size_t n = compact.size();
  std::string num;
  if (i < n && (compact[i] == '+' || compact[i] == '-')) {
    if (compact[i] == '-') num += '-';
    ++i;
  }
  size_t digits = 0;
  while (i < n && IsDigit(compact[i])) num += compact[i++], ++digits;
  if (i < n && compact[i] == '.') {
    num += compact[i++];
    while (i < n && IsDigit(compact[i])) num += compact[i++], ++digits;
  }
  if (digits == 0) return {};
  if (i < n && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < n && (compact[j] == '+' || compact[j] == '-')) ex += compact[j++];
    size_t ed = 0;
    while (j < n && IsDigit(compact[j])) ex += compact[j++], ++ed;
    if (ed > 0) num += ex;
  }
  return num;
}

template <class T>
T Lenient(std::string_view text) {
  std::string num = LeadingNumber(text);
  if (num.empty()) return 0;
  if (auto v = ParseForm<T>(num)) return *v;
  // Only overflow fails in ParseForm: saturate.
  return num[0] == '-' ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
}

template <class T>
std::optional<T> Strict(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return ParseForm<T>(text.substr(b, e - b));
}

// Adds one unit in the last place to the digit string s (which holds only
// digits and at most one '.'), carrying as far as needed.
void IncrementLastDigit(std::string& s) {
  for (size_t k = s.size(); k-- > 0;) {
    if (s[k] == '.') continue;
    if (s[k] < '9') {
      ++s[k];
      return;
    }
    s[k] = '0';
  }
  s.insert(s.begin(), '1');
}

}  // namespace

void AppendGeneral(std::string& out, float value) { AppendGeneralImpl(out, value, 7); }
void AppendGeneral(std::string& out, double value) { AppendGeneralImpl(out, value, 15); }
void AppendGeneral(std::string& out, int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

std::string FormatGeneral(float value) {
  std::string s;
  AppendGeneral(s, value);
  return s;
}
std::string FormatGeneral(double value) {
  std::string s;
  AppendGeneral(s, value);
  return s;
}
std::string FormatGeneral(int32_t value) {
  std::string s;
  AppendGeneral(s, value);
  return s;
}

std::string NumberText(float value) {
  if (!std::isfinite(value) || value == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  bool negative;
  char digits[40];
  int count, exponent;
  SplitScientific(buf, r.ptr, negative, digits, count, exponent);
  // Plain digits as long as the integer part holds them all (8- and 9-digit
  // integers too), the exponent form from 1E+07 on otherwise.
  std::string out;
  LayOutDigits(out, negative, std::string_view(digits, static_cast<size_t>(count)), exponent,
               std::max(count, 7));
  return out;
}

namespace {

// A format picture taken apart: the fewest integer digits, the fewest and
// the most decimals.
struct Picture {
  std::size_t minInt = 0, minDec = 0;
  int maxDec = 0;
};

Picture PictureOf(std::string_view picture) {
  const size_t point = picture.find('.');
  std::string_view intPic = picture.substr(0, point);
  std::string_view fracPic = point == std::string_view::npos ? std::string_view{}
                                                             : picture.substr(point + 1);
  Picture p;
  const size_t firstZero = intPic.find('0');
  p.minInt = firstZero == std::string_view::npos ? 0 : intPic.size() - firstZero;
  p.maxDec = static_cast<int>(fracPic.size());
  const size_t lastZero = fracPic.rfind('0');
  p.minDec = lastZero == std::string_view::npos ? 0 : lastZero + 1;
  return p;
}

// Lays out the magnitude s (digits, with a point and the picture's most
// decimals) by the picture: decimals down to its fewest, leading zeros
// down to its fewest integer digits, the minus sign unless all is zero.
std::string LayOutPicture(const std::string& s, bool negative, const Picture& p) {
  const size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string fracPart = dot == std::string::npos ? std::string{} : s.substr(dot + 1);
  while (fracPart.size() > p.minDec && fracPart.back() == '0') fracPart.pop_back();
  size_t lead = 0;
  while (lead < intPart.size() && intPart[lead] == '0' && intPart.size() - lead > p.minInt) ++lead;
  intPart.erase(0, lead);

  bool allZero = true;
  for (char c : intPart) allZero = allZero && c == '0';
  for (char c : fracPart) allZero = allZero && c == '0';

  if (intPart.empty() && fracPart.empty()) return std::string(1, '0');
  std::string out;
  if (negative && !allZero) out += '-';
  out += intPart;
  if (!fracPart.empty()) {
    out += '.';
    out += fracPart;
  }
  return out;
}

}  // namespace

std::string FormatPicture(double value, std::string_view picture) {
  const Picture p = PictureOf(picture);
  const int maxDec = p.maxDec;
  if (!std::isfinite(value)) value = 0;
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);

  std::string s(400 + static_cast<size_t>(maxDec), '\0');
  if (ExactDecimals(mag) == maxDec + 1) {
    // Exactly halfway between two shown values: away from zero.
    auto r = std::to_chars(s.data(), s.data() + s.size(), mag, std::chars_format::fixed,
                           maxDec + 1);
    s.resize(static_cast<size_t>(r.ptr - s.data()));
    s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    IncrementLastDigit(s);
  } else {
    auto r = std::to_chars(s.data(), s.data() + s.size(), mag, std::chars_format::fixed, maxDec);
    s.resize(static_cast<size_t>(r.ptr - s.data()));
  }
  return LayOutPicture(s, negative, p);
}

std::string FormatPicture(float value, std::string_view picture) {
  const Picture p = PictureOf(picture);
  const auto maxDec = static_cast<size_t>(p.maxDec);
  if (!std::isfinite(value)) value = 0;
  const bool negative = std::signbit(value);
  std::string s;
  if (value == 0) {
    s = "0";
  } else {
    // The float's shortest decimal, rounded at the picture's last decimal:
    // a digit of 5 or more after it (the decimal itself is exact) rounds
    // away from zero.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    bool unusedSign;
    char digits[40];
    int count, exponent;
    SplitScientific(buf, r.ptr, unusedSign, digits, count, exponent);
    const std::string_view d(digits, static_cast<size_t>(count));
    std::string intPart, frac;
    if (exponent >= 0) {
      const auto n = static_cast<size_t>(exponent) + 1;
      intPart = std::string(d.substr(0, std::min(n, d.size())));
      intPart.append(n > d.size() ? n - d.size() : 0, '0');
      if (n < d.size()) frac = std::string(d.substr(n));
    } else {
      intPart = "0";
      frac = std::string(static_cast<size_t>(-exponent - 1), '0') + std::string(d);
    }
    const bool up = frac.size() > maxDec && frac[maxDec] >= '5';
    frac.resize(maxDec, '0');
    s = intPart;
    if (maxDec > 0) s.append(1, '.').append(frac);
    if (up) IncrementLastDigit(s);
  }
  if (maxDec > 0 && s.find('.') == std::string::npos) s.append(1, '.').append(maxDec, '0');
  return LayOutPicture(s, negative, p);
}

double LenientReading(std::string_view text) { return Lenient<double>(text); }
float LenientReadingFloat(std::string_view text) { return Lenient<float>(text); }
std::optional<double> StrictReading(std::string_view text) { return Strict<double>(text); }
bool StrictNumberForm(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  bool plus = false, dExp = false;
  return HasNumberForm(text.substr(b, e - b), plus, dExp);
}
std::optional<float> StrictReadingFloat(std::string_view text) { return Strict<float>(text); }
std::optional<double> ParseNumberForm(std::string_view text) { return ParseForm<double>(text); }
std::optional<float> ParseNumberFormFloat(std::string_view text) {
  return ParseForm<float>(text);
}

std::optional<int16_t> RoundToInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = std::nearbyint(value);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::optional<int32_t> RoundToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = std::nearbyint(value);
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

int16_t RoundClampInt16(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);
  if (r < -32768.0) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<int16_t>(r);
}

float SinglePi() { return static_cast<float>(4.0 * std::atan(1.0)); }
float SiDisplayFactor() { return static_cast<float>(1.0 / (4.0 * static_cast<double>(SinglePi()))); }
float SiEntryFactor() { return 4.0f * SinglePi(); }

float OeToDisplay(float oersted, int16_t cgsUnits) {
  return cgsUnits != 0 ? oersted : oersted * SiDisplayFactor();
}
float DisplayToOe(float display, int16_t cgsUnits) {
  return cgsUnits != 0 ? display : display * SiEntryFactor();
}

}  // namespace qv
