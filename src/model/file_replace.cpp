#include "model/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qv {
namespace {

bool Fail(std::string* error, const char* what, int err, const std::string& temp) {
  if (error) {
    *error = what;
    if (err != 0) {
      *error += ": ";
      *error += std::strerror(err);
    }
  }
  if (!temp.empty()) ::unlink(temp.c_str());
  return false;
}

}  // namespace

std::string ReplacingTempPath(const std::string& path) {
  std::filesystem::path temp(path);
  std::string name(".");
  name.append(temp.filename().string());
  name.append(".saving~");
  temp.replace_filename(name);
  return temp.string();
}

bool WriteFileReplacing(const std::string& requested, std::string_view bytes, std::string* error) {
  if (std::filesystem::path(requested).filename().empty()) return Fail(error, "Bad file name", 0, {});
  // Saving through a symbolic link replaces the file it points to, not the
  // link itself.
  std::string path = requested;
  std::error_code linkError;
  if (std::filesystem::is_symlink(requested, linkError)) {
    const auto real = std::filesystem::weakly_canonical(requested, linkError);
    if (!linkError) path = real.string();
  }
  // Same folder as the target, so the rename never crosses file systems; a
  // leftover from an earlier failed save is simply replaced.
  const std::string temp = ReplacingTempPath(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(error, "Path/File access error", errno, {});
  // The replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return Fail(error, "Disk full or write error", err, temp);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the old file is replaced.
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(error, "Disk full or write error", err, temp);
  }
  if (::close(fd) != 0) return Fail(error, "Disk full or write error", errno, temp);
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return Fail(error, "Path/File access error", ec.value(), temp);
  return true;
}

}  // namespace qv
