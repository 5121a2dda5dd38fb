/*
 * Links a level's button to the panel that handles the choice, passing the item itself along.
 */
#include "game/menus/MapLevelItem.h"

#include "game/menus/PanelLevelSelect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

void MapLevelItem::ListenOn(PanelLevelSelect& panel) {
    auto* button = Object().GetBehaviour<platform::Button>();
    if (!button) return;
    // Connects only while no panel is held, so naming another panel replaces the target without
    // adding a second handler.
    if (!panel_) button->onClick.Connect(this, &MapLevelItem::Clicked);
    panel_ = &panel;
}

void MapLevelItem::Clicked() {
    // The routine runs on the panel, not on this item.
    if (panel_) panel_->StartRoutine(panel_->ButtonMapLevelItem(this));
}

void MapLevelItem::Register() {
    platform::TypeRegistry::Register<MapLevelItem>("MapLevelItem")
        .Field("curRunnerLevelType", &MapLevelItem::curRunnerLevelType);
}
