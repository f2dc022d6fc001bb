/*
 * Converts text between Latin-1 file bytes and UTF-8 strings, and implements the text file's
 * writer and reader. PrintWriter appends numbers and texts to CRLF-ended lines. It tracks the
 * column for print zones, and the line and item for reporting non-finite numbers, which are
 * written as 0. TextReader moves pos_ through data_, reading items ended by a comma or a line end.
 * On the first failure it records one error with a line number, and every later read returns
 * false.
 */
#include "model/text_io.h"

#include <algorithm>
#include <cmath>

#include "model/number_format.h"

namespace qv {

// ---- Encoding ---------------------------------------------------------------

std::string Latin1ToUtf8(std::string_view latin1) {
  // Each byte from 0x80 up becomes two bytes; for example, 0xE9 becomes 0xC3 0xA9.
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// Decodes one character at s[i]; returns its code and advances i.  An
// invalid sequence yields the single byte itself.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the number of continuation bytes: 110xxxxx gives 1, 1110xxxx gives 2,
  // 11110xxx gives 3. A stray continuation byte or any other lead gives -1.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // Every continuation byte must lie inside s; a truncated sequence falls through to the
  // single-byte result.
  if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
    // 0x3F >> extra masks the lead byte's payload bits: 0x1F for a two-byte sequence, 0x0F for
    // three and 0x07 for four.
    uint32_t code = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (cc & 0x3F);
    }
    if (ok) {
      i += static_cast<size_t>(extra) + 1;
      return code;
    }
  }
  // Only one byte is consumed on failure, so the next byte is decoded afresh.
  ++i;
  return c;
}

}  // namespace

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t code = DecodeUtf8(utf8, i);
    // Code points above 0xFF become '?'. An invalid byte passes through as itself, so Latin-1 text
    // that was never UTF-8 survives unchanged.
    out += code < 0x100 ? static_cast<char>(code) : '?';
  }
  return out;
}

// Each invalid byte counts as one character.
size_t Utf8Length(std::string_view utf8) {
  size_t n = 0, i = 0;
  while (i < utf8.size()) {
    DecodeUtf8(utf8, i);
    ++n;
  }
  return n;
}

// ---- PrintWriter --------------------------------------------------------------

std::string NonFiniteText(double value) {
  // Any value reaching here that is not NaN is an infinity, and its sign chooses the text.
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "infinity" : "-infinity";
}

std::string NonFiniteNotice(std::string_view saved, const std::vector<NonFiniteNumber>& numbers,
                            std::size_t shown) {
  // Lists at most `shown` entries and sums up the rest; for example, 5 numbers with shown 3 lists
  // 3 and ends "and 2 more.". A named entry gives its name and line, an unnamed one its line and
  // item number.
  std::string text(saved);
  text += numbers.size() == 1 ? " was saved, but one value was not a number and was written as 0:"
                              : " was saved, but " + std::to_string(numbers.size()) +
                                    " values were not numbers and were written as 0:";
  for (std::size_t i = 0; i < numbers.size() && i < shown; ++i) {
    const NonFiniteNumber& n = numbers[i];
    text += "\n";
    if (!n.name.empty()) text += n.name + ", ";
    text += "line " + std::to_string(n.line);
    if (n.name.empty()) text += ", number " + std::to_string(n.item);
    text += ": " + NonFiniteText(n.value);
  }
  if (numbers.size() > shown) text += "\nand " + std::to_string(numbers.size() - shown) + " more.";
  return text;
}

template <class T>
PrintWriter& PrintWriter::NumberItem(T value) {
  // The column advances by everything appended, including the leading and trailing spaces.
  const size_t before = out_.size();
  ++item_;
  if (!std::isfinite(static_cast<double>(value))) {
    // The item is counted from 1 within the current line, and the name is left empty.
    nonFinite_.push_back({line_, item_, static_cast<double>(value), {}});
  }
  // Non-finite values are written as 0, and -0 as 0.
  bool negative = std::isfinite(static_cast<double>(value)) && value < 0;
  // A non-negative value gets a leading space in place of a sign; a non-finite value counts as
  // non-negative here.
  if (!negative) out_ += ' ';
  AppendGeneral(out_, value);
  out_ += ' ';
  column_ += static_cast<int>(out_.size() - before);
  zoned_ = false;
  return *this;
}

PrintWriter& PrintWriter::Num(float value) { return NumberItem(value); }
PrintWriter& PrintWriter::Num(double value) { return NumberItem(value); }
PrintWriter& PrintWriter::Num(int32_t value) { return NumberItem(value); }

