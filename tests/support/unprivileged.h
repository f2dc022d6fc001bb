// Runs a piece of a test as an ordinary user: when the tests run as root
// (who may read and write any file), the effective user and group become
// "nobody" for the duration, so that file permissions apply as they do on
// a desktop.  Folders the piece must reach should be opened up to others
// first (OpenUpForOthers).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace qv::test {

inline constexpr uid_t kNobody = 65534;

template <class F>
void AsOrdinaryUser(F&& f) {
  if (::geteuid() != 0) {
    f();
    return;
  }
  if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) {
    ADD_FAILURE() << "cannot become an ordinary user";
    return;
  }
  f();
  const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0;
  ASSERT_TRUE(back) << "cannot become root again";
}

inline void OpenUpForOthers(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::all);
}

}  // namespace qv::test
