/*
 * Checks the text writer and reader used for data files. PrintWriter builds CRLF-ended lines from
 * chained items, blank-padded zones of 14 columns and Latin-1 text, and notes any number that was
 * not finite. TextReader reads numbers, integers, flags, settings and text items one after
 * another, and on failure reports an error that names the line. Random floats and doubles are
 * written, read and written again to show the text is stable. A final test shows that neither the
 * C++ nor the C numeric locale changes the output.
 */
#include "model/text_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>

#include "model/number_format.h"

namespace qv {
namespace {

// A number item is written with a blank where a plus sign would go and a blank after it. Negative
// zero, NaN and infinity are all written as " 0 ". FlagLine writes a true -1 as 1, while
// RawFlagLine keeps -1. An unset setting is an empty line.
TEST(PrintWriter, NumberItems) {
  struct Case {
    std::string (*write)();
    const char* line;
  } cases[] = {
      {[] { PrintWriter w; w.NumLine(int16_t{5}); return w.Take(); }, " 5 \r\n"},
      {[] { PrintWriter w; w.NumLine(int16_t{-1}); return w.Take(); }, "-1 \r\n"},
      {[] { PrintWriter w; w.NumLine(-0.0f); return w.Take(); }, " 0 \r\n"},
      {[] { PrintWriter w; w.NumLine(-0.0); return w.Take(); }, " 0 \r\n"},
      {[] { PrintWriter w; w.NumLine(std::numeric_limits<float>::quiet_NaN()); return w.Take(); }, " 0 \r\n"},
      {[] { PrintWriter w; w.NumLine(-std::numeric_limits<double>::infinity()); return w.Take(); }, " 0 \r\n"},
      {[] { PrintWriter w; w.NumLine(0.1f); return w.Take(); }, " 0.1 \r\n"},
      {[] { PrintWriter w; w.NumLine(0.1); return w.Take(); }, " 0.1 \r\n"},
      {[] { PrintWriter w; w.NumLine(12345678.0f); return w.Take(); }, " 1.234568E+07 \r\n"},
      {[] { PrintWriter w; w.FlagLine(-1); return w.Take(); }, " 1 \r\n"},
      {[] { PrintWriter w; w.RawFlagLine(-1); return w.Take(); }, "-1 \r\n"},
      {[] { PrintWriter w; w.SettingLine(std::optional<double>{}); return w.Take(); }, "\r\n"},
  };
  // Each case builds its own writer inside a captureless lambda, so the cases share no state.
  for (const auto& c : cases) EXPECT_EQ(c.write(), c.line);
}

TEST(PrintWriter, NumbersThatAreNotFiniteAreWrittenAsZeroAndNoted) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PrintWriter w;
  // Each item returns the writer, so a line is built in one chain. Zone pads to column 14: "x"
  // plus 13 blanks, then " 1.5 " reaches column 19, and 9 blanks bring the NaN to column 28.
  w.Text("x").Zone().Num(1.5f).Zone().Num(nan).EndLine();
  w.NumLine(-inf);
  w.NumLine(-0.0f);  // a negative zero is a number: written as 0, not noted
  w.NameLastNonFinite("Mx of element 1");
  ASSERT_EQ(w.NonFinite().size(), 2u);
  EXPECT_EQ(w.Take(), "x              1.5           0 \r\n 0 \r\n 0 \r\n");
  std::vector<NonFiniteNumber> notes = w.TakeNonFinite();
  // Lines count from 1, and item counts only the numbers on a line. The NaN follows "x" and 1.5,
  // so it is number 2.
  EXPECT_EQ(notes[0].line, 1u);
  EXPECT_EQ(notes[0].item, 2);
  EXPECT_TRUE(std::isnan(notes[0].value));
  EXPECT_EQ(notes[1].line, 2u);
  EXPECT_EQ(notes[1].item, 1);
  EXPECT_EQ(notes[1].name, "Mx of element 1");
  EXPECT_EQ(NonFiniteNotice("The data", notes),
            "The data was saved, but 2 values were not numbers and were written as 0:\n"
            "line 1, number 2: NaN\n"
            "Mx of element 1, line 2: -infinity");
  // The third argument caps how many notes are listed; the rest are summed up as "and N more."
  EXPECT_EQ(NonFiniteNotice("The data", notes, 1),
            "The data was saved, but 2 values were not numbers and were written as 0:\n"
            "line 1, number 2: NaN\nand 1 more.");
}

// Items without Zone are joined directly, so only a number's own blanks separate them. Text ending
// exactly at column 14 leaves the next zone starting there. Text past column 14 pushes the next
// item to column 28, as do two Zones in a row. A Zone at the start of a line gives 14 blanks.
TEST(PrintWriter, ZonesAndJoinedItems) {
  PrintWriter w;
  w.Text("a").Num(int16_t{1}).Text("b").EndLine();  // a; 1; b
  w.Text("a").Zone().Text("b").Zone().Num(2.5f).EndLine();
  w.Text("exactly14chars").Zone().Text("x").EndLine();  // ends on the boundary: next zone
  w.Text("fifteen chars..").Zone().Text("x").EndLine();  // reaches past it: pushed further
  w.Text("exactly14chars").Zone().Zone().Text("x").EndLine();  // an empty zone between
  w.Zone().Text("y").EndLine();
  EXPECT_EQ(w.Take(),
            "a 1 b\r\n"
            "a             b              2.5 \r\n"
            "exactly14charsx\r\n"
            "fifteen chars..             x\r\n"
            "exactly14chars              x\r\n"
            "              y\r\n");
}

// UTF-8 text is written as Latin-1; a character with no Latin-1 form becomes '?'. Each CR or LF
// becomes a blank, so a CRLF turns into two blanks. FixedLine pads the text to the given number of
// characters, so 7 characters become 8.
TEST(PrintWriter, TextsAreLatin1AndNeverBreakLines) {
  PrintWriter w;
  w.TextLine("Title\r\nwith\nbreaks");
  w.FixedLine("Gr\xC3\xBC\xC3\x9F" "e\rX", 8);  // "Grüße\rX" cut to 8: CR becomes a blank
  w.FixedLine("NiFe", 6);
  w.TextLine("\xE2\x82\xAC");  // the euro sign is not Latin-1
  EXPECT_EQ(w.Take(),
            "Title  with breaks\r\n"
            "Gr\xFC\xDF" "e X \r\n"
            "NiFe  \r\n"
            "?\r\n");
}

TEST(TextReader, NumberForms) {
  // Items may be split by blanks, commas or line ends, and a leading tab or '+' is accepted. The
  // last line "1 2" then "7" yields three int32 items, with no line end before the end of the
  // data.
  TextReader r(" .5 \r\n-.5 \r\n 1E-05 \r\n 1.234568E+07 \r\n\t +3 ,  4\r\n 1 2\r\n 7");
  double a, b, c, d;
  ASSERT_TRUE(r.ReadNumber(a) && r.ReadNumber(b) && r.ReadNumber(c) && r.ReadNumber(d));
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, -0.5);
  EXPECT_EQ(c, 1e-05);
  EXPECT_EQ(d, 1.234568e7);
  float f;
  ASSERT_TRUE(r.ReadFloat(f));
  EXPECT_EQ(f, 3.0f);
  int16_t i;
  ASSERT_TRUE(r.ReadInt16(i));  // after the comma, same line
  EXPECT_EQ(i, 4);
  int32_t j, k, l;
  ASSERT_TRUE(r.ReadInt32(j) && r.ReadInt32(k) && r.ReadInt32(l));  // blank-separated, then EOF
  EXPECT_EQ(j * 100 + k * 10 + l, 127);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.ReadInt32(j));
  // Reading past the end fails, and the error text says so.
  EXPECT_NE(r.Error().find("end of file"), std::string::npos);
}

