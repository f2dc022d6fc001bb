#include "model/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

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

// The system's own reason alone ("Permission denied", "Is a directory").
bool Refuse(std::string* error, int err) {
  if (error) *error = std::strerror(err);
  return false;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileReplacing(const std::string& requested, std::string_view bytes, std::string* error) {
  namespace fs = std::filesystem;
  if (fs::path(requested).filename().empty()) return Fail(error, "Bad file name", 0, {});
  // Saving through a symbolic link replaces the file it points to, not the
  // link itself.
  std::string path = requested;
  std::error_code linkError;
  if (fs::is_symlink(requested, linkError)) {
    const auto real = fs::weakly_canonical(requested, linkError);
    if (!linkError) path = real.string();
  }
  // A file that is there must be one the user may write: the rename below
  // would otherwise replace a read-only file (or a folder) without a word.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return Refuse(error, EISDIR);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Refuse(error, errno);
  }

  // A temporary file of its own in the target's folder (so that the rename
  // never crosses file systems), created exclusively: a name planted there
  // beforehand, a link included, is never opened, and two saves never
  // share one.
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::string leaf(".");
  leaf.append(fs::path(path).filename().string());
  leaf.append(".XXXXXX");
  const std::string pattern = (folder / leaf).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "Path/File access error", errno, {});
  const std::string temp(name.data());
  // The replaced file keeps its owner and group where the system allows it
  // and its permissions; a new one gets the usual ones.
  if (exists) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not allowed: the file becomes the user's own, as any new file.
    }
  }
  ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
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
  if (::rename(temp.c_str(), path.c_str()) != 0) return Fail(error, "Path/File access error", errno, temp);
  // And the new name must be on the disk too.  (Some file systems cannot
  // sync a folder; there the rename is as safe as they make it.)
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(dir);
    if (!synced) return Fail(error, "Disk full or write error", err, {});
  }
  return true;
}

}  // namespace qv
