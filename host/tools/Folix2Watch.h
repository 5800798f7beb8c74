// The runner watching FOLIX2 and the engine talk, for what a compose loses without a word: the
// scripts of each target that FOLIX2 asks the engine to compose, read once the request has
// ended with the answers FOLIX2 really gave and with what the engine's debug output told of the
// conditions they left open; the engine's replacement table, where its rules are not in the
// encoding that the requests compose in; a compose command of FOLIX2's panel (compose-all or a
// drop) that asked for nothing; and a CSV file FOLIX2 took in whose quote never closes. Tooling
// beside the plug-ins, through the host's observers and the debug output: the plug-ins see
// nothing of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/markup/OpenConditions.h"
#include "host/tools/Targets.h"

namespace folixhost {

class Folix2Watch {
 public:
  using Tell = std::function<void(const std::string& warning)>;
  // Watches from now on; each warning goes to tell as it arises.
  explicit Folix2Watch(Tell tell);
  ~Folix2Watch();
  Folix2Watch(const Folix2Watch&) = delete;
  Folix2Watch& operator=(const Folix2Watch&) = delete;

  // At the end of a scenario line: the files that FOLIX2's panel imported on it (its open dialogs
  // answered) are checked. A warning is told once a line: a batch that fills many documents
  // from one file tells its file once.
  void AfterLine();

 private:
  // A compose request under way: its target's frames as they were sent, and the answers to the
  // field requests it made.
  struct Request {
    std::vector<ScriptedFrame> frames;
    std::map<std::string, std::optional<std::string>> answers;
    std::optional<int32_t> charset;  // the engine's text encoding that the request asks for
  };

  void OnNotify(const char* type, void* data, bool done);
  // Reads what the engine told, as debug output, of the conditions its frames left open.
  void TakeOpenConditions();
  void OnPlay(const std::string& name, bool done);
  void CheckCsv(const std::string& windowsPath);
  void TellOnce(std::string warning);

  Tell tell_;
  std::vector<Request> requests_;
  // Told by the engine while requests are under way, by the low 32 bits of each frame's handle.
  std::map<int32_t, OpenConditions> openConditions_;
  std::vector<std::size_t> commands_;  // compose requests sent in each compose command under way
  std::size_t dialogsSeen_ = 0;
  std::set<std::string> told_;  // on this line
  bool tableChecked_ = false;   // on this line
};

}  // namespace folixhost
