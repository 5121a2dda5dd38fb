#include "game/menus/RegisterMenus.h"

#include "game/menus/PanelUIBase.h"
#include "game/menus/Varnel/PanelUIBase.h"
#include "platform/core/TypeRegistry.h"

void RegisterMenus() {
    platform::TypeRegistry::Register<PanelUIBase>("PanelUIBase");
    platform::TypeRegistry::Register<Varnel::PanelUIBase>("Varnel.PanelUIBase");
    platform::TypeRegistry::Register<Varnel::PanelUIGameEnded>("Varnel.PanelUIGameEnded");
    platform::TypeRegistry::Register<Varnel::PanelUISave>("Varnel.PanelUISave");
}
