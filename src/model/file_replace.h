// Writing a whole file safely: the bytes go to a temporary file of a unique
// name in the target's folder, are flushed to the disk, and the temporary
// file is then renamed over the target and the folder synced.  A write that
// fails at any step leaves the old file as it was and removes the temporary
// file.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// True when the whole file was written and is in place.  On failure error
// (when given) says what went wrong: an existing target the user may not
// write, or a folder, is refused before anything is written, with the
// system's reason ("Permission denied", "Is a directory").
bool WriteFileReplacing(const std::string& path, std::string_view bytes,
                        std::string* error = nullptr);

}  // namespace qv