PrintWriter& PrintWriter::Text(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // CR and LF become spaces so a text never breaks the line. Each character, whether one byte
      // or a decoded sequence, advances the column by one.
      out_ += (c == '\r' || c == '\n') ? ' ' : static_cast<char>(c);
      ++i;
    } else {
      uint32_t code = DecodeUtf8(utf8, i);
      out_ += code < 0x100 ? static_cast<char>(code) : '?';
    }
    ++column_;
  }
  zoned_ = false;
  return *this;
}

PrintWriter& PrintWriter::Zone() {
  // Right after an item that ends exactly on a zone boundary, the writer stays put. A second Zone
  // in a row then pads a full zone, because zoned_ is already set. At column 0 it pads to the
  // first boundary.
  if (column_ > 0 && column_ % kZoneWidth == 0 && !zoned_) {
    zoned_ = true;
    return *this;
  }
  zoned_ = true;
  const int next = (column_ / kZoneWidth + 1) * kZoneWidth;
  out_.append(static_cast<size_t>(next - column_), ' ');
  column_ = next;
  return *this;
}

PrintWriter& PrintWriter::EndLine() {
  // Every line ends in CRLF; the column, zone flag and item count restart, and the line count
  // advances.
  out_ += "\r\n";
  column_ = 0;
  zoned_ = false;
  ++line_;
  item_ = 0;
  return *this;
}

void PrintWriter::FixedLine(std::string_view utf8, size_t n) {
  // Counts up to n characters, so a longer text is cut at a character boundary and a shorter one
  // is padded with spaces to n columns.
  size_t i = 0, count = 0;
  while (i < utf8.size() && count < n) {
    DecodeUtf8(utf8, i);
    ++count;
  }
  Text(utf8.substr(0, i));
  if (count < n) {
    out_.append(n - count, ' ');
    column_ += static_cast<int>(n - count);
  }
  EndLine();
}

void PrintWriter::SettingLine(std::optional<double> value) {
  // An absent value gives an empty line, which ReadSetting reads back as no value.
  if (value) Num(*value);
  EndLine();
}

// ---- TextReader ---------------------------------------------------------------

