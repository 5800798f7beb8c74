/*
 * Turns the shared alert and dialog lists, and the answers the scenario gave, into printed lines
 * and a failed flag. Entries are read by index, so alertsSeen_ and dialogsSeen_ mark how far each
 * list has been reported and each entry is told once. AfterLine runs after each scenario line and
 * Finish once at the end.
 */
#include "host/tools/RunReport.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host/core/Alerts.h"
#include "host/core/FileDialogs.h"
#include "host/tools/FileChecks.h"
#include "win/testing/WindowScript.h"

namespace folixhost {

void RunReport::AfterLine(const std::string& where, const std::string& command) {
  // Dialogs are checked even while alerts are held; held alerts stay past alertsSeen_ for a later
  // report.
  if (!held_) PrintAlerts(where);
  const auto& dialogs = win::WindowScript::Dialogs();
  for (; dialogsSeen_ < dialogs.size(); ++dialogsSeen_) {
    const std::string dialog = where + ": dialog " + std::to_string(dialogs[dialogsSeen_].templateId);
    for (const std::string& step : dialogs[dialogsSeen_].refusedSteps) Problem(dialog + ": a step refused: " + step);
    if (dialogs[dialogsSeen_].unanswered) Problem(dialog + " ended cancelled: nothing answered it");
  }
  // Only these four commands give answers; each line is kept in order so Finish can name the
  // unused ones.
  if (command == "file-dialog" || command == "file-name" || command == "dialog" || command == "message-box")
    answers_[command].push_back(where);
}

void RunReport::Finish(const std::string& where) {
  PrintAlerts(where);
  const std::pair<const char*, std::size_t> pending[] = {
      {"file-dialog", host::PendingFileDialogAnswers()},
      {"file-name", win::WindowScript::PendingFileNameAnswers()},
      {"dialog", win::WindowScript::PendingDialogAnswers()},
      {"message-box", win::WindowScript::PendingMessageBoxAnswers()},
  };
  for (const auto& [kind, count] : pending) {
    const std::vector<std::string>& given = answers_[kind];
    // Pending answers are taken to be the last given: with three file-dialog lines and one
    // pending, i starts at 2 and only the third is named; min keeps a count larger than the lines
    // from going below zero.
    for (std::size_t i = given.size() - std::min(count, given.size()); i < given.size(); ++i)
      Problem(given[i] + ": unused answer: " + kind);
  }
}

void RunReport::PrintAlerts(const std::string& where) {
  const auto& alerts = host::Alerts();
  for (; alertsSeen_ < alerts.size(); ++alertsSeen_) {
    const bool error = alerts[alertsSeen_].kind == host::Alert::kError;
    std::printf("%s: %s: %s\n", where.c_str(), error ? "error alert" : "message alert",
                alerts[alertsSeen_].text.c_str());
    // The engine tells a damaged record file by its code alone.
    if (error && IsRecordFileDamageAlert(alerts[alertsSeen_].text))
      for (const std::string& file : DamagedRecordFiles()) std::printf("%s: %s\n", where.c_str(), file.c_str());
    // Only error alerts fail the run.
    failed_ = failed_ || error;
  }
  for (const std::string& warning : warnings_) std::printf("%s: warning: %s\n", where.c_str(), warning.c_str());
  warnings_.clear();
}

std::vector<std::string> RunReport::TakeErrorAlerts() {
  // Unlike PrintAlerts, this leaves failed_ alone and warnings waiting, and prints message alerts
  // without a place.
  std::vector<std::string> taken;
  const auto& alerts = host::Alerts();
  for (; alertsSeen_ < alerts.size(); ++alertsSeen_)
    if (alerts[alertsSeen_].kind == host::Alert::kError) {
      taken.push_back(alerts[alertsSeen_].text);
    } else {
      std::printf("message alert: %s\n", alerts[alertsSeen_].text.c_str());
    }
  return taken;
}

void RunReport::Problem(const std::string& text) {
  std::fprintf(stderr, "folix-host: %s\n", text.c_str());
  failed_ = true;
}

}  // namespace folixhost
