// The browser's key codes (KeyboardEvent.code: the key's place on the keyboard, whatever the layout)
// as the engine's keys: the same keys the desktop's scancodes give, so bindings carry over.
#pragma once

#include <string_view>

#include "platform/input/Input.h"

namespace platform {

Key KeyFromCode(std::string_view code);

}  // namespace platform
