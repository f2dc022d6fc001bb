// Text files of the program (design files, group reports, plot data files):
// lines end with CR LF, one Latin-1 byte per character.  In memory texts are
// UTF-8; the writer encodes them as Latin-1 (characters outside Latin-1
// become '?') and the reader decodes Latin-1 back to UTF-8.
//
// The writer works like a print list: items joined by ';' follow each
// other directly, items joined by ',' start at the next print zone (zones
// 14 characters wide, at columns 1, 15, 29, ...).  A number written as an
// item has a blank before it when it is not negative (its minus sign
// otherwise) and one blank after it: 5 is " 5 ", -1 is "-1 ".  Floats carry
// at most 7 (float) or 15 (double) significant digits (see FormatGeneral).
// A number that is not finite (NaN, an infinity) is written as 0, so the
// file stays readable, and noted with its place: the save commands tell
// the user which values were not numbers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A number that was not finite where a writer met it (written as 0).
struct NonFiniteNumber {
  std::size_t line = 0;  // 1-based line of the file
  int item = 0;          // 1-based number item on that line
  double value = 0;      // NaN or an infinity
  std::string name;      // what the value is, when the writer knows it
};

// "NaN", "infinity" or "-infinity".
std::string NonFiniteText(double value);
// The notice of a save that met such numbers: the file name or kind, then
// one line per number ("line 12, number 2: NaN" or the named value), at
// most `shown` of them and a count of the rest.
std::string NonFiniteNotice(std::string_view saved, const std::vector<NonFiniteNumber>& numbers,
                            std::size_t shown = 8);

std::string Latin1ToUtf8(std::string_view latin1);
// Invalid UTF-8 bytes are taken as Latin-1 characters themselves.
std::string Utf8ToLatin1(std::string_view utf8);
// Number of characters of a UTF-8 text (its length once written as Latin-1).
size_t Utf8Length(std::string_view utf8);

class PrintWriter {
 public:
  static constexpr int kZoneWidth = 14;

  // Items of the current line.
  PrintWriter& Num(float value);
  PrintWriter& Num(double value);
  PrintWriter& Num(int32_t value);
  PrintWriter& Num(int16_t value) { return Num(static_cast<int32_t>(value)); }
  // A text item, unchanged except that CR and LF become blanks, so that no
  // text can shift the lines of the file.
  PrintWriter& Text(std::string_view utf8);
  // The ',' separator: pads with blanks to the start of the next zone.  An
  // item that ends exactly on a zone boundary leaves the next item at that
  // boundary; only an item reaching past it pushes the next one further.
  PrintWriter& Zone();
  // Ends the line (CR LF).
  PrintWriter& EndLine();

  // Whole lines of the value kinds.
  void NumLine(float value) { Num(value).EndLine(); }
  void NumLine(double value) { Num(value).EndLine(); }
  void NumLine(int32_t value) { Num(value).EndLine(); }
  void NumLine(int16_t value) { Num(value).EndLine(); }
  // "1" when the flag is true (any non-zero value), else "0".
  void FlagLine(int16_t flag) { Num(static_cast<int32_t>(flag != 0 ? 1 : 0)).EndLine(); }
  void RawFlagLine(int16_t flag) { Num(flag).EndLine(); }
  void TextLine(std::string_view utf8) { Text(utf8).EndLine(); }
  // The text cut or blank-padded to n characters.
  void FixedLine(std::string_view utf8, size_t n);
  // The number, or an empty line for an unset setting.
  void SettingLine(std::optional<double> value);
  void SettingLine(double value) { Num(value).EndLine(); }

  // Column (from 0) of the next character on the current line.
  int Column() const { return column_; }
  // 1-based number of the current line.
  std::size_t Line() const { return line_; }
  const std::string& Bytes() const { return out_; }
  std::string Take() {
    column_ = 0;
    line_ = 1;
    item_ = 0;
    return std::move(out_);
  }
  void Reserve(size_t bytes) { out_.reserve(bytes); }
  // The numbers written so far that were not finite, in file order; a
  // writer that knows what the last one is names it.
  const std::vector<NonFiniteNumber>& NonFinite() const { return nonFinite_; }
  std::vector<NonFiniteNumber> TakeNonFinite() { return std::move(nonFinite_); }
  void NameLastNonFinite(std::string name) {
    if (!nonFinite_.empty()) nonFinite_.back().name = std::move(name);
  }

 private:
  template <class T>
  PrintWriter& NumberItem(T value);

  std::string out_;
  int column_ = 0;
  bool zoned_ = false;  // the last thing written was a zone separator
  std::size_t line_ = 1;
  int item_ = 0;  // number items on the current line
  std::vector<NonFiniteNumber> nonFinite_;
};

