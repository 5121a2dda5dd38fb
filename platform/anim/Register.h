// Makes the animation module known to data files: the "Animator" behaviour and the ".anim" loader.
// Callable more than once.
#pragma once

namespace platform {

void RegisterAnimTypes();

}  // namespace platform
