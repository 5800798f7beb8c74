// The runner's commands for the stand-ins of the outside plug-ins:
//   standin <plug-in> normal|absent|nothing|two|fail [<four-character code>]
//   standin-object shape|text <name> <width> <height>
#include "host/core/Scenario.h"
#include "host/core/Standins.h"
#include "host/core/UserCommands.h"
#include "sdk/FourCC.h"

namespace {

using host::ScenarioContext;

// Widths and heights must be numbers of zero or more; a negative value fails like text that is not
// a number.
bool ParseSize(const std::string& s, double* v) { return host::ParseReal(s, v) && *v >= 0; }

std::string Standin(const ScenarioContext&, const std::vector<std::string>& args) {
  constexpr const char* usage = "standin wants a plug-in and normal, absent, nothing, two or fail [code]";
  if (args.size() < 2 || args.size() > 3) return usage;
  if (args[0] != host::kQrCodeStandin && args[0] != host::kBarCodeStandin && args[0] != host::kObjectMakerStandin)
    return "standin: no stand-in plug-in is called " + args[0];
  using B = host::StandinBehaviour;
  const std::string& b = args[1];
  // An unknown behaviour word maps to a value outside the enum, which the next check turns into
  // the usage text.
  B behaviour = b == "normal" ? B::kNormal : b == "absent" ? B::kAbsent : b == "nothing" ? B::kNothing
              : b == "two" ? B::kTwo : b == "fail" ? B::kFail : static_cast<B>(-1);
  // A code may follow only fail: "standin X fail WXYZ" sets that code, while "standin X two WXYZ"
  // is refused.
  if (behaviour == static_cast<B>(-1) || (args.size() == 3 && behaviour != B::kFail)) return usage;
  HostErr code = kFailErr;
  if (args.size() == 3) {
    if (args[2].size() != 4) return "standin: a code has four characters";
    code = FourCC(args[2][0], args[2][1], args[2][2], args[2][3]);
  }
  host::SetStandinBehaviour(args[0], behaviour, code);
  return "";
}

std::string StandinObject(const ScenarioContext&, const std::vector<std::string>& args) {
  double w = 0, h = 0;
  if (args.size() != 4 || (args[0] != "shape" && args[0] != "text") || !ParseSize(args[2], &w) ||
      !ParseSize(args[3], &h))
    return "standin-object wants shape or text, a name, a width and a height (points)";
  host::SetStandinObjectSize(args[0] == "shape" ? host::ObjectChannel::kShape : host::ObjectChannel::kText, args[1],
                             w, h);
  return "";
}

// Both registrations happen at static initialisation; since registering always returns true,
// neither call is skipped.
const bool registered = host::RegisterScenarioCommand("standin", Standin) &&
                        host::RegisterScenarioCommand("standin-object", StandinObject);

}  // namespace
