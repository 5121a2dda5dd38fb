// Makes the runner's behaviours and enumerations known to data files.
#pragma once

void RegisterRunner();
