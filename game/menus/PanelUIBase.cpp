#include "game/menus/PanelUIBase.h"

#include "platform/core/TypeRegistry.h"

void PanelUIBase::Register() {
    platform::TypeRegistry::Register<PanelUIBase>("PanelUIBase");
}
