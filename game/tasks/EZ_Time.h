// The day of the daily tasks comes from a web server's clock, not the device's, so that moving the
// phone's clock opens no new day. EZ_Time holds the last fetched server time; EZ_TimeInitialize, one for
// the whole program, fetches it at launch and again whenever the application gains focus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/core/Routine.h"

class EZ_Time {
  public:
    static inline float timeout = 5;
    // Year 1 until a fetch has finished: no time known yet.
    static inline platform::DateTime myDateTime;
    static inline bool noInternet = false;
    static inline bool isReady = false;
    // Device clock minus server clock, in seconds.
    static inline int64_t LocalTimeMinusServerTime = 0;

    // One fetch; whoever runs it may wait for its end.
    static platform::Routine GetServerTime(std::string url);
    static platform::DateTime ConvertLocalToServerTime(platform::DateTime localTime);
    static void Register();
};

class EZ_TimeInitialize : public platform::Behaviour {
  public:
    // The one clock of the program, made before the first scene so that launch fetches the day
    // whichever scene the game starts in.
    static inline platform::Ref<EZ_TimeInitialize> instance;
    std::string url;

    static void Preload();
    void OnCreate() override;
    void OnFocus(bool focused) override;
    platform::Routine Init();
};
