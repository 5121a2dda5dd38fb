#include "game/flow/FadeToScene.h"

#include "game/state/StaticParams.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

void FadeToScene::OnCreate() {
    if (auto* button = Object().GetBehaviour<platform::Button>()) {
        byButton_ = true;
        button->onClick.Connect(this, &FadeToScene::Clicked);
    }
}

void FadeToScene::OnFirstFrame() {
    if (!byButton_) Clicked();
}

void FadeToScene::Clicked() {
    // One fade is enough: a second click while the screen darkens would switch twice.
    if (started_) return;
    started_ = true;
    StartRoutine(IeFade());
}

platform::Routine FadeToScene::IeFade() {
    // The wait applies to a click too, and zero or a negative delay starts the fade at once.
    if (delay > 0) co_await platform::WaitSeconds(delay);
    co_await StaticParams::AutoFade(scene, false);
}

void FadeToScene::Register() {
    platform::TypeRegistry::Register<FadeToScene>("FadeToScene")
        .Field("scene", &FadeToScene::scene)
        .Field("delay", &FadeToScene::delay);
}
