// Registers the UI's behaviour types under their data-file names, and the "rect" key of object nodes:
//   "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5], "anchoredPosition": [0,0],
//            "sizeDelta": [0,0]}
// Enumerations are written as numbers (see each type's header). Safe to call more than once.
#pragma once

namespace platform {

void RegisterUITypes();

}  // namespace platform
