/*
 * Registers the console and the sandbox driver with the type registry under string names, each
 * with the fields that can be reached by name; their private state is not listed.
 */
#include "game/debug/RegisterDebug.h"

#include "game/debug/CustomConsole.h"
#include "game/debug/SandboxDemo.h"
#include "game/menus/PanelUIBase.h"
#include "platform/core/TypeRegistry.h"

void RegisterDebug() {
    using Scripts_Orvane::Debuging::CustomConsole;
    platform::TypeRegistry::Register<CustomConsole>("CustomConsole")
        .Field("Show", &CustomConsole::Show)
        .Field("Filter", &CustomConsole::Filter);
    platform::TypeRegistry::Register<SandboxDemo>("SandboxDemo")
        .Field("panel", &SandboxDemo::panel)
        .Field("timeLabel", &SandboxDemo::timeLabel)
        .Field("clip", &SandboxDemo::clip);
}
