#pragma once
// The message records passed to PluginMain. Every record begins with MessageData; the host
// passes the plug-in's globals pointer in it and keeps whatever the plug-in leaves there.
#include "sdk/Basic.h"
#include "sdk/Types.h"

extern "C" {
typedef int32_t (*PluginMainProc)(const char* caller, const char* selector, void* message);
}

struct MessageData {
  PluginRef self;
  void* globals;
  const BasicSuite* basic;
};

// "SP Interface" and "SP Access" messages carry nothing more.
typedef MessageData InterfaceMessage;
typedef MessageData AccessMessage;

// "AI Notifier" / "AI Notify"
struct NotifierMessage {
  MessageData d;
  NotifierHandle notifier;  // the receiver's own notifier
  const char* type;
  void* notifyData;  // as given to Notify, may be null
};

// "AI Menu" / "AI Go", "AI Update"
struct MenuMessage {
  MessageData d;
  MenuItemHandle menuItem;
};

// "AI Timer" / "AI Go"
struct TimerMessage {
  MessageData d;
  TimerHandle timer;
};

// "Action Manager" / "Do Action"
struct DoActionMessage {
  MessageData d;
  ActionParamBlock parameters;  // may be null
  int32_t dialogStatus;
};