TEST(TextReader, BadValuesFailWithTheirLine) {
  struct Case {
    const char* data;
    bool (*read)(TextReader&);
  } cases[] = {
      {"abc\r\n", [](TextReader& r) { double v; return r.ReadNumber(v); }},
      {"\r\n", [](TextReader& r) { double v; return r.ReadNumber(v); }},
      {"nan\r\n", [](TextReader& r) { double v; return r.ReadNumber(v); }},
      {"1e39\r\n", [](TextReader& r) { float v; return r.ReadFloat(v); }},
      {"32768\r\n", [](TextReader& r) { int16_t v; return r.ReadInt16(v); }},
      {"3e9\r\n", [](TextReader& r) { int32_t v; return r.ReadInt32(v); }},
      {"", [](TextReader& r) { std::string s; return r.ReadLine(s); }},
      {"", [](TextReader& r) { std::optional<double> s; return r.ReadSetting(s); }},
  };
  for (const auto& c : cases) {
    TextReader r(c.data);
    EXPECT_FALSE(c.read(r)) << c.data;
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(r.Error().find("line 1"), std::string::npos) << r.Error();
  }
}

// ReadLine keeps blanks and commas; ReadFixed pads a line to the given width ("Desc" becomes "Desc
// "). ReadItemText stops at a comma and trims blanks. A quoted item keeps its comma, and the text
// after the closing quote is dropped with the rest of that line, since the next item is "Cu". An
// empty setting line leaves the optional unset, and a nonzero flag such as -3 reads as -1. Latin-1
// lines are returned as UTF-8.
TEST(TextReader, TextKinds) {
  TextReader r(
      "  Group, one  \r\n"
      "Desc\r\n"
      "NiFe  ,rest\r\n"
      "\"Quoted, text\" junk\r\n"
      "  Cu   \r\n"
      "\r\n"
      " 2.5 \r\n"
      " 0 \r\n"
      "-3 \r\n"
      "Gr\xFC\xDF" "e\n"
      "last");
  std::string line, fixed, item, quoted, padded, latin, last;
  std::optional<double> unset, set;
  int16_t off, on;
  ASSERT_TRUE(r.ReadLine(line));
  ASSERT_TRUE(r.ReadFixed(fixed, 6));
  ASSERT_TRUE(r.ReadItemText(item));
  ASSERT_TRUE(r.ReadItemText(item));  // "rest" after the comma
  EXPECT_EQ(item, "rest");
  ASSERT_TRUE(r.ReadItemText(quoted));
  ASSERT_TRUE(r.ReadItemText(padded));
  ASSERT_TRUE(r.ReadSetting(unset));
  ASSERT_TRUE(r.ReadSetting(set));
  ASSERT_TRUE(r.ReadFlag(off) && r.ReadFlag(on));
  ASSERT_TRUE(r.ReadLine(latin));  // LF-only line end is accepted
  ASSERT_TRUE(r.ReadLine(last));   // a last line without its line end
  EXPECT_EQ(line, "  Group, one  ");
  EXPECT_EQ(fixed, "Desc  ");
  EXPECT_EQ(quoted, "Quoted, text");
  EXPECT_EQ(padded, "Cu");
  EXPECT_FALSE(unset.has_value());
  EXPECT_EQ(set, 2.5);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(on, -1);
  EXPECT_EQ(latin, "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(last, "last");
  EXPECT_TRUE(r.AtEnd());
}

// Every float the writer's 7 digits can produce reads back bit for bit, and a
// float read from its written text is the float nearest to that text; so a
// second write gives the same text as the first.
TEST(TextReader, FloatsWrittenAndReadBackAreTheSameFloat) {
  // A fixed seed makes any failure repeat. Random bit patterns cover every exponent, subnormals
  // included, and non-finite patterns are skipped because they are written as 0.
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<uint32_t> bits;
  for (int n = 0; n < 200000; ++n) {
    float f = std::bit_cast<float>(bits(rng));
    if (!std::isfinite(f)) continue;
    PrintWriter w;
    w.NumLine(f);
    std::string first = w.Take();
    TextReader r(first);
    float g;
    ASSERT_TRUE(r.ReadFloat(g)) << first;
    // g is the float nearest to the 7-digit decimal written ...
    float expected;
    // This drops the trailing " \r\n" and, for a non-negative number, the leading blank.
    // from_chars then gives the float nearest the text; where it reports the text out of range,
    // the reader is expected to give 0.
    std::string text = first.substr(0, first.size() - 3);
    auto res = std::from_chars(text.data() + (text[0] == ' '), text.data() + text.size(), expected);
    if (res.ec == std::errc::result_out_of_range) expected = 0;
    ASSERT_EQ(g, expected) << first;
    // ... and that float is written and read back as itself.
    PrintWriter w2;
    w2.NumLine(g);
    std::string second = w2.Take();
    ASSERT_EQ(second, first);
    TextReader r2(second);
    float h;
    ASSERT_TRUE(r2.ReadFloat(h));
    // Comparing bits rather than values also separates +0 from -0.
    ASSERT_EQ(std::bit_cast<uint32_t>(h), std::bit_cast<uint32_t>(g)) << second;
    // Floats that need no more than 7 digits come back exactly.
    char shortest[32];
    // The shortest round-trip text in scientific form shows how many significant digits f really
    // needs; only the digits before 'e' are counted.
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(f),
                                   std::chars_format::scientific).ptr;
    const auto digits = std::count_if(shortest, std::find(shortest, end, 'e'),
                                      [](char c) { return c >= '0' && c <= '9'; });
    // A float that needs more than 7 digits is expected to change to the float nearest its 7-digit
    // text, so only shorter ones must equal f.
    if (digits <= 7) {
      ASSERT_EQ(g, f) << first;
    }
  }
}

