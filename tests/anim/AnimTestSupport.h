// An engine over the animation fixtures, a runner built like the game's (an animator on the root, a
// body, a collider under it), and a log recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "tests/support/TestEngine.h"

namespace anim_test {

// A binary fraction, so that state times add up exactly.
constexpr float kFrame = 1.0f / 64;

struct LogLines {
    LogLines() {
        id =
            platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
                if (t == platform::LogType::Warning || t == platform::LogType::Error) lines.push_back(m);
            });
    }
    ~LogLines() { platform::Log::RemoveListener(id); }
    bool Any(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int id;
    std::vector<std::string> lines;
};

struct AnimWorld : testing_support::TestEngine {
    AnimWorld()
        : TestEngine({.assets = std::string(SPRINTWAY_ANIM_FIXTURES) + "/assets",
                      .modules = {platform::RegisterAnimTypes},
                      .frameTime = kFrame}) {}
    ~AnimWorld() override { platform::Time::SetScale(1); }
    void Frames(int n) { Step(n); }
    platform::AnimController* Controller(const char* path) {
        return platform::Resources::Get().Load<platform::AnimController>(path);
    }
    // Runner / Body / Collider (at y 1), the animator playing Anim/Runner.
    platform::Animator* Runner() {
        platform::SceneObject* root = platform::Objects::Create("Runner");
        platform::SceneObject* body = platform::Objects::Create("Body", root);
        platform::SceneObject* collider = platform::Objects::Create("Collider", body);
        collider->SetLocalPosition({0, 1, 0});
        auto* a = root->AddBehaviour<platform::Animator>();
        a->SetController(Controller("Anim/Runner"));
        return a;
    }
};

}  // namespace anim_test
