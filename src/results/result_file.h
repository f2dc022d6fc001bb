// Writing a result text file (group report, plot data files): the bytes go
// to a temporary file in the target's folder, which is renamed over the
// target only once the whole write succeeded, so a failed save leaves the
// old file as it was.  The save commands ask for the file name with
// ResultFileRequest(); a cancelled chooser writes nothing and says nothing,
// a failed write shows "Error saving data".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_replace.h"
#include "model/text_io.h"
#include "ui/host.h"

namespace qv {

// "Save Calculated Data", extension "dat", the results filter.
FileRequest ResultFileRequest();

// Asks for the file name and writes bytes there; shows the warning "Error
// saving data" (title "Warning") when the write fails.  Returns whether a
// file was written (false also when the user cancelled).
bool SaveResultFile(std::string_view bytes);
// The same for bytes in which these numbers were not finite (written as
// 0): once the file is written, a warning names them.
bool SaveResultFile(std::string_view bytes, const std::vector<NonFiniteNumber>& nonFinite);

inline constexpr std::string_view kErrorSavingDataText = "Error saving data";

}  // namespace qv
