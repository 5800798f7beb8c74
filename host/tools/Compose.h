// folix-host compose: one document composed from one CSV file through FOLIX2's panel, as the
// scenario commands would do it, with what goes wrong told in the user's terms.
#pragma once

#include <filesystem>
#include <string>

#include "host/tools/RunReport.h"

namespace folixhost {

struct ComposeJob {
  std::string document, csv;  // as the user gave them
  int from = 1;               // the first record to compose, from 1
};

// Runs the compose; returns "" or the error to print (alerts and warnings are printed on the way).
std::string RunCompose(const ComposeJob& job, const std::filesystem::path& out, RunReport& report);

}  // namespace folixhost
