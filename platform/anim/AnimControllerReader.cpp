/*
 * Turns a controller's JSON into an AnimController, stopping at the first mistake. Reading follows
 * the dependencies: parameters, then each layer's states before its default and transitions, and
 * the shared target list last, so names can be turned into indices against lists that are already
 * complete. Each helper returns false once it has reported a failure to the context, and its
 * caller passes that straight up. The PathScope objects track the key or index being read, so
 * where one is declared decides which place an error names.
 */
#include "platform/anim/AnimControllerReader.h"

#include <fmt/format.h>

#include <cmath>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/anim/AnimController.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/LoadContext.h"

namespace platform {
namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Makes a misspelled optional key an error, where it would otherwise be ignored and its default
// used. The failure is placed on the stray key and lists the allowed ones.
bool OnlyKeys(const Json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (auto a : allowed)
            known = known || a == key;
        if (known) continue;
        std::string list;
        for (auto a : allowed)
            list += (list.empty() ? "" : ", ") + std::string(a);
        PathScope scope(ctx, key);
        return ctx.Fail("one of " + list + " (" + Quoted(key) + " is not one)");
    }
    return true;
}

bool Object(const Json& j, LoadContext& ctx, std::string_view what) {
    // As in the other helpers, the text given to Fail says what was expected at this place, not
    // what went wrong.
    return j.is_object() || ctx.Fail(what);
}

bool Name(const Json& j, const char* key, LoadContext& ctx, std::string& out) {
    PathScope scope(ctx, key);
    // The presence test must come first: on a const object, nlohmann's operator[] with a missing
    // key is undefined behaviour. The same order is kept wherever a key is looked up below.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        return ctx.Fail("a name (non-empty string)");
    out = j[key].get<std::string>();
    return true;
}

bool OptionalBool(const Json& j, const char* key, LoadContext& ctx, bool& out) {
    // A missing key is a success that leaves out untouched, so the value the caller put there
    // serves as the default.
    if (!j.contains(key)) return true;
    PathScope scope(ctx, key);
    return FieldCodec<bool>::Read(j[key], out, ctx);
}

bool OptionalInt(const Json& j, const char* key, LoadContext& ctx, int& out) {
    if (!j.contains(key)) return true;
    PathScope scope(ctx, key);
    return FieldCodec<int>::Read(j[key], out, ctx);
}

bool ReadParameter(const Json& j, LoadContext& ctx, AnimController& c) {
    if (!Object(j, ctx, "a parameter: {\"name\": ..., \"type\": \"bool\", \"int\" or \"trigger\"}"))
        return false;
    if (!OnlyKeys(j, {"name", "type", "default"}, ctx)) return false;
    AnimParameter p;
    if (!Name(j, "name", ctx, p.name)) return false;
    // Only the parameters read so far are searched, so of two with the same name the second is the
    // one reported. Unique names let a condition's name stand for exactly one index.
    if (c.FindParameter(p.name) != AnimController::npos) {
        PathScope scope(ctx, "name");
        return ctx.Fail("a parameter name not used before (" + Quoted(p.name) + " is taken)");
    }
    {
        PathScope scope(ctx, "type");
        // A missing type or one that is not a string takes the same failure as an unknown word.
        std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
        if (type == "bool")
            p.type = AnimParamType::Bool;
        else if (type == "int")
            p.type = AnimParamType::Int;
        else if (type == "trigger")
            p.type = AnimParamType::Trigger;
        else
            return ctx.Fail("\"bool\", \"int\" or \"trigger\"");
    }
    if (p.type == AnimParamType::Bool) {
        // Read as a real bool, so a number is left to the bool codec to judge, and then kept as 0
        // or 1 because parameters of every type share one int field.
        bool v = false;
        if (!OptionalBool(j, "default", ctx, v)) return false;
        p.defaultValue = v ? 1 : 0;
    } else if (p.type == AnimParamType::Int) {
        if (!OptionalInt(j, "default", ctx, p.defaultValue)) return false;
    } else if (j.contains("default")) {
        PathScope scope(ctx, "default");
        return ctx.Fail("no default for a trigger (it starts unset)");
    }
    c.parameters.push_back(std::move(p));
    return true;
}

