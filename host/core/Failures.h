#pragma once
// Failure injection and the call log. Every suite operation of the host starts with
// EnterCall(suite, operation), which logs the call and answers an injected code (0 otherwise).
#include <string>
#include <string_view>
#include <vector>

#include "sdk/Errors.h"

namespace host {

// Operation names used by the core itself.
inline constexpr char kAcquireOperation[] = "AcquireSuite";    // suite = the name asked for
inline constexpr char kAllocateOperation[] = "AllocateBlock";  // suite "SP Blocks Suite"
inline constexpr char kReallocateOperation[] = "ReallocateBlock";
// suite "AI Placed Suite": checked after a place request has made its art, so that a failure
// injected here leaves that art behind as a real failing place can.
inline constexpr char kPlaceLeavesArtOperation[] = "ExecutePlaceRequest (art made)";

struct FailureRule {
  std::string suite;      // registered name, e.g. "AI Notifier Suite"
  std::string operation;  // e.g. "Notify", or kAcquireOperation; "" matches every operation
  int32_t version = 0;    // acquisitions only; 0 matches every version
  unsigned nth = 0;       // 0 fails every matching call; k fails only the k-th
  HostErr code = kFailErr;
};

void InjectFailure(const FailureRule& rule);
void ClearFailures();

HostErr EnterCall(std::string_view suite, std::string_view operation, int32_t version = 0);

// Off by default; entries read "<suite>/<operation>".
void SetCallLogEnabled(bool enabled);
const std::vector<std::string>& CallLog();

}  // namespace host
