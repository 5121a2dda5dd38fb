#include "game/debug/RegisterDebug.h"

#include "game/debug/CustomConsole.h"
#include "platform/core/TypeRegistry.h"

void RegisterDebug() {
    using Scripts_Orvane::Debuging::CustomConsole;
    platform::TypeRegistry::Register<CustomConsole>("CustomConsole")
        .Field("Show", &CustomConsole::Show)
        .Field("Filter", &CustomConsole::Filter);
}