// Needs the state's length, which bounds the key times. Times must rise strictly, as
// AnimCurve::Sample finds its place by binary search: with a length of 2, keys at 0, 0.5 and 2
// pass, while a second key at 0.5 fails.
bool ReadKeys(const Json& j, const AnimState& state, LoadContext& ctx, AnimCurve& out) {
    if (!j.is_array() || j.empty())
        return ctx.Fail("a non-empty array of keys {\"time\": s, \"value\": [x, y, z]}");
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope index(ctx, i);
        const Json& k = j[i];
        if (!Object(k, ctx, "a key {\"time\": s, \"value\": [x, y, z]}")) return false;
        if (!OnlyKeys(k, {"time", "value"}, ctx)) return false;
        AnimKey key;
        {
            PathScope scope(ctx, "time");
            if (!k.contains("time") || !k["time"].is_number()) return ctx.Fail("a time in seconds");
            // Read as a float like the length itself, so a last key written with the same number
            // as the length compares equal and passes.
            key.time = k["time"].get<float>();
            if (key.time < 0 || key.time > state.length)
                return ctx.Fail("a time between 0 and the state's length " + fmt::format("{}", state.length));
            if (!out.keys.empty() && key.time <= out.keys.back().time)
                return ctx.Fail("a time after the previous key's " + fmt::format("{}", out.keys.back().time));
        }
        {
            PathScope scope(ctx, "value");
            if (!k.contains("value")) return ctx.Fail("a value [x, y, z]");
            if (!FieldCodec<glm::vec3>::Read(k["value"], key.value, ctx)) return false;
        }
        out.keys.push_back(key);
    }
    return true;
}

bool ReadTrack(const Json& j, const AnimState& state, LoadContext& ctx, AnimTrack& out) {
    if (!Object(j, ctx, "a track {\"path\": ..., \"position\"/\"rotation\"/\"scale\": [keys]}")) return false;
    if (!OnlyKeys(j, {"path", "position", "rotation", "scale"}, ctx)) return false;
    // Without a path the track keeps its empty one, which stands for the animated object itself.
    if (j.contains("path")) {
        PathScope scope(ctx, "path");
        if (!FieldCodec<std::string>::Read(j["path"], out.path, ctx)) return false;
    }
    // Must follow the order of AnimChannel, since the index also picks the curve.
    static constexpr const char* kChannels[kAnimChannelCount] = {"position", "rotation", "scale"};
    for (int c = 0; c < kAnimChannelCount; ++c) {
        if (!j.contains(kChannels[c])) continue;
        PathScope scope(ctx, kChannels[c]);
        if (!ReadKeys(j[kChannels[c]], state, ctx, out.curves[c])) return false;
    }
    // ReadKeys refuses an empty array, so a mask of 0 here means that none of the three channels
    // was given.
    return out.Channels() != 0 || ctx.Fail("keys for at least one of position, rotation or scale");
}

// Reads the length before the clip, because the clip's keys are checked against it. The state
// joins the layer only at the end, so a failure part way leaves the layer's list as it was.
bool ReadState(const Json& j, LoadContext& ctx, AnimLayer& layer) {
    if (!Object(j, ctx, "a state {\"name\": ..., \"length\": seconds, \"loop\": ..., \"clip\": ...}"))
        return false;
    if (!OnlyKeys(j, {"name", "length", "loop", "speed", "clip"}, ctx)) return false;
    AnimState s;
    if (!Name(j, "name", ctx, s.name)) return false;
    // Names need to be unique only within their layer; the default state and transitions are
    // looked up there and nowhere else.
    for (auto& other : layer.states)
        if (other.name == s.name) {
            PathScope scope(ctx, "name");
            return ctx.Fail("a state name not used before in this layer (" + Quoted(s.name) + " is taken)");
        }
    {
        PathScope scope(ctx, "length");
        // Compared as a double: a length past a float's range reads as infinity.
        if (!j.contains("length") || !j["length"].is_number() || j["length"].get<double>() <= 0 ||
            j["length"].get<double>() > AnimController::kMaxStateLength)
            return ctx.Fail(
                fmt::format("a length in seconds, above 0 and at most {}", AnimController::kMaxStateLength));
        s.length = j["length"].get<float>();
    }
    if (!OptionalBool(j, "loop", ctx, s.loop)) return false;
    if (j.contains("speed")) {
        PathScope scope(ctx, "speed");
        if (!FieldCodec<float>::Read(j["speed"], s.speed, ctx)) return false;
        // Written as "not within" so that a NaN speed fails too. Negative speeds down to the limit
        // are accepted.
        if (!(std::fabs(s.speed) <= AnimController::kMaxSpeed))
            return ctx.Fail(fmt::format("a speed from -{0} to {0}", AnimController::kMaxSpeed));
    }
    if (j.contains("clip")) {
        PathScope clip(ctx, "clip");
        const Json& c = j["clip"];
        if (!Object(c, ctx, "a clip {\"tracks\": [...]}") || !OnlyKeys(c, {"tracks"}, ctx)) return false;
        PathScope tracks(ctx, "tracks");
        if (!c.contains("tracks") || !c["tracks"].is_array()) return ctx.Fail("an array of tracks");
        for (size_t i = 0; i < c["tracks"].size(); ++i) {
            PathScope index(ctx, i);
            // Added first and filled in place; if the track fails, it goes away together with the
            // local state.
            s.clip.tracks.emplace_back();
            if (!ReadTrack(c["tracks"][i], s, ctx, s.clip.tracks.back())) return false;
        }
    }
    layer.states.push_back(std::move(s));
    return true;
}

