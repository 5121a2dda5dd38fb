// An animation controller: named parameters, and layers of named states joined by transitions. It is a
// resource (".anim" files, read by AnimControllerReader) shared by every Animator that plays it; the
// playback itself lives in the Animator.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/core/Resource.h"

namespace platform {

enum class AnimParamType { Bool, Int, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    int defaultValue = 0;  // bools and triggers as 0 or 1
};

struct AnimCondition {
    enum class Test { Set, Is, Equals, NotEquals, Greater, Less };
    size_t parameter = 0;
    Test test = Test::Set;
    int value = 0;
    bool Holds(int current) const;
};

struct AnimTransition {
    size_t to = 0;
    // Only when the state's clip ends: a non-looping state at its length, a looping one at each wrap.
    bool onExit = false;
    // An any-state transition skips the state already playing unless this is set.
    bool toSelf = false;
    std::vector<AnimCondition> conditions;  // all must hold; triggers among them are consumed
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    AnimClip clip;
    std::vector<AnimTransition> transitions;  // from this state, in file order
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    size_t defaultState = 0;
    std::vector<AnimTransition> anyState;  // tried before the current state's own
};

// An object some track animates, with every channel any state touches: the Animator owns those
// channels and puts them back to rest when the playing states leave them alone.
struct AnimTarget {
    std::string path;
    unsigned channels = 0;
};

class AnimController : public Resource {
  public:
    // Makes ".anim" files loadable.
    static void Register();

    static constexpr const char* kExtension = ".anim";
    // Far past any clip the game plays, and small enough that times and their products stay finite.
    static constexpr float kMaxStateLength = 3600;  // seconds
    static constexpr float kMaxSpeed = 1000;        // of a state, and of an animator

    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;
    std::vector<AnimTarget> targets;

    static constexpr size_t npos = size_t(-1);
    size_t FindParameter(std::string_view name) const;
    size_t FindState(size_t layer, std::string_view name) const;

    // The resource loader for ".anim" files.
    static std::unique_ptr<Resource> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
