#include "engine/requests/ComposeRequest.h"

#include "engine/requests/EngineGlobals.h"

HostErr OnComposeRequest(NotifierMessage* message) {
  const EngineGlobals* g = Engine();
  if (g == nullptr || message->notifier != g->notifier_handle || message->notifyData == nullptr)
    return kNoErr;
  // Reading the block and composing come with the compose run.
  return kNoErr;
}
