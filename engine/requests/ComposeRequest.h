// A compose request: one record composed into one target object, inside the notification.
#pragma once

#include "sdk/Messages.h"

// Answers only notifications on the engine's own compose notifier that carry a parameter
// block; always 0.
HostErr OnComposeRequest(NotifierMessage* message);
