// Registers the analytics behaviours and the start-up creation of "__Anal__" (once per process).
#pragma once

void RegisterAds();
