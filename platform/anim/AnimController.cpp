#include "platform/anim/AnimController.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimControllerReader.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"

namespace platform {

bool AnimCondition::Holds(int current) const {
    switch (test) {
        case Test::Set:
            return current != 0;
        case Test::Is:
            // Compared as truth values, so a current value of 2 matches a value of 1.
            return (current != 0) == (value != 0);
        case Test::Equals:
            return current == value;
        case Test::NotEquals:
            return current != value;
        case Test::Greater:
            return current > value;
        case Test::Less:
            return current < value;
    }
    return false;
}

size_t AnimController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return i;
    return npos;
}

size_t AnimController::FindState(size_t layer, std::string_view name) const {
    // A layer out of range gives the same npos as an unknown name, so callers need one test for
    // both.
    if (layer >= layers.size()) return npos;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return i;
    return npos;
}

std::unique_ptr<Resource> AnimController::Load(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!DataFile::Parse(file, doc, error)) return nullptr;
    LoadContext ctx(file.string());
    auto controller = std::make_unique<AnimController>();
    if (!AnimControllerReader::Read(doc, ctx, *controller)) {
        error = ctx.Error();
        return nullptr;
    }
    return controller;
}

void AnimController::Register() {
    Resources::RegisterLoader(kExtension, &AnimController::Load);
}

}  // namespace platform
