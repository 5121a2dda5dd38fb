#include "game/flow/Controller.h"

#include "platform/core/TypeRegistry.h"

void Controller::OnCreate() {
    instance = this;
}
void Controller::OnFirstFrame() {}
void Controller::OnFrame() {}
void Controller::OnDisable() {}
void Controller::Buttons() {}
platform::Routine Controller::Loader() {
    co_return;
}
platform::Routine Controller::LoadSections() {
    co_return;
}
void Controller::SetLoadingProgress() {}
void Controller::StartGame() {}
void Controller::NullParams() {}
void Controller::ButtonChangeShopState() {}
void Controller::GoToMainMenu() {}

void Controller::Register() {
    platform::TypeRegistry::Register<Controller>("Controller")
        .Field("sectionsToLoad", &Controller::sectionsToLoad)
        .Field("_srcPlayers", &Controller::_srcPlayers)
        .Field("isUseRandomVacoom", &Controller::isUseRandomVacoom)
        .Field("lerpToY", &Controller::lerpToY)
        .Statics(&instance, &targetRunnerLevelType, &curRunnerLevelType, &list_ActiveSections, &startPlatform,
                 &OnGameOver, &OnRestart);
}
