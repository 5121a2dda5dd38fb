#include "game/tasks/EZ_Time.h"

#include "platform/core/ClassStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/web/WebRequest.h"

using platform::DateTime;
using platform::Log;

// isReady stays false from here until a result is stored, while myDateTime keeps its earlier
// value, so a reader in between still sees the last known time.
platform::Routine EZ_Time::GetServerTime(std::string url) {
    Log::Info("Getting server time..");
    isReady = false;
    std::shared_ptr<platform::WebRequest> link = platform::WebRequest::Get(url);
    platform::WebRequest* request = link.get();  // `link` keeps it alive
    co_await platform::WaitUntil([request] { return request->IsDone(); });

    const double start = platform::Time::RealTime();
    noInternet = false;
    while (!link->Error().empty()) {
        Log::Info("!link.isDone..");
        if (platform::Time::RealTime() - timeout > start) {
            Log::Info("it's taking too long. i am giving up..");
            noInternet = true;
            break;
        }
        co_await platform::WaitEndOfFrame();
    }

    if (noInternet) {
        myDateTime = DateTime::Now();
        LocalTimeMinusServerTime = 0;
    } else {
        DateTime parsed;
        std::string error;
        if (DateTime::ParseServerTime(link->Text(), parsed, error)) {
            myDateTime = parsed;
            // With the device at 12:00:30 and the server at 12:00:00 this is 30, and
            // ConvertLocalToServerTime takes those 30 seconds off again.
            LocalTimeMinusServerTime = DateTime::Now() - myDateTime;
        } else {
            // An answer that does not parse also ends in device time with no offset, but
            // noInternet stays false.
            Log::Error("Failed to parse server time: " + error);
            myDateTime = DateTime::Now();
            LocalTimeMinusServerTime = 0;
        }
    }
    isReady = true;
    co_await platform::WaitEndOfFrame();
}

DateTime EZ_Time::ConvertLocalToServerTime(DateTime localTime) {
    return localTime.AddSeconds(-LocalTimeMinusServerTime);
}

void EZ_Time::Register() {
    platform::TypeRegistry::Register<EZ_TimeInitialize>("EZ_TimeInitialize")
        .Field("url", &EZ_TimeInitialize::url)
        .Statics(&EZ_TimeInitialize::instance);
    platform::ClassStatics::Keep(&timeout);
    platform::ClassStatics::Keep(&myDateTime);
    platform::ClassStatics::Keep(&noInternet);
    platform::ClassStatics::Keep(&isReady);
    platform::ClassStatics::Keep(&LocalTimeMinusServerTime);
    // Start-up hooks are process-wide: registered once.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    platform::StartupHooks::BeforeFirstScene(&EZ_TimeInitialize::Preload);
}

void EZ_TimeInitialize::Preload() {
    platform::Objects::Create("ServerClock")->AddBehaviour<EZ_TimeInitialize>();
}

void EZ_TimeInitialize::OnCreate() {
    // A clock placed in a scene as well stays idle: one more would fetch again on every focus change
    // and on every visit.
    if (instance) return;
    instance = this;
    Object().KeepAcrossScenes();
}

// The engine's first frame announces the focus the program starts with: that is the launch fetch.
void EZ_TimeInitialize::OnFocus(bool focused) {
    if (!focused || instance.Get() != this) return;
    Log::Warning("EZ_TimeInitialize Gain focus");
    StopAllRoutines();  // a fetch still under way is dropped
    StartRoutine(Init());
}

platform::Routine EZ_TimeInitialize::Init() {
    // A scene that leaves the address empty gets the build setting's.
    if (url.empty()) url = platform::BuildSettings::GetString(platform::settings::kServerTimeUrl, "");
    co_await StartRoutine(EZ_Time::GetServerTime(url));
    const DateTime& t = EZ_Time::myDateTime;
    Log::Info("EZ_Time.GetServerTime completed.\n " + t.Date().ToString() + " " + std::to_string(t.Hour()) +
              ":" + std::to_string(t.Minute()));
}
