#pragma once
// Every price the player pays and every reward the campaign pays, in bitcoins, in one place. The
// rules that charge and pay them are in game/model/Progress.h; the minigame's bypass reads its price
// from here too. Tier and avatar prices are data (the upgrades and avatars files), not constants.

#include "game/model/ProfileRecord.h"

namespace progress {

/// What a finished level pays, by pack: the first pack, the next two, and every pack after them.
inline constexpr int kLevelPayFirstPack = 100;
inline constexpr int kLevelPayMiddlePacks = 150;
inline constexpr int kLevelPayLaterPacks = 200;
inline constexpr int kLastMiddlePack = 2;

/// A rewarded video watched to its end, at the debrief or with the daily reward.
inline constexpr int kVideoBonus = 200;

/// The daily reward, due this many hours after the last one.
inline constexpr int kDailyRewardBitcoins = 400;
inline constexpr double kDailyRewardHours = 12.0;
inline constexpr double kSecondsPerHour = 3600.0;

/// Emptying the alert meter from the alert window.
inline constexpr int kAlertReductionPrice = 500;
/// Hacking a server without playing its minigame.
inline constexpr int kMinigameBypassPrice = 500;
/// A hint in a level: the next action of a fewest-moves win from where the player stands.
inline constexpr int kHintPrice = 300;
/// One use (charge) of each function, by function id.
inline constexpr int kFunctionUsePrices[profile_limits::kFunctions] = {150, 150, 250, 250, 400, 400};

}  // namespace progress
