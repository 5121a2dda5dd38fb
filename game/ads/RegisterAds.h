// Registers the ads and analytics behaviours and the start-up creation of "ManagerAds" and
// "__Anal__" (once per process).
#pragma once

void RegisterAds();
