#pragma once
// The constants the whole game shares: music titles, sound paths, fonts, colours, the six hacking
// functions, tile map layer names, function slot states and the wireframe cell offsets.
//
// They are compile-time values, so they exist before the first scene and never change. The groups
// follow one fixed order (music, empty string, sounds, fonts, palette, upgrade axes, reply prefix,
// function kinds, system alerts, layer names, slot states, wireframe offsets); keep new entries
// inside their group and keep every array in its index order, because other code indexes them.

#include "engine/base/Types.h"

namespace constants {

// ---- Music track titles (index = track number kept by the profile) ------------------------------
inline constexpr int kMusicTrackCount = 7;
inline constexpr const char* kMusicTitles[kMusicTrackCount] = {
    "Phishing", "Logic bomb", "Black hat", "Cyber revolution", "Anonymous", "Dark web", "Social engineering",
};

// ---- The shared empty string: search paths are built by appending folder names to it ------------
inline constexpr const char kEmptyString[] = "";

// ---- Sound effect paths (every effect is played once, through UserProfile::playSoundEffect) ------
inline constexpr const char* kSoundButton = "sounds/soundButton.wav";
inline constexpr const char* kSoundError2 = "sounds/soundError2.wav";
inline constexpr const char* kSoundError1 = "sounds/soundError1.wav";
inline constexpr const char* kSoundKeystrokes1 = "sounds/soundKeystrokes1.wav";
inline constexpr const char* kSoundKeystrokes2 = "sounds/soundKeystrokes2.wav";
inline constexpr const char* kSoundPing = "sounds/soundPing.wav";
inline constexpr const char* kSoundBotAffected = "sounds/soundBotAffected.wav";
inline constexpr const char* kSoundPickup1 = "sounds/soundPickup1.wav";
inline constexpr const char* kSoundPickup2 = "sounds/soundPickup2.wav";
inline constexpr const char* kSoundPlayerDeath = "sounds/soundPlayerDeath.wav";
inline constexpr const char* kSoundTeleportIn = "sounds/soundTeleportIn.wav";
inline constexpr const char* kSoundTeleportOut = "sounds/soundTeleportOut.wav";
inline constexpr const char* kSoundServerOn = "sounds/soundServerOn.wav";
inline constexpr const char* kSoundServerKey = "sounds/soundServerKey.wav";
inline constexpr const char* kSoundLootOff = "sounds/soundLootOff.wav";
inline constexpr const char* kSoundSwitch = "sounds/soundSwitch.wav";
inline constexpr const char* kSoundDDOS = "sounds/soundDDOS.wav";
inline constexpr const char* kSoundTacticalIn = "sounds/soundTacticalIn.wav";
inline constexpr const char* kSoundTacticalOut = "sounds/soundTacticalOut.wav";
inline constexpr const char* kSoundFunctionUse = "sounds/soundFunctionUse.wav";
inline constexpr const char* kSoundTap2 = "sounds/soundTap2.wav";
inline constexpr const char* kSoundPath = "sounds/soundPath.wav";
inline constexpr const char* kSoundPathNode = "sounds/soundPathNode.wav";
inline constexpr const char* kSoundMove = "sounds/soundMove.wav";
inline constexpr const char* kSoundMovePlayer = "sounds/soundMovePlayer.wav";
inline constexpr const char* kSoundLootOn = "sounds/soundLootOn.wav";
inline constexpr const char* kSoundSystemDeleted = "sounds/soundSystemDeleted.wav";
inline constexpr const char* kSoundSystemShutdown = "sounds/soundSystemShutdown.wav";
inline constexpr const char* kSoundSystemCompromised = "sounds/soundSystemCompromised.wav";
inline constexpr const char* kSoundMinigameFail = "sounds/soundMinigameFail.wav";
inline constexpr const char* kSoundMinigameLock = "sounds/soundMinigameLock.wav";
inline constexpr const char* kSoundMinigameWin = "sounds/soundMinigameWin.wav";
inline constexpr const char* kSoundMinigameSlot = "sounds/soundMinigameSlot.wav";
inline constexpr const char* kSoundBotDetected = "sounds/soundBotDetected.wav";
inline constexpr const char* kSoundBotBlocked = "sounds/soundBotBlocked.wav";
inline constexpr const char* kSoundBotBreach = "sounds/soundBotBreach.wav";
inline constexpr const char* kSoundBotAlert = "sounds/soundBotAlert.wav";
inline constexpr const char* kSoundBotSecure = "sounds/soundBotSecure.wav";
inline constexpr const char* kSoundBotLost = "sounds/soundBotLost.wav";
inline constexpr const char* kSoundBotMalfunction = "sounds/soundBotMalfunction.wav";

inline constexpr int kSoundEffectCount = 40;
/// All sound effects in their fixed order (the asset generator and the manifest walk this list).
inline constexpr const char* kSoundEffects[kSoundEffectCount] = {
    kSoundButton,       kSoundError2,          kSoundError1,          kSoundKeystrokes1,
    kSoundKeystrokes2,  kSoundPing,            kSoundBotAffected,     kSoundPickup1,
    kSoundPickup2,      kSoundPlayerDeath,     kSoundTeleportIn,      kSoundTeleportOut,
    kSoundServerOn,     kSoundServerKey,       kSoundLootOff,         kSoundSwitch,
    kSoundDDOS,         kSoundTacticalIn,      kSoundTacticalOut,     kSoundFunctionUse,
    kSoundTap2,         kSoundPath,            kSoundPathNode,        kSoundMove,
    kSoundMovePlayer,   kSoundLootOn,          kSoundSystemDeleted,   kSoundSystemShutdown,
    kSoundSystemCompromised, kSoundMinigameFail, kSoundMinigameLock,  kSoundMinigameWin,
    kSoundMinigameSlot, kSoundBotDetected,     kSoundBotBlocked,      kSoundBotBreach,
    kSoundBotAlert,     kSoundBotSecure,       kSoundBotLost,         kSoundBotMalfunction,
};

// ---- Fonts ---------------------------------------------------------------------------------------
// Two names for "code.ttf": desktop texts and console texts use the same face today but are kept
// apart so either can change on its own.
inline constexpr const char* kFontCode = "code.ttf";
inline constexpr const char* kFontConsole = "code.ttf";
inline constexpr const char* kFontCommodore = "commodore64.ttf";

// ---- Palette -------------------------------------------------------------------------------------
inline constexpr engine::Color3B kColorGreen{27, 212, 103};
inline constexpr engine::Color3B kColorNearWhite{227, 245, 245};
inline constexpr engine::Color3B kColorPaleCyan{213, 245, 250};
inline constexpr engine::Color3B kColorMagentaRed{212, 27, 100};
inline constexpr engine::Color3B kColorLightGreen{56, 236, 130};
inline constexpr engine::Color3B kColorViolet{141, 34, 220};
inline constexpr int kPaletteCount = 6;
inline constexpr engine::Color3B kPalette[kPaletteCount] = {
    kColorGreen, kColorNearWhite, kColorPaleCyan, kColorMagentaRed, kColorLightGreen, kColorViolet,
};
// The level screens' two extra colours (vision cones: normal and alert).
inline constexpr engine::Color3B kColorDarkGreen{0, 150, 0};
inline constexpr engine::Color3B kColorDarkRed{150, 0, 0};

// ---- Upgrade axes (index = axis: 0 distance, 1 duration, 2 cooldown) -----------------------------
inline constexpr int kUpgradeAxisCount = 3;
inline constexpr int kAxisDistance = 0;
inline constexpr int kAxisDuration = 1;
inline constexpr int kAxisCooldown = 2;
inline constexpr const char* kUpgradeAxisNames[kUpgradeAxisCount] = {"Distance", "Duration", "Cooldown"};
inline constexpr const char* kUpgradeAxisConsoleKeys[kUpgradeAxisCount] = {
    "function_console_distance", "function_console_duration", "function_console_cooldown",
};

// ---- Reply prefix of the chat window -------------------------------------------------------------
inline constexpr const char* kReplyPrefix = "Reply: ";

// ---- Function kinds (index = function id; -1 means no function) ----------------------------------
inline constexpr int kFunctionCount = 6;
inline constexpr int kFunctionNone = -1;
inline constexpr int kFunctionBlock = 0;
inline constexpr int kFunctionVirus = 1;
inline constexpr int kFunctionTeleport = 2;
inline constexpr int kFunctionCrash = 3;
inline constexpr int kFunctionPing = 4;
inline constexpr int kFunctionDelete = 5;
/// Console keys shown when a function finds targets (section "hud").
inline constexpr const char* kFunctionKeys[kFunctionCount] = {
    "function_block", "function_virus", "function_teleport", "function_crash", "function_ping", "function_delete",
};
/// Console keys when a function finds nothing to act on: a block, and the bot functions.
inline constexpr const char* kFunctionBlockNoTarget = "function_block_no_target";
inline constexpr const char* kFunctionNoTargets = "function_no_targets";
/// Layout names of the pickup effects.
inline constexpr const char* kFunctionPickupEffects[kFunctionCount] = {
    "fxFunctionPickupBlock", "fxFunctionPickupVirus", "fxFunctionPickupTeleport",
    "fxFunctionPickupCrash", "fxFunctionPickupPing",  "fxFunctionPickupDelete",
};
/// Localization keys of the function names.
inline constexpr const char* kFunctionNameKeys[kFunctionCount] = {
    "function_name_block", "function_name_virus", "function_name_teleport",
    "function_name_crash", "function_name_ping",  "function_name_delete",
};
/// Localization keys of the function descriptions (section "functions").
inline constexpr const char* kFunctionDescriptionKeys[kFunctionCount] = {
    "function_description_block", "function_description_virus", "function_description_teleport",
    "function_description_crash", "function_description_ping",  "function_description_delete",
};

// ---- System alert keys (HUD console, section "hud") ----------------------------------------------
inline constexpr const char* kSystemAlertVision = "system_alert_vision";
inline constexpr const char* kSystemAlertBlock = "system_alert_block";
inline constexpr const char* kSystemAlertPing = "system_alert_ping";
inline constexpr const char* kSystemAlertCrash = "system_alert_crash";
inline constexpr const char* kSystemAlertVirus = "system_alert_virus";
inline constexpr const char* kSystemAlertDelete = "system_alert_delete";
inline constexpr int kSystemAlertCount = 6;
inline constexpr const char* kSystemAlertKeys[kSystemAlertCount] = {
    kSystemAlertVision, kSystemAlertBlock, kSystemAlertPing, kSystemAlertCrash, kSystemAlertVirus, kSystemAlertDelete,
};

// ---- Tile map layer names ------------------------------------------------------------------------
inline constexpr const char* kLayerNodes0 = "nodes0";        // node and path layer of floor 0
inline constexpr const char* kLayerNodes1 = "nodes1";        // node and path layer of floor 1
inline constexpr const char* kLayerActors = "actors";        // object group of the map objects
inline constexpr const char* kLayerBot = "bot";
inline constexpr const char* kLayerCameras = "cameras";      // object group of the camera marks
inline constexpr const char* kLayerWireframe = "wireframe";
inline constexpr const char* kLayerBackground0 = "Layer 0";
inline constexpr const char* kLayerBackground1 = "Layer 1";
inline constexpr const char* kLayerBackground2 = "Layer 2";
inline constexpr const char* kLayerFadeAll0 = "Layer 0 - fadeAll";
inline constexpr const char* kLayerFadeAll1 = "Layer 1 - fadeAll";
inline constexpr const char* kLayerFadeAll2 = "Layer 2 - fadeAll";

// ---- Function slot state names (HUD "labelStatus") -----------------------------------------------
inline constexpr int kSlotStateNotLoaded = 0;
inline constexpr int kSlotStateCooldown = 1;
inline constexpr int kSlotStateReady = 2;
inline constexpr int kSlotStateEmpty = 3;
inline constexpr int kSlotStateCount = 4;
// The empty text is the escape character followed by "mpty" (five bytes): the split literal keeps
// the compiler from reading "\x1bm..." as one longer hex escape.
inline constexpr const char* kSlotStateNames[kSlotStateCount] = {"Not loaded", "Cooldown", "Ready", "\x1b" "mpty"};

// ---- Wireframe cell offsets ----------------------------------------------------------------------
// One table per wireframe tile gid 61..64; index = row * 4 + column; (-1, -1) marks an empty cell.
inline constexpr int kWireframeFirstGid = 61;
inline constexpr int kWireframeTableCount = 4;
inline constexpr int kWireframeCellCount = 12;
inline constexpr engine::Vec2 kWireframeEmptyCell{-1.f, -1.f};
inline constexpr engine::Vec2 kWireframeOffsets[kWireframeTableCount][kWireframeCellCount] = {
    // gid 61
    {{0, 0}, {20, 2}, {24, 12}, {44, 14}, {16, -8}, {36, -6},
     {40, 4}, {60, 6}, {32, -16}, {52, -14}, {56, -4}, {76, -2}},
    // gid 62
    {{0, 0}, {20, 2}, {24, 12}, {44, 14}, {-1, -1}, {36, -6},
     {-1, -1}, {60, 6}, {32, -16}, {52, -14}, {56, -4}, {76, -2}},
    // gid 63
    {{0, 0}, {-1, -1}, {24, 12}, {44, 14}, {16, -8}, {-1, -1},
     {-1, -1}, {-1, -1}, {32, -16}, {-1, -1}, {56, -4}, {-1, -1}},
    // gid 64
    {{0, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
     {-1, -1}, {60, 6}, {32, -16}, {-1, -1}, {-1, -1}, {-1, -1}},
};

/// The offsets table of a wireframe gid, or null for a gid outside 61..64.
const engine::Vec2* wireframeOffsetsForGid(int gid);

}  // namespace constants
