// Registers the panel behaviours of the menus.
#pragma once

void RegisterMenus();
