// The life of a stand-in that is played as an action event (the barcode and code makers): it
// registers its event at start-up, records each play, and hands the plays that it should answer
// to its maker.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/Types.h"

namespace standin {

// Makes `copies` objects from a block that holds `data` (platform bytes, not empty).
using MakeProc = HostErr (*)(ActionParamBlock block, const std::string& data, int copies);

// Called once from a static initialiser of the module; name is the event's and the plug-in's.
// A play with a dialog status other than 3 is cancelled ('STOP'), one without `data` refused
// ('PARM'); the behaviour set for the stand-in (host/core/Standins.h) comes next.
bool DefineEventMaker(const char* name, const char* title, MakeProc make);

}  // namespace standin
