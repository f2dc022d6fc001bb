// Golden text files of the results tests, compared byte for byte.  With
// QV_WRITE_GOLDEN set in the environment a missing or different golden file
// is (re)written instead, for a reviewer to read before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_bytes.h"

namespace qv::test {

inline std::string GoldenPath(const std::string& name) {
  return std::string(QV_FIXTURES_DIR) + "/results/" + name;
}

inline void ExpectGolden(const std::string& name, const std::string& bytes) {
  const std::string path = GoldenPath(name);
  const std::string golden = ReadFileBytes(path);
  if (golden != bytes && std::getenv("QV_WRITE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  EXPECT_EQ(bytes, golden) << "golden file " << path;
}

}  // namespace qv::test
