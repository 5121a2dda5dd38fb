#include "game/Register.h"

#include "game/tasks/EZ_Time.h"
#include "platform/core/TypeRegistry.h"

void RegisterGame() {
    platform::TypeRegistry::Register<EZ_TimeInitialize>("EZ_TimeInitialize")
        .Field("url", &EZ_TimeInitialize::url);
}
