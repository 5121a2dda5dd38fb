#include "game/debug/RunTrace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "game/effects/MagnetController.h"
#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/StoredValues.h"

RunTrace::~RunTrace() {
    // The pointer is null if Open was never called or failed, and fclose must not be given null.
    if (file_) std::fclose(file_);
}

bool RunTrace::Open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    path_ = path;
    if (!file_) error = path + ": cannot be written: " + std::strerror(errno);
    return file_ != nullptr;
}

void RunTrace::Write() {
    if (!file_ || !error_.empty()) return;
    std::string line = Line();
    line += '\n';
    // Flushed at once, so a killed run keeps every finished frame.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        error_ = path_ + ": cannot be written: " + std::strerror(errno);
}

std::string RunTrace::Line() {
    using platform::Time;
    // The object is put together by hand, with doubled braces for literal ones. The scene name
    // goes through the JSON library, which adds the quotes and escapes special characters.
    std::string out =
        fmt::format("{{\"frame\":{},\"time\":{},\"scene\":{}", Time::FrameCount(), Time::GameTime(),
                    nlohmann::json(platform::Engine::Current().SceneName()).dump());
    if (Controller* c = Controller::instance.Get())
        out += fmt::format(",\"currentGameMenu\":\"{}\",\"loadPercent\":{}", GameMenuName(c->currentGameMenu),
                           c->loadPercent);
    out += fmt::format(
        ",\"isGameOver\":{},\"score\":{},\"scoreInMemory\":{},\"speedMultiplyer\":{},\"scoreMultiplyer\":{},"
        "\"coinsMultiplyer\":{},\"money\":{}",
        StaticParams::isGameOver, StaticParams::score, StaticParams::scoreInMemory,
        StaticParams::speedMultiplyer, StaticParams::scoreMultiplyer, StaticParams::coinsMultiplyer,
        platform::StoredValues::GetInt("money"));
    if (PlayerMoveVer3* runner = StaticParams::player.Get()) {
        glm::vec3 p = runner->Object().Position();
        out += fmt::format(",\"runner\":[{},{},{}]", p.x, p.y, p.z);
        // The timed power-ups on the runner, by their behaviours' names.
        out += ",\"effects\":[";
        // Tracks whether a comma is needed before the next name, so an empty list stays [] and two
        // names read ["A","B"].
        bool first = true;
        for (platform::Behaviour* b : runner->Object().Behaviours()) {
            const std::string& name = b->TypeName();
            // rfind with position 0 is a prefix test: OnPlayerCoinsX2 is listed, while OnPlayerGod
            // and OnPlayerAlive share the prefix but are skipped.
            if (name.rfind("OnPlayer", 0) != 0 || name == "OnPlayerGod" || name == "OnPlayerAlive") continue;
            out += (first ? "\"" : ",\"") + name + "\"";
            first = false;
        }
        // The magnet's name lacks the prefix, so its flag is read instead. It drops out of the
        // list when the magnet starts to stop, even if caught items are still flying.
        if (MagnetController::isMagnetActive) out += first ? "\"MagnetController\"" : ",\"MagnetController\"";
        out += ']';
    }
    if (ShopControllerPlayers* shop = ShopControllerPlayers::instance.Get()) {
        int i = shop->sliderCounter;
        // The counter is checked against the list and the entry against null; if either fails, the
        // key is left out.
        if (i >= 0 && i < static_cast<int>(shop->list_Players.size()) && shop->list_Players[i])
            out += ",\"character\":" + nlohmann::json(shop->list_Players[i]->Name()).dump();
    }
    // The other values a run stores, for the crash test to find again after a kill.
    out += fmt::format(
        ",\"BestScore\":{},\"CountCrystals\":{},\"keys\":{}", platform::StoredValues::GetInt("BestScore"),
        platform::StoredValues::GetInt("CountCrystals"), platform::StoredValues::GetInt("keys"));
    out += '}';
    return out;
}