namespace {
bool IsItemBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// After a failure, the line reported is that of the failed item's start rather than the current
// position.
size_t TextReader::LineNumber() const { return LineAt(failed_ ? itemStart_ : pos_); }

size_t TextReader::LineAt(size_t position) const {
  const size_t end = std::min(position, all_.size());
  size_t line = 1;
  for (size_t i = 0; i < end; ++i) {
    // Counts LF, and CR not followed by LF, so CRLF, LF and a lone CR each end exactly one line.
    if (all_[i] == '\n' || (all_[i] == '\r' && (i + 1 >= all_.size() || all_[i + 1] != '\n')))
      ++line;
  }
  return line;
}

bool TextReader::Fail(const char* what) {
  if (!failed_) {
    // Only the first failure is recorded, and later calls keep its message.
    if (itemStart_ > pos_) itemStart_ = pos_;
    failed_ = true;
    error_ = std::string(what) + " (line " + std::to_string(LineNumber()) + ")";
  }
  return false;
}

bool TextReader::FailEndedEarly(const char* what) {
  // endedEarly_ marks only a first failure caused by running out of data.
  if (!failed_) endedEarly_ = true;
  return Fail(what);
}

bool TextReader::FailAtLine(const char* what, size_t line) {
  if (!failed_) {
    failed_ = true;
    error_ = std::string(what) + " (line " + std::to_string(line) + ")";
  }
  return false;
}

bool TextReader::FailAtNextLine(const char* what) {
  if (failed_) return false;
  itemStart_ = pos_;
  return Fail(what);
}

bool TextReader::FailEndedAtHeldBackLine() {
  if (failed_) return false;
  // Moves to the end of the held-back data (see HoldBackUnendedLine) and reports input past the
  // end there.
  pos_ = itemStart_ = data_.size();
  return FailEndedEarly("Input past end of file");
}

void TextReader::PassLineEnd() {
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

void TextReader::PassDelimiter() {
  while (pos_ < data_.size() && IsItemBlank(data_[pos_])) ++pos_;
  // itemEndedLine_ is true when the data ended or a line end was passed, and false after a comma.
  itemEndedLine_ = pos_ >= data_.size();
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (IsLineEnd(data_[pos_])) {
    PassLineEnd();
    itemEndedLine_ = true;
  }
  // Anything else starts the next item on the same line.
}

void TextReader::HoldBackUnendedLine() {
  // Cuts data_ after the last line end, so a final line without one is never read; all_ keeps it
  // for line counting.
  size_t end = all_.size();
  while (end > 0 && !IsLineEnd(all_[end - 1])) --end;
  data_ = all_.substr(0, end);
}

bool TextReader::ExpectEnd(const char* what) {
  if (failed_) return false;
  // Only blanks and line ends may remain. Otherwise the error is placed at the first extra
  // character.
  size_t p = pos_;
  while (p < data_.size() && (IsItemBlank(data_[p]) || IsLineEnd(data_[p]))) ++p;
  if (p >= data_.size()) return true;
  pos_ = itemStart_ = p;
  return Fail(what);
}

void TextReader::SkipBlankLines() {
  // Passes whole lines holding only blanks. It stops at a line with content, or at trailing blanks
  // with no line end.
  size_t p = pos_;
  while (p < data_.size()) {
    size_t q = p;
    while (q < data_.size() && IsItemBlank(data_[q])) ++q;
    if (q >= data_.size() || !IsLineEnd(data_[q])) break;
    if (data_[q] == '\r') ++q;
    if (q < data_.size() && data_[q] == '\n') ++q;
    p = q;
  }
  pos_ = p;
}

bool TextReader::AtLineStart() const {
  const size_t p = std::min(pos_, data_.size());
  if (p == 0 || data_[p - 1] == '\n') return true;
  // A CR at p - 1 starts a line only when it is not the first half of a CRLF.
  return data_[p - 1] == '\r' && (p >= data_.size() || data_[p] != '\n');
}

bool TextReader::RestBlank() const {
  for (size_t p = pos_; p < data_.size(); ++p)
    if (!IsItemBlank(data_[p]) && !IsLineEnd(data_[p])) return false;
  return true;
}

bool TextReader::FailAtDataEnd() {
  if (failed_) return false;
  // The data ends on the line after the last value: past the rest of its
  // line when that holds blanks at most (after a comma: " 0 ,").
  size_t p = pos_;
  // Mid-line, the error moves to the next line. For example, after the comma of " 0 ,\r\n" with
  // nothing after it, the blanks and CRLF are passed, so the error names the line after.
  if (!AtLineStart()) {
    while (p < data_.size() && IsItemBlank(data_[p])) ++p;
    if (p < data_.size() && data_[p] == '\r') ++p;
    if (p < data_.size() && data_[p] == '\n') ++p;
  }
  itemStart_ = p;
  pos_ = data_.size();
  return FailEndedEarly("Input past end of file");
}

bool TextReader::StartItem(size_t& p) {
  if (failed_) return false;
  itemStart_ = pos_;
  // When only blanks and line ends remain, the read fails as input past the end rather than as a
  // type mismatch.
  if (RestBlank()) return FailAtDataEnd();
  p = pos_;
  while (p < data_.size() && IsItemBlank(data_[p])) ++p;
  return true;
}

bool TextReader::NumberToken(std::string_view& token) {
  size_t p = 0;
  if (!StartItem(p)) return false;
  size_t b = p;
  itemStart_ = b;
  while (p < data_.size() && !IsItemBlank(data_[p]) && data_[p] != ',' && !IsLineEnd(data_[p]))
    ++p;
  token = data_.substr(b, p - b);
  // An empty token, as in ",," or a comma right after blanks, is a type mismatch.
  if (token.empty()) {
    pos_ = b;
    return Fail("Type mismatch: a number was expected");
  }
  pos_ = p;
  PassDelimiter();
  return true;
}

bool TextReader::ReadNumber(double& value) {
  std::string_view token;
  if (!NumberToken(token)) return false;
  auto v = ParseNumberForm(token);
  if (!v) return Fail("Type mismatch: a number was expected");
  value = *v;
  return true;
}

bool TextReader::ReadFloat(float& value, std::optional<double>* tooLarge) {
  std::string_view token;
  if (!NumberToken(token)) return false;
  auto v = ParseNumberFormFloat(token);
  if (!v) {
    // The token parses as a double but not as a float, so it is out of float range. With tooLarge
    // given, the value is handed back and false returned without recording a failure; otherwise
    // the read fails with Overflow.
    if (const std::optional<double> d = ParseNumberForm(token)) {
      if (tooLarge == nullptr) return Fail("Overflow");
      *tooLarge = d;
      return false;
    }
    return Fail("Type mismatch: a number was expected");
  }
  value = *v;
  return true;
}

// Reads a number and rounds it to the nearest integer of T (halves to
// even); a value outside T's range is an overflow.
template <typename T, typename Round>
bool TextReader::ReadRounded(T& value, Round round) {
  double d = 0;
  if (!ReadNumber(d)) return false;
  auto v = round(d);
  // The rounding function gives no value when the number is outside T's range.
  if (!v) return Fail("Overflow");
  value = *v;
  return true;
}

bool TextReader::ReadInt16(int16_t& value) { return ReadRounded(value, RoundToInt16); }

bool TextReader::ReadInt32(int32_t& value) { return ReadRounded(value, RoundToInt32); }

bool TextReader::ReadFlag(int16_t& value) {
  double d = 0;
  if (!ReadNumber(d)) return false;
  // Any non-zero value reads as -1; for example, 1 and 0.5 both read as -1.
  value = d != 0 ? -1 : 0;
  return true;
}

bool TextReader::ReadLine(std::string& utf8) {
  if (failed_) return false;
  itemStart_ = pos_;
  if (RestBlank()) return FailAtDataEnd();
  size_t p = pos_;
  while (p < data_.size() && !IsLineEnd(data_[p])) ++p;
  // Takes the rest of the line as it stands, commas and quotes included.
  utf8 = Latin1ToUtf8(data_.substr(pos_, p - pos_));
  pos_ = p;
  PassLineEnd();
  itemEndedLine_ = true;
  return true;
}

bool TextReader::ReadFixed(std::string& utf8, size_t n) {
  if (failed_) return false;
  itemStart_ = pos_;
  if (RestBlank()) return FailAtDataEnd();
  size_t p = pos_;
  while (p < data_.size() && !IsLineEnd(data_[p])) ++p;
  // Keeps at most n bytes and pads with spaces to exactly n; the rest of the line is dropped. Each
  // Latin-1 byte is one character.
  std::string_view line = data_.substr(pos_, std::min(p - pos_, n));
  std::string latin1(line);
  latin1.resize(n, ' ');
  utf8 = Latin1ToUtf8(latin1);
  pos_ = p;
  PassLineEnd();
  itemEndedLine_ = true;
  return true;
}

bool TextReader::ReadItemText(std::string& utf8) {
  size_t p = 0;
  if (!StartItem(p)) return false;
  // A quoted item runs to the closing quote or the line end. An unquoted item runs to a comma or
  // the line end, with trailing blanks trimmed; StartItem has already skipped the leading ones.
  if (data_[p] == '"') {
    size_t b = p + 1;
    size_t e = b;
    while (e < data_.size() && data_[e] != '"' && !IsLineEnd(data_[e])) ++e;
    utf8 = Latin1ToUtf8(data_.substr(b, e - b));
    pos_ = e < data_.size() && data_[e] == '"' ? e + 1 : e;
    // Whatever follows the closing quote up to the delimiter is dropped.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    size_t e = p;
    while (e < data_.size() && data_[e] != ',' && !IsLineEnd(data_[e])) ++e;
    size_t t = e;
    while (t > p && IsItemBlank(data_[t - 1])) --t;
    utf8 = Latin1ToUtf8(data_.substr(p, t - p));
    pos_ = e;
  }
  itemEndedLine_ = true;
  // A comma is consumed and the line continues. Otherwise the line end is passed, and at the end
  // of the data itemEndedLine_ stays true.
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
      itemEndedLine_ = false;
    } else {
      PassLineEnd();
    }
  }
  return true;
}

bool TextReader::ReadSetting(std::optional<double>& value) {
  if (failed_) return false;
  itemStart_ = pos_;
  if (RestBlank()) return FailAtDataEnd();
  size_t p = pos_;
  while (p < data_.size() && IsItemBlank(data_[p])) ++p;
  // A blank rest of line means the setting has no value; SettingLine writes an absent value this
  // way.
  if (p >= data_.size() || IsLineEnd(data_[p])) {
    pos_ = p;
    PassLineEnd();
    itemEndedLine_ = true;
    value.reset();
    return true;
  }
  double d = 0;
  if (!ReadNumber(d)) return false;
  value = d;
  return true;
}

bool TextReader::ReadSetting(double& value) {
  std::optional<double> v;
  if (!ReadSetting(v)) return false;
  // An absent setting reads as 0.
  value = v.value_or(0.0);
  return true;
}

}  // namespace qv