// The parameter's type decides which test is stored and which other keys are allowed, so the name
// is resolved before the keys are checked.
bool ReadCondition(const Json& j, const AnimController& c, LoadContext& ctx, AnimCondition& out) {
    if (!Object(j, ctx, "a condition {\"param\": name, ...}")) return false;
    std::string name;
    if (!Name(j, "param", ctx, name)) return false;
    out.parameter = c.FindParameter(name);
    if (out.parameter == AnimController::npos) {
        PathScope scope(ctx, "param");
        return ctx.Fail("a parameter of this controller (" + Quoted(name) + " is not one)");
    }
    switch (c.parameters[out.parameter].type) {
        case AnimParamType::Trigger:
            // A trigger has no value to compare with: the condition holds while the trigger is
            // non-zero.
            out.test = AnimCondition::Test::Set;
            return OnlyKeys(j, {"param"}, ctx);
        case AnimParamType::Bool: {
            if (!OnlyKeys(j, {"param", "is"}, ctx)) return false;
            // Opened before the presence test, so that a missing "is" is reported at that key and
            // not at the condition as a whole.
            PathScope scope(ctx, "is");
            bool is = false;
            if (!j.contains("is")) return ctx.Fail("\"is\": true or false for the bool " + Quoted(name));
            if (!FieldCodec<bool>::Read(j["is"], is, ctx)) return false;
            out.test = AnimCondition::Test::Is;
            out.value = is ? 1 : 0;
            return true;
        }
        case AnimParamType::Int: {
            if (!OnlyKeys(j, {"param", "equals", "notEquals", "greater", "less"}, ctx)) return false;
            static constexpr std::pair<const char*, AnimCondition::Test> kTests[] = {
                {"equals", AnimCondition::Test::Equals},
                {"notEquals", AnimCondition::Test::NotEquals},
                {"greater", AnimCondition::Test::Greater},
                {"less", AnimCondition::Test::Less}};
            // Counted so that none and several are both refused: {"greater": 0, "less": 5} finds
            // two and fails. A range takes two conditions on the same parameter, since all
            // conditions of a transition must hold.
            int found = 0;
            for (auto& [key, test] : kTests) {
                if (!j.contains(key)) continue;
                ++found;
                out.test = test;
                PathScope scope(ctx, key);
                if (!FieldCodec<int>::Read(j[key], out.value, ctx)) return false;
            }
            return found == 1 ||
                   ctx.Fail("exactly one of equals, notEquals, greater or less for the int " + Quoted(name));
        }
    }
    return false;
}

// Needs the layer's states to be complete, as it stores indices into them. The result is appended
// to the source state's list or to the layer's any-state list, which keeps transitions in file
// order.
bool ReadTransition(const Json& j, const AnimController& c, LoadContext& ctx, AnimLayer& layer) {
    if (!Object(j, ctx, "a transition {\"from\": state or \"any\", \"to\": state, ...}")) return false;
    if (!OnlyKeys(j, {"from", "to", "onExit", "toSelf", "conditions"}, ctx)) return false;
    // Resolves a state name to its index, with npos standing for "any". That word is special only
    // for "from", where it wins over a state of the same name; for "to" it is looked up like
    // another name.
    auto stateOf = [&](const char* key, bool anyAllowed, size_t& out) {
        std::string name;
        if (!Name(j, key, ctx, name)) return false;
        if (anyAllowed && name == "any") {
            out = AnimController::npos;
            return true;
        }
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) {
                out = i;
                return true;
            }
        PathScope scope(ctx, key);
        return ctx.Fail(std::string("a state of layer ") + Quoted(layer.name) +
                        (anyAllowed ? " or \"any\"" : "") + " (" + Quoted(name) + " is not one)");
    };
    size_t from = 0;
    AnimTransition t;
    if (!stateOf("from", true, from) || !stateOf("to", false, t.to)) return false;
    bool any = from == AnimController::npos;
    if (!OptionalBool(j, "onExit", ctx, t.onExit) || !OptionalBool(j, "toSelf", ctx, t.toSelf)) return false;
    // Only a true "onExit" is refused here; writing false on an any-state transition is accepted.
    if (any && t.onExit) {
        PathScope scope(ctx, "onExit");
        return ctx.Fail("no \"onExit\" on a transition from \"any\" (it has no clip to end)");
    }
    // Refused whatever its value, unlike "onExit" above, because the setting has no meaning for a
    // transition that starts from one named state.
    if (!any && j.contains("toSelf")) {
        PathScope scope(ctx, "toSelf");
        return ctx.Fail("\"toSelf\" only on a transition from \"any\"");
    }
    if (j.contains("conditions")) {
        PathScope scope(ctx, "conditions");
        if (!j["conditions"].is_array()) return ctx.Fail("an array of conditions");
        for (size_t i = 0; i < j["conditions"].size(); ++i) {
            PathScope index(ctx, i);
            t.conditions.emplace_back();
            if (!ReadCondition(j["conditions"][i], c, ctx, t.conditions.back())) return false;
        }
    }
    // With neither, nothing could keep the transition from being taken: an empty condition list
    // has no condition that fails.
    if (!t.onExit && t.conditions.empty())
        return ctx.Fail("conditions or \"onExit\": true (a transition needs something to wait for)");
    (any ? layer.anyState : layer.states[from].transitions).push_back(std::move(t));
    return true;
}

