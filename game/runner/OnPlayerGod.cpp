/*
 * Tracks sources by address, without owning or dereferencing them, and passes the result to
 * PlayerMoveVer3, whose collision handling reads its own flag.
 */
#include "game/runner/OnPlayerGod.h"

#include <algorithm>

#include "game/runner/PlayerMoveVer3.h"
#include "platform/core/TypeRegistry.h"

OnPlayerGod::OnPlayerGod(const OnPlayerGod& other)
    : Behaviour(other), _playerMoveVer3(other._playerMoveVer3), _godNow(other._godNow) {}

void OnPlayerGod::SetGod(IGodBlocker* godBlocker) {
    // A source that asks twice is listed once, so a single RemoveGod releases it.
    if (std::find(_godBlockers.begin(), _godBlockers.end(), godBlocker) == _godBlockers.end())
        _godBlockers.push_back(godBlocker);
    _godNow = true;
    SetRunnerGod(true);
}

void OnPlayerGod::RemoveGod(IGodBlocker* godBlocker) {
    auto it = std::find(_godBlockers.begin(), _godBlockers.end(), godBlocker);
    if (it != _godBlockers.end()) _godBlockers.erase(it);
    if (!_godBlockers.empty()) return;
    // Also ends the debug key's invulnerability, which no source holds.
    SetRunnerGod(false);
    _godNow = false;
}

void OnPlayerGod::ForseResetGod() {
    // Drops the sources without waiting for them; a RemoveGod that one of them sends later finds
    // nothing to erase.
    _godBlockers.clear();
    _godNow = false;
    SetRunnerGod(false);
}

void OnPlayerGod::SetRunnerGod(bool god) {
    if (PlayerMoveVer3* runner = _playerMoveVer3.Get()) runner->SetGod(god);
}

void OnPlayerGod::Register() {
    platform::TypeRegistry::Register<OnPlayerGod>("OnPlayerGod")
        .Field("_playerMoveVer3", &OnPlayerGod::_playerMoveVer3)
        .Field("_godNow", &OnPlayerGod::_godNow);
}
