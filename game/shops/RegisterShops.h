// Registers the shop types (character shop, bonus-upgrade shop, colouring, promotion character and
// promotion button).
#pragma once

void RegisterShops();