// Reads states before the default and the transitions whatever the key order in the file, because
// both refer to states by name.
bool ReadLayer(const Json& j, const AnimController& c, LoadContext& ctx, AnimLayer& layer) {
    if (!Object(j, ctx,
                "a layer {\"name\": ..., \"default\": state, \"states\": [...], \"transitions\": [...]}"))
        return false;
    if (!OnlyKeys(j, {"name", "default", "states", "transitions"}, ctx)) return false;
    // The name is optional; without one, the layer keeps the name the caller gave it.
    if (j.contains("name") && !Name(j, "name", ctx, layer.name)) return false;
    {
        PathScope scope(ctx, "states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            return ctx.Fail("a non-empty array of states");
        for (size_t i = 0; i < j["states"].size(); ++i) {
            PathScope index(ctx, i);
            if (!ReadState(j["states"][i], ctx, layer)) return false;
        }
    }
    if (j.contains("default")) {
        std::string name;
        if (!Name(j, "default", ctx, name)) return false;
        // Marks "not found" for the search below. With no "default" key at all, the field stays 0,
        // the first state in the file.
        layer.defaultState = AnimController::npos;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) layer.defaultState = i;
        if (layer.defaultState == AnimController::npos) {
            PathScope scope(ctx, "default");
            return ctx.Fail("a state of this layer (" + Quoted(name) + " is not one)");
        }
    }
    if (j.contains("transitions")) {
        PathScope scope(ctx, "transitions");
        if (!j["transitions"].is_array()) return ctx.Fail("an array of transitions");
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            PathScope index(ctx, i);
            if (!ReadTransition(j["transitions"][i], c, ctx, layer)) return false;
        }
    }
    return true;
}

// Gives every track the index of its object among the controller's targets.
void CollectTargets(AnimController& c) {
    for (auto& layer : c.layers)
        for (auto& state : layer.states)
            for (auto& track : state.clip.tracks) {
                size_t i = 0;
                // Tracks with the same path share one target across all layers and states. The
                // search is linear, and targets end up in the order their paths are first met.
                while (i < c.targets.size() && c.targets[i].path != track.path)
                    ++i;
                if (i == c.targets.size()) c.targets.push_back({track.path, 0});
                // Merges the channels: if one state moves an object and another scales it, bits 1
                // and 4 give 5, and both channels belong to that target.
                c.targets[i].channels |= track.Channels();
                track.target = i;
            }
}

}  // namespace

// Fills out as it goes, so after a failure it may hold the parameters and layers read so far and
// should be thrown away, as AnimController::Load does.
bool AnimControllerReader::Read(const Json& doc, LoadContext& ctx, AnimController& out) {
    if (!Object(doc, ctx, "a controller {\"parameters\": [...], \"layers\": [...]}")) return false;
    if (!OnlyKeys(doc, {"parameters", "layers"}, ctx)) return false;
    // Parameters first, whatever the key order: conditions refer to them.
    if (doc.contains("parameters")) {
        PathScope scope(ctx, "parameters");
        if (!doc["parameters"].is_array()) return ctx.Fail("an array of parameters");
        for (size_t i = 0; i < doc["parameters"].size(); ++i) {
            PathScope index(ctx, i);
            if (!ReadParameter(doc["parameters"][i], ctx, out)) return false;
        }
    }
    // Opened before the test, so that a missing list is reported at "layers". Unlike the
    // parameters, layers are required, and there must be at least one.
    PathScope scope(ctx, "layers");
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
        return ctx.Fail("a non-empty array of layers");
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        PathScope index(ctx, i);
        AnimLayer layer;
        // Set before reading, so an unnamed layer still has a name for error messages: the first
        // is "Base", the third "Layer 2".
        layer.name = i == 0 ? "Base" : "Layer " + std::to_string(i);
        if (!ReadLayer(doc["layers"][i], out, ctx, layer)) return false;
        out.layers.push_back(std::move(layer));
    }
    // Runs last because targets are shared by the whole controller, so each layer's tracks must be
    // in place.
    CollectTargets(out);
    return true;
}

}  // namespace platform
