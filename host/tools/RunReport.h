// What a run of the runner reports besides a failing command: alerts and warnings by line,
// answers no one took, dialogs that nothing answered.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace folixhost {

class RunReport {
 public:
  void AfterLine(const std::string& where, const std::string& command);
  // At the end of the scenario: answers still waiting are the last ones given of their kind.
  void Finish(const std::string& where);
  // The alerts shown and the warnings given since the last report, with the line that caused them.
  void PrintAlerts(const std::string& where);
  // A warning waits for the next PrintAlerts; it leaves the exit status alone.
  void Warn(std::string text) { warnings_.push_back(std::move(text)); }
  // The error alerts shown since the last report, which the caller tells in its own words
  // instead (and so decides whether they fail the run); message alerts are printed.
  std::vector<std::string> TakeErrorAlerts();
  // While held, alerts wait for the next PrintAlerts or TakeErrorAlerts after the hold.
  void HoldAlerts(bool hold) { held_ = hold; }
  bool Failed() const { return failed_; }

 private:
  void Problem(const std::string& text);

  std::size_t alertsSeen_ = 0;
  std::size_t dialogsSeen_ = 0;
  std::map<std::string, std::vector<std::string>> answers_;
  std::vector<std::string> warnings_;
  bool failed_ = false;
  bool held_ = false;
};

}  // namespace folixhost
