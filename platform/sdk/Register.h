// Registers the SDK stand-ins' behaviour types under their data-file names. Safe to call more than once.
//   "ColorPicker": color, boxRight, stripLeft
#pragma once

namespace platform {

void RegisterSdkTypes();

}  // namespace platform
