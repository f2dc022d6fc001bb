#include "results/result_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv {

FileRequest ResultFileRequest() {
  FileRequest r;
  r.title = "Save Calculated Data";
  r.filter = "Micromagnetics Results (*.dat)|*.dat|All Files (*.*)|*.*";
  r.defaultExt = "dat";
  return r;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.filename().empty()) return false;
  // A temporary name in the same folder, so the rename never crosses file
  // systems; a leftover from an earlier failed save is simply replaced.
  fs::path temp = target;
  std::string tempName(".");
  tempName.append(target.filename().string());
  tempName.append(".saving~");
  temp.replace_filename(tempName);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool SaveResultFile(std::string_view bytes) {
  const std::optional<std::string> name = host().SaveFileName(ResultFileRequest());
  if (!name || name->empty()) return false;
  if (WriteFileReplacing(*name, bytes)) return true;
  host().MsgBox(kErrorSavingDataText, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

}  // namespace qv
