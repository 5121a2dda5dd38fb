#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

const char* TypeWord(AnimParamType type) {
    switch (type) {
        case AnimParamType::Bool:
            return "a bool";
        case AnimParamType::Int:
            return "an int";
        case AnimParamType::Trigger:
            return "a trigger";
    }
    return "?";
}

// A clip's end: a non-looping state reaches its length (a rounding step short still counts), a looping
// one wraps around.
bool ClipEnded(const AnimState& s, float before, float now) {
    if (!s.loop) return now + 1e-5f >= s.length;
    // With length 0.5, going from 0.9 to 1.1 takes the loop count from 1 to 2, so the clip ended
    // in this step. Several loops passed in one step count as a single end. Unlike a finished
    // non-looping state, this holds only in the step that crosses the end.
    return std::floor(now / s.length) != std::floor(before / s.length);
}

float SampleTime(const AnimState& s, float time) {
    return s.loop ? Repeat(time, s.length) : glm::clamp(time, 0.0f, s.length);
}

// The animator's speed comes from data that no reader checks; out of range it would make the state
// time infinite or NaN.
float SafeSpeed(float speed) {
    // Tested apart from the range, because comparisons with NaN are false and a clamp cannot be
    // relied on to remove it. Speed 0 holds the state where it is.
    if (std::isnan(speed)) return 0;
    return glm::clamp(speed, -AnimController::kMaxSpeed, AnimController::kMaxSpeed);
}

}  // namespace

// bound_ stays null in the copy, so its first Ready looks up the targets below its own object.
Animator::Animator(const Animator& other)
    : Behaviour(other), controller(other.controller), speed(other.speed), unscaledTime(other.unscaledTime) {}

bool Animator::Ready() {
    if (!controller) return false;
    // A changed controller is noticed here, on next use, not when it is assigned. The old targets
    // are cleared before Restart because they are matched to the controller by index, and Bind
    // would keep the old objects.
    if (bound_ != controller) {
        bound_ = controller;
        pose_.Clear();
        Restart();
    }
    return true;
}

