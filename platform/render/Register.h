// Registers the render module's behaviour types and the ".mat" loader; safe to call more than once.
#pragma once

namespace platform {

void RegisterRenderTypes();

}  // namespace platform
