// The lines of a design file's text, as the tests cut and change them.
// The writer ends every line with CR LF; a line ends at its LF, and lines
// are counted from 1.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::test {

// The lines of bytes, each with its line end (a last line without one as
// it stands).
inline std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(at, next - at));
    at = next;
  }
  return lines;
}

// The lines of bytes without their LF, each CR kept (" 12.5 \r").
inline std::vector<std::string> LinesWithCr(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(bytes);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The lines of bytes without their CR LF (" 12.5 "): the character before
// each LF, which the writer's lines end with a CR, is dropped too.
inline std::vector<std::string> BareLines(const std::string& bytes) {
  std::vector<std::string> lines = LinesWithCr(bytes);
  for (std::string& line : lines) line = line.substr(0, line.size() - 1);  // no CR
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l;
  return bytes;
}

// Line n replaced by text, ended with CR LF.
inline std::string WithLine(const std::string& bytes, std::size_t n, std::string_view text) {
  std::vector<std::string> lines = LinesOf(bytes);
  lines.at(n - 1) = std::string(text) + "\r\n";
  return Joined(lines);
}

// Line n left out.
inline std::string WithoutLine(const std::string& bytes, std::size_t n) {
  std::vector<std::string> lines = LinesOf(bytes);
  lines.erase(lines.begin() + static_cast<long>(n) - 1);
  return Joined(lines);
}

// Lines a and b swapped.
inline std::string Swapped(const std::string& bytes, std::size_t a, std::size_t b) {
  std::vector<std::string> lines = LinesOf(bytes);
  std::swap(lines.at(a - 1), lines.at(b - 1));
  return Joined(lines);
}

// The first n lines, each with its line end.
inline std::string FirstLines(const std::string& bytes, std::size_t n) {
  const std::vector<std::string> lines = LinesOf(bytes);
  return Joined(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n)));
}

// bytes without the CR LF of their last line.
inline std::string Unended(const std::string& bytes) { return bytes.substr(0, bytes.size() - 2); }

}  // namespace qv::test
