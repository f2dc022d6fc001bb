/*
 * Saves result text through the host's file chooser, using the dialog settings from
 * ResultFileRequest, and writes the bytes with WriteFileReplacing. A cancelled or empty name
 * returns false without any message.
 */
#include "results/result_file.h"

#include "model/file_replace.h"

namespace qv {

FileRequest ResultFileRequest() {
  FileRequest r;
  r.title = "Save Calculated Data";
  r.filter = "Micromagnetics Results (*.dat)|*.dat|All Files (*.*)|*.*";
  r.defaultExt = "dat";
  return r;
}

// Same as the overload below with no non-finite numbers, so no notice.
bool SaveResultFile(std::string_view bytes) { return SaveResultFile(bytes, {}); }

bool SaveResultFile(std::string_view bytes, const std::vector<NonFiniteNumber>& nonFinite) {
  const std::optional<std::string> name = host().SaveFileName(ResultFileRequest());
  if (!name || name->empty()) return false;
  if (WriteFileReplacing(*name, bytes)) {
    // The non-finite notice follows only a successful write; a failed save shows just the error.
    if (!nonFinite.empty())
      host().MsgBox(NonFiniteNotice("The data", nonFinite), "Warning", MsgIcon::Exclamation,
                    MsgButtons::Ok);
    return true;
  }
  host().MsgBox(kErrorSavingDataText, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

}  // namespace qv
