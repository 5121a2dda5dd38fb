#include "game/menus/Varnel/PanelUIBase.h"

#include "platform/core/TypeRegistry.h"

namespace Varnel {

void PanelUIBase::Register() {
    platform::TypeRegistry::Register<PanelUIBase>("Varnel.PanelUIBase");
}

void PanelUIGameEnded::Register() {
    platform::TypeRegistry::Register<PanelUIGameEnded>("Varnel.PanelUIGameEnded");
}

void PanelUISave::Register() {
    platform::TypeRegistry::Register<PanelUISave>("Varnel.PanelUISave");
}

}  // namespace Varnel
