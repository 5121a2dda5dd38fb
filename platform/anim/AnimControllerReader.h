// Reads an animation controller from its ".anim" JSON, strictly: an unknown key, a wrong type or a name
// that refers to nothing fails with the file, the path inside it and what was expected.
//
// {"parameters": [{"name": "isRun", "type": "bool", "default": false},
//                 {"name": "lane", "type": "int", "default": 0}, {"name": "Die", "type": "trigger"}],
//  "layers": [{"name": "Base", "default": "idle",
//    "states": [{"name": "idle", "length": 1.0, "loop": true, "speed": 1.0,
//                "clip": {"tracks": [{"path": "Body/Collider",
//                                     "position": [{"time": 0, "value": [0, 1, 0]}, ...],
//                                     "rotation": [...Euler degrees...], "scale": [...]}]}}, ...],
//    "transitions": [{"from": "idle", "to": "run", "conditions": [{"param": "isRun", "is": true}]},
//                    {"from": "jump", "to": "run", "onExit": true},
//                    {"from": "any", "to": "death", "conditions": [{"param": "Die"}]},
//                    {"from": "run", "to": "left", "conditions": [{"param": "lane", "less": 0}]}]}]}
//
// Conditions: a trigger is named alone; a bool takes "is"; an int one of "equals", "notEquals",
// "greater" or "less". An any-state transition may add "toSelf": true to restart the playing state.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {

class AnimController;
class LoadContext;

class AnimControllerReader {
  public:
    static bool Read(const nlohmann::json& doc, LoadContext& ctx, AnimController& out);
};

}  // namespace platform
