// Registers the debug console behaviour.
#pragma once

void RegisterDebug();
