// Player names as the board shows them: trimmed, 1 to 16 characters, nothing a player cannot see or
// that turns text around, and not one of a few words no board should show.
#pragma once

#include <optional>
#include <string>

namespace leaderboard {

inline constexpr int kMaxNameCharacters = 16;

// The name as stored, or nullopt with `error` set to a sentence for the player.
std::optional<std::string> CheckName(const std::string& name, std::string& error);

// Whether the text is valid UTF-8 holding no NUL.
bool IsCleanUtf8(const std::string& text);

}  // namespace leaderboard
