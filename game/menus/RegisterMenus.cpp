/*
 * Enters the behaviours of the menus, the map and the start-up scenes in the type registry under
 * text names. Classes with a Register function add their own entry; the others have nothing but a
 * name to give and are entered here directly.
 */
#include "game/menus/RegisterMenus.h"

#include "game/flow/FadeToScene.h"
#include "game/flow/Loader.h"
#include "game/flow/MainMenuController.h"
#include "game/flow/Preloader.h"
#include "game/menus/MapLevelItem.h"
#include "game/menus/MapPin.h"
#include "game/menus/PanelLevelSelect.h"
#include "game/menus/PanelMainMenu.h"
#include "game/menus/PanelUIBase.h"
#include "game/menus/SmoothScroll.h"
#include "game/menus/Varnel/PanelUIBase.h"
#include "platform/core/TypeRegistry.h"

void RegisterMenus() {
    platform::TypeRegistry::Register<PanelUIBase>("PanelUIBase");
    // The prefix keeps this entry apart from the global PanelUIBase above, as the two classes
    // differ only by namespace.
    platform::TypeRegistry::Register<Varnel::PanelUIBase>("Varnel.PanelUIBase");
    platform::TypeRegistry::Register<Varnel::PanelUIGameEnded>("Varnel.PanelUIGameEnded");
    platform::TypeRegistry::Register<Varnel::PanelUISave>("Varnel.PanelUISave");
    PanelMainMenu::Register();
    PanelLevelSelect::Register();
    MapLevelItem::Register();
    SmoothScroll::Register();
    MapPin::Register();
    // The start-up and menu scenes' own behaviours.
    Preloader::Register();
    FadeToScene::Register();
    platform::TypeRegistry::Register<Loader>("Loader");
    platform::TypeRegistry::Register<MainMenuController>("MainMenuController");
}