// Doubles are written with 15 significant digits. So the value read back writes the same text, and
// it lies within 1e-14 of the original, relative to its size.
TEST(TextReader, DoublesKeepFifteenDigits) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> dist(-1e6, 1e6);
  for (int n = 0; n < 20000; ++n) {
    double d = dist(rng);
    PrintWriter w;
    w.NumLine(d);
    std::string first = w.Take();
    TextReader r(first);
    double e;
    ASSERT_TRUE(r.ReadDouble(e));
    PrintWriter w2;
    w2.NumLine(e);
    ASSERT_EQ(w2.Take(), first);
    EXPECT_NEAR(e, d, std::fabs(d) * 1e-14);
  }
}

// A comma-decimal locale installed as the global C++ locale (and the C
// numeric locale, when the system has one) changes no written or read text.
struct CommaDecimal : std::numpunct<char> {
  // A comma as the decimal point and a period between groups of three digits.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(TextIo, OutputUnchangedUnderACommaDecimalLocale) {
  auto produce = [] {
    PrintWriter w;
    w.NumLine(2.5f);
    w.NumLine(1234567.125);
    w.NumLine(0.00001f);
    // The picture result "12.35" is 5 characters, so the Zone adds 9 blanks before the general
    // text of -0.75.
    w.Text(FormatPicture(static_cast<float>(12.345), "######0.0#")).Zone().Text(FormatGeneral(-0.75)).EndLine();
    TextReader r(" 1.5 \r\n");
    double v = 0;
    r.ReadNumber(v);
    // 1.5 read from the text, plus 2.25, plus 0.25, written as " 4 ".
    w.NumLine(v + LenientReading("2.25") + StrictReading("0.25").value_or(99));
    return w.Take();
  };
  const std::string before = produce();
  // std::locale::global returns the locale it replaced, which is restored after the second run.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::string cPrevious = std::setlocale(LC_NUMERIC, nullptr);
  // The first name the system accepts is used; if none is installed, only the C++ locale differs
  // in the second run.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) break;
  const std::string after = produce();
  std::setlocale(LC_NUMERIC, cPrevious.c_str());
  std::locale::global(previous);
  EXPECT_EQ(before, after);
  EXPECT_EQ(before,
            " 2.5 \r\n 1234567.125 \r\n 1E-05 \r\n12.35         -0.75\r\n 4 \r\n");
}

}  // namespace
}  // namespace qv