void Animator::Restart() {
    values_.resize(bound_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = bound_->parameters[i].defaultValue;
    layers_.resize(bound_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l)
        layers_[l] = {bound_->layers[l].defaultState, 0};
    pose_.Bind(Object(), *bound_);
}

void Animator::OnEnable() {
    // With a controller not bound yet there is nothing to reset: Ready restarts when it binds.
    // Parameter values set while disabled are lost in this restart.
    if (restartOnEnable_ && bound_ && bound_ == controller) Restart();
    restartOnEnable_ = false;
}

void Animator::OnDisable() {
    restartOnEnable_ = true;
}

void Animator::OnFrame() {
    if (!Ready()) return;
    float dt = (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * SafeSpeed(speed);
    for (size_t l = 0; l < layers_.size(); ++l)
        Advance(l, dt);
    ApplyPose();
}

void Animator::Advance(size_t layer, float dt) {
    Playing& p = layers_[layer];
    const AnimState& state = bound_->layers[layer].states[p.state];
    float before = p.time;
    // Time moves before the transitions are checked, so an exit transition is taken in the same
    // frame the clip ends.
    p.time += dt * state.speed;
    const AnimTransition* t = Pick(layer, before);
    if (!t) return;
    // Taking the transition uses up its triggers at once, so a later layer waiting for the same
    // trigger no longer sees it this frame. A trigger that no taken transition names stays set for
    // later frames.
    for (const AnimCondition& c : t->conditions)
        if (bound_->parameters[c.parameter].type == AnimParamType::Trigger) values_[c.parameter] = 0;
    // The new state starts at 0 and any overshoot is dropped: leaving a 1.0 second clip at 1.03
    // does not carry 0.03 over.
    p = {t->to, 0};
}

const AnimTransition* Animator::Pick(size_t layer, float before) const {
    const Playing& p = layers_[layer];
    const AnimLayer& l = bound_->layers[layer];
    // Any-state transitions go before the state's own, and within each list the first match wins,
    // so their order in the controller is their priority.
    for (const AnimTransition& t : l.anyState)
        if ((t.to != p.state || t.toSelf) && Holds(t)) return &t;
    const AnimState& state = l.states[p.state];
    for (const AnimTransition& t : state.transitions)
        if ((!t.onExit || ClipEnded(state, before, p.time)) && Holds(t)) return &t;
    return nullptr;
}

bool Animator::Holds(const AnimTransition& t) const {
    // A transition without conditions holds at once; with onExit it then waits for the clip's end
    // alone.
    for (const AnimCondition& c : t.conditions)
        if (!c.Holds(values_[c.parameter])) return false;
    return true;
}

void Animator::ApplyPose() {
    pose_.Begin();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimState& s = bound_->layers[l].states[layers_[l].state];
        pose_.Add(s.clip, SampleTime(s, layers_[l].time));
    }
    pose_.Write();
}

void Animator::Play(std::string_view state, int layer) {
    if (!Ready()) return;
    size_t first = layer < 0 ? 0 : size_t(layer);
    // A layer past the end leaves an empty range: layer 2 of 2 gives first 2 and last 2, so the
    // loop is skipped and the warning below is reached.
    size_t last = layer < 0 ? layers_.size() : std::min(first + 1, layers_.size());
    for (size_t l = first; l < last; ++l) {
        size_t s = bound_->FindState(l, state);
        if (s == AnimController::npos) continue;
        layers_[l] = {s, 0};
        // Shows the first pose without waiting for the next frame step. While disabled only the
        // state is changed.
        if (IsActiveAndEnabled()) ApplyPose();
        return;
    }
    WarnOnce(layer < 0 ? fmt::format("no state \"{}\"", state)
                       : fmt::format("no state \"{}\" in layer {}", state, layer));
}

void Animator::WarnOnce(const std::string& problem) const {
    // Compared by the full text, and kept across restarts and controller changes, so a call
    // repeated every frame logs once.
    for (auto& w : warned_)
        if (w == problem) return;
    warned_.push_back(problem);
    Log::Warning("Animator on \"{}\" ({}): {}", Object().Path(), controller ? controller->Path() : "",
                 problem);
}

size_t Animator::Parameter(std::string_view name, AnimParamType type, const char* use) const {
    // Looks in controller, not bound_, as the getters may come before the first bind. Callers must
    // have checked that it is not null.
    size_t i = controller->FindParameter(name);
    if (i == AnimController::npos) {
        WarnOnce(fmt::format("no parameter \"{}\" ({})", name, use));
        return i;
    }
    if (controller->parameters[i].type != type) {
        WarnOnce(fmt::format("\"{}\" is {} parameter, not {} ({})", name,
                             TypeWord(controller->parameters[i].type), TypeWord(type), use));
        return AnimController::npos;
    }
    return i;
}

int Animator::Value(size_t parameter) const {
    return bound_ == controller ? values_[parameter] : controller->parameters[parameter].defaultValue;
}

void Animator::SetValue(std::string_view name, AnimParamType type, const char* use, int value) {
    if (!Ready()) return;
    size_t i = Parameter(name, type, use);
    if (i != AnimController::npos) values_[i] = value;
}

void Animator::SetTrigger(std::string_view name) {
    SetValue(name, AnimParamType::Trigger, "SetTrigger", 1);
}
void Animator::ResetTrigger(std::string_view name) {
    SetValue(name, AnimParamType::Trigger, "ResetTrigger", 0);
}
void Animator::SetBool(std::string_view name, bool value) {
    SetValue(name, AnimParamType::Bool, "SetBool", value ? 1 : 0);
}
void Animator::SetInteger(std::string_view name, int value) {
    SetValue(name, AnimParamType::Int, "SetInteger", value);
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller) return false;
    size_t i = Parameter(name, AnimParamType::Bool, "GetBool");
    return i != AnimController::npos && Value(i) != 0;
}

int Animator::GetInteger(std::string_view name) const {
    if (!controller) return 0;
    size_t i = Parameter(name, AnimParamType::Int, "GetInteger");
    return i == AnimController::npos ? 0 : Value(i);
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) != AnimController::npos;
}

bool Animator::HasState(std::string_view state, size_t layer) const {
    return controller && controller->FindState(layer, state) != AnimController::npos;
}

const std::string& Animator::CurrentStateName(size_t layer) const {
    static const std::string none;
    if (!controller || layer >= controller->layers.size()) return none;
    const AnimLayer& l = controller->layers[layer];
    return l.states[bound_ == controller ? layers_[layer].state : l.defaultState].name;
}

bool Animator::IsInState(std::string_view state, size_t layer) const {
    return controller && layer < controller->layers.size() && CurrentStateName(layer) == state;
}

float Animator::NormalizedTime(size_t layer) const {
    if (bound_ != controller || !controller || layer >= layers_.size()) return 0;
    // The time is never wrapped: 1.25 seconds in a 0.5 second loop gives 2.5, halfway through the
    // third pass.
    return layers_[layer].time / controller->layers[layer].states[layers_[layer].state].length;
}

void Animator::Register() {
    TypeRegistry::Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        // The behaviour's own flag: the game switches pick-up animations off in data.
        .Setting<bool>("enabled", [](Animator& a, bool on) { a.SetEnabled(on); });
}

}  // namespace platform
