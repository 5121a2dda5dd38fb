#include "game/track/MoveHints.h"

#include <algorithm>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/settings/GameSettings.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"

namespace {

// The arrows read at a glance in every language; other keys by their names.
std::string KeyLabel(platform::Key key) {
    switch (key) {
        case platform::Key::Left:
            return "\u2190";
        case platform::Key::Right:
            return "\u2192";
        case platform::Key::Up:
            return "\u2191";
        case platform::Key::Down:
            return "\u2193";
        default:
            return platform::Input::KeyName(key);
    }
}

std::string KeysOf(KeyAction action) {
    std::string out;
    for (platform::Key key : GameSettings::keys[static_cast<size_t>(action)]) {
        if (key == platform::Key::None) continue;
        if (!out.empty()) out += "  ";
        out += KeyLabel(key);
    }
    return out;
}

// The keys go on a line of their own, in the accent colour.
std::string Keys(const std::string& keys) {
    return "\n<color=#FFB400>" + keys + "</color>";
}

// The nearest obstacle in the lane ahead, seen as a player sees it: what it asks of the runner.
bool ObstacleAhead(float laneX, float fromZ, float range, MoveHints::Kind& kind) {
    const platform::Collider* seen = nullptr;
    float nearest = range;
    for (float y : {0.35f, 1.0f, 1.7f}) {
        platform::RaycastHit hit;
        platform::Ray ray{glm::vec3(laneX, y, fromZ), glm::vec3(0, 0, 1)};
        if (!platform::Physics::Raycast(ray, range, hit, false)) continue;
        if (!hit.collider || !hit.collider->Object().CompareTag("Obstacle")) continue;
        if (hit.distance <= nearest) {
            nearest = hit.distance;
            seen = hit.collider;
        }
    }
    if (!seen) return false;
    const platform::Bounds b = seen->Bounds();
    kind = b.max.y < 1.25f  ? MoveHints::Kind::jump
           : b.min.y > 0.8f ? MoveHints::Kind::roll
                            : MoveHints::Kind::lane;
    return true;
}

}  // namespace

std::string MoveHints::TextOf(Kind kind) {
    switch (kind) {
        case Kind::lane:
            return Language::Translate(TextMessage::hintChangeLane) +
                   Keys(KeysOf(KeyAction::left) + "    " + KeysOf(KeyAction::right));
        case Kind::jump:
            return Language::Translate(TextMessage::hintJump) + Keys(KeysOf(KeyAction::jump));
        case Kind::roll:
            return Language::Translate(TextMessage::hintRoll) + Keys(KeysOf(KeyAction::roll));
    }
    return {};
}

void MoveHints::OnFrame() {
    if (hint) {
        secondsLeft -= platform::Time::DeltaTime();
        if (secondsLeft <= 0 || StaticParams::isGameOver) Hide();
        return;
    }
    Controller* c = Controller::instance.Get();
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (StaticParams::isGameOver || !c || !runner || c->currentGameMenu != GameMenu::game) return;
    const glm::vec3 p = runner->Object().Position();
    const float speed = runner->speedMoveForvard * StaticParams::speedMultiplyer;
    Kind kind;
    if (!ObstacleAhead(runner->wantedPosition.x, p.z + 0.4f, std::max(8.0f, speed * kLeadSeconds), kind))
        return;
    const char* key = kStoredKeys[static_cast<int>(kind)];
    if (platform::StoredValues::GetInt(key) != 0) return;
    platform::StoredValues::SetInt(key, 1);
    Show(kind);
}

void MoveHints::Show(Kind kind) {
    platform::SceneObject* panel = Helpers::Find("PanelInGame");
    platform::SceneObject* source = platform::Resources::Get().LoadTemplate("UI/Game/MoveHint");
    if (!panel || !source) return;
    platform::SceneObject* shown = platform::Objects::Instantiate(*source, panel);
    shown->SetName("MoveHint");
    if (platform::SceneObject* label = shown->FindChild("Text"))
        if (auto* text = label->GetBehaviour<platform::Text>()) text->text = TextOf(kind);
    if (platform::SceneObject* icon = shown->FindChild("Swipe"))
        if (auto* text = icon->GetBehaviour<platform::Text>())
            text->text = kind == Kind::lane ? "\u2194" : kind == Kind::jump ? "\u2191" : "\u2193";
    hint = shown;
    secondsLeft = kShowSeconds;
}

void MoveHints::Hide() {
    if (hint) platform::Objects::Destroy(hint.Get());
    hint = {};
    secondsLeft = 0;
}

void MoveHints::OnDisable() {
    Hide();
}

void MoveHints::Register() {
    platform::TypeRegistry::Register<MoveHints>("MoveHints");
}
