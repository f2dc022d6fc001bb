// Writing a whole file safely: the bytes go to a temporary file in the
// target's folder, are flushed to the disk, and the temporary file is then
// renamed over the target.  A write that fails at any step leaves the old
// file as it was and removes the temporary file.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// True when the whole file was written and is in place.  On failure error
// (when given) says what went wrong.
bool WriteFileReplacing(const std::string& path, std::string_view bytes,
                        std::string* error = nullptr);

// The temporary name used for path: ".<name>.saving~" in the same folder.
std::string ReplacingTempPath(const std::string& path);

}  // namespace qv
