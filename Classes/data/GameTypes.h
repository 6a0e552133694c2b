// The enumerations the profile stores as integers, and the node tags shared by the play classes.
#pragma once

/// Arena of play, 1 to 4; arena n is drawn from "bg_" + n + ".jpg".
using BgType = int;
/// Ninja look: 1 the first (male) look, 2 the second (female) one.
using CharType = int;
/// Mask number 0 to 11; 10 and 11 are the bare faces.
using FaceType = int;
/// In-hand weapon 1 to 12 and 20 (the default knife).
using WeaponType = int;
/// Throw weapon kind 1 to 4.
using WeaponTypeThrow = int;

enum CharGender { kGenderMale = 1, kGenderFemale = 2 };
enum AnswerNo { kAnswerFirst = 1, kAnswerSecond = 2 };
enum AnswerEntryType { kEntryFromLeft = 1, kEntryFromRight = 2 };
enum CharAnimType { kAnimStrike = 1 };

/// Node tags shared across the play classes.
namespace Tags {
inline constexpr int kMotionStreak = 1;
inline constexpr int kQuestionLabel = 1010;
inline constexpr int kQuestionBar = 2020;
inline constexpr int kBlinkAction = 3030;
inline constexpr int kScoreBar = 4040;
inline constexpr int kFingerHint = 5050;
inline constexpr int kThrowColumn = 7979;
inline constexpr int kPlateLabel = 54546;
inline constexpr int kPauseOverlay = 64546;
} // namespace Tags
