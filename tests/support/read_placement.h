// Whether a design-file reading placed every line of the file that holds
// data, or says where it stopped: a reading that stops before the last
// window layout leaves nothing but blanks and line ends (and a final DOS
// end-of-file byte with blanks after it) after its stop line, or names that
// line in its notice.
// Used by the fuzz target and the replay of the fuzz corpus.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/design_file.h"

namespace qv::test {

// The bytes from line n (from 1) on.
inline std::string_view FromLine(std::string_view bytes, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t line = 1; line < n && at < bytes.size(); ++line) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return {};
    at = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return bytes.substr(at);
}

// "" when the reading r of bytes placed every line holding data or named
// where it stopped, else what is wrong.
inline std::string PlacementFault(std::string_view bytes, const DesignReadResult& r) {
  if (!r.MainPartRead() || r.outcome == DesignReadOutcome::kRead) return "";
  if (r.stopLine == 0) return "a reading that stopped names no line";
  if (!r.notice.empty())
    return r.notice.find("at line " + std::to_string(r.stopLine) + ",") == std::string::npos
               ? "the notice names another line than " + std::to_string(r.stopLine)
               : "";
  std::string_view rest = FromLine(bytes, r.stopLine);
  const std::size_t last = rest.find_last_not_of(" \t\r\n");
  if (last != std::string_view::npos && rest[last] == '\x1a') rest = rest.substr(0, last);
  if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos)
    return "data after line " + std::to_string(r.stopLine) +
           " was not placed, and no notice says so";
  return "";
}

}  // namespace qv::test
