// Registers the shop types (character shop, bonus-upgrade shop, colouring, promotion character).
#pragma once

void RegisterShops();