// Reads the value kinds of a text file one after the other.  Every Read...
// returns false when the value cannot be read (end of the data, a value that
// is not of its kind, a number out of range); Error() then describes it with
// its line number.  After a failure the reader stays failed.  Only blanks
// and line ends left are the end of the data: a value asked for there,
// even an empty text or an unset setting, fails as the end of the data
// does, on the line where the blanks begin.
class TextReader {
 public:
  explicit TextReader(std::string_view data) : data_(data), all_(data) {}

  // Holds back a last line that has no line end (a file cut inside it):
  // reading then ends before that line, as at the end of the data.
  void HoldBackUnendedLine();
  // Makes the line held back readable again.
  void TakeHeldBackLine() { data_ = all_; }
  // The line held back (empty when none is).
  std::string_view HeldBack() const { return all_.substr(data_.size()); }
  // The readable data not yet read.
  std::string_view Rest() const { return data_.substr(std::min(pos_, data_.size())); }
  // True when the readable rest holds blanks and line ends at most; else
  // fails naming the line of the first other character.
  bool ExpectEnd(const char* what);
  // Passes whole lines of blanks (and the blanks and line end left on the
  // current line).
  void SkipBlankLines();
  // The last item read ended its line (or the data), rather than a comma
  // or a blank ending it before more items on the same line.
  bool ItemEndedLine() const { return itemEndedLine_; }

  // Number items: leading blanks skipped; the item ends at a blank, a comma or
  // the line end and must be a whole number form.  After the item the
  // following blanks are passed, and then a comma or the line end.
  bool ReadNumber(double& value);
  // A number past the float range fails as an overflow; with `tooLarge`
  // given it is stored there instead and the caller fails the reading.
  bool ReadFloat(float& value, std::optional<double>* tooLarge = nullptr);
  bool ReadDouble(double& value) { return ReadNumber(value); }
  // Rounded to the nearest integer (halves to even); out of range fails.
  bool ReadInt16(int16_t& value);
  bool ReadInt32(int32_t& value);
  // A number item: -1 when it is not 0, else 0.
  bool ReadFlag(int16_t& value);
  bool ReadRawFlag(int16_t& value) { return ReadInt16(value); }
  // The rest of the current line, without its line end.
  bool ReadLine(std::string& utf8);
  // The whole line, cut to n characters or blank-padded to n.
  bool ReadFixed(std::string& utf8, size_t n);
  // A delimited item: leading blanks skipped, ended by a comma or the line
  // end, trailing blanks dropped; a text that begins with a double quote
  // runs to the closing quote.
  bool ReadItemText(std::string& utf8);
  // An empty (or blank) line leaves the setting unset; else a number item.
  bool ReadSetting(std::optional<double>& value);
  // Same, for settings kept as plain numbers: unset reads as 0.
  bool ReadSetting(double& value);

  bool AtEnd() const { return pos_ >= data_.size(); }
  // Nothing of the current line is read yet.
  bool AtLineStart() const;
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  size_t Position() const { return pos_; }
  // Start of the last item read (or of the one that failed: a failed
  // reader keeps it, whatever is asked of it after).
  size_t ItemStart() const { return itemStart_; }
  // 1-based line number of a position in the data.
  size_t LineAt(size_t position) const;
  size_t BytesLeft() const { return data_.size() - pos_; }
  // 1-based line number of the reading position.
  size_t LineNumber() const;
  // Marks the reading failed with a description (its line is added), as
  // for a value that cannot be read; returns false.
  bool Fail(const char* what);
  // The same for a value read before, on `line`.
  bool FailAtLine(const char* what, size_t line);
  // The same for the line the next item stands on (nothing of it read).
  bool FailAtNextLine(const char* what);
  // Marks the reading ended early at the line the next item stands on,
  // the line held back, once the readable rest holds blanks and line ends
  // at most: that line is no whole value.
  bool FailEndedAtHeldBackLine();
  // Marks the reading failed because the data ends before what it must
  // hold (the end itself, or a count larger than the rest).
  bool FailEndedEarly(const char* what);
  // The reading failed that way, not on a value that is there but cannot
  // be read.
  bool EndedEarly() const { return failed_ && endedEarly_; }

 private:
  template <typename T, typename Round>
  bool ReadRounded(T& value, Round round);
  // Skips the blanks before the next item; p is then its first character.
  // Fails at the end of the data.
  bool StartItem(size_t& p);
  // The readable rest holds blanks and line ends at most.
  bool RestBlank() const;
  // Fails as the end of the data, on the line of the reading position.
  bool FailAtDataEnd();
  bool NumberToken(std::string_view& token);
  void PassDelimiter();
  void PassLineEnd();

  std::string_view data_;
  std::string_view all_;  // data_ with any line held back
  size_t pos_ = 0;
  bool itemEndedLine_ = false;
  size_t itemStart_ = 0;  // start of the item being read, for error lines
  bool failed_ = false;
  bool endedEarly_ = false;
  std::string error_;
};

}  // namespace qv
