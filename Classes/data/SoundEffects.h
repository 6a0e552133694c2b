// The short sound effects of the game: one file each, made by the content tools (tools/effects), preloaded at
// launch and played through Utility::playSoundEffect while the profile's "sounds" switch is on.
#pragma once

#include <array>

namespace SoundEffects {

/// A swipe or a thrown weapon that cuts a plate.
inline constexpr const char* kSwish = "sfxSwish.wav";
/// The cut plate held a right answer.
inline constexpr const char* kRight = "sfxRight.wav";
/// The cut plate held a wrong answer.
inline constexpr const char* kWrong = "sfxWrong.wav";
/// A question passed with no plate cut: one life fewer.
inline constexpr const char* kLifeLost = "sfxLifeLost.wav";
/// A finger lifted on a button.
inline constexpr const char* kTap = "sfxTap.wav";
/// The end of a level, passed or failed.
inline constexpr const char* kLevelPassed = "sfxLevelPassed.wav";
inline constexpr const char* kLevelFailed = "sfxLevelFailed.wav";

inline constexpr std::array<const char*, 7> kAll
    = { kSwish, kRight, kWrong, kLifeLost, kTap, kLevelPassed, kLevelFailed };

} // namespace SoundEffects
