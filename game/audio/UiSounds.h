// The sounds of things no single behaviour owns: every button click. The other action sounds are named
// here so that their callers and the clips under "Sounds/" agree.
#pragma once

namespace UiSounds {

// Clip name parts, none of them containing an effect kind's name.
inline constexpr const char* kClick = "ui_click";
inline constexpr const char* kPurchase = "ui_purchase";
inline constexpr const char* kTaskCompleted = "fanfare";
inline constexpr const char* kGameOver = "run_over";
inline constexpr const char* kPowerUpEnd = "powerup_end";
inline constexpr const char* kRoll = "roll_tuck";

// Has every engine play the click sound on each button click; later calls do nothing.
void Register();

}  // namespace UiSounds
