#pragma once
// A golden file compared as text: a test's output against a file kept under the sources,
// which FOLIX_REBASELINE=1 rewrites instead (read the diff before committing it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace folix_testing {

inline void ExpectGoldenFile(const std::string& path, const std::string& got) {
  if (const char* re = std::getenv("FOLIX_REBASELINE"); re != nullptr && std::string(re) == "1") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path << " (run with FOLIX_REBASELINE=1)";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << path;
}

}  // namespace folix_testing
