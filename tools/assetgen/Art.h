#pragma once
// The one look of the generated art: a neon network on a dark ground. Every colour, size and
// placement constant the drawings share lives here.

#include "Raster.h"

namespace assetgen {

class Output;

namespace art {

// Isometric map geometry: diamond tiles twice as wide as high; nodes sit three tiles apart.
constexpr int kTileWidth = 128;
constexpr int kTileHeight = 64;
/// The avatar's walk frames carry a step of exactly this many tiles (the game does not move the
/// walking sprite), so joined nodes must lie this many tiles apart (two path tiles between them).
constexpr int kNodeSpacingTiles = 3;
/// The avatars file lists at most this many avatars, each with its skin "skinPlayer%i".
constexpr int kMaxAvatars = 30;
/// Screen step of one tile along the map's x axis (towards the lower right), y pointing down.
constexpr float kTileStepX = kTileWidth / 2.f;
constexpr float kTileStepY = kTileHeight / 2.f;

// Folders of the resource tree.
inline const char* kInterfaceFolder = "interfaces/SD";
inline const char* kTilesetFolder = "levels/SD/maps/tilesets";
inline const char* kSoundFolder = "sounds";
inline const char* kMusicFolder = "music";
inline const char* kFontFolder = "fonts";

// The neon palette.
inline const Color kNight = rgb(6, 10, 22);
inline const Color kPanel = rgb(12, 22, 38);
inline const Color kPanelLight = rgb(22, 40, 62);
inline const Color kCyan = rgb(40, 232, 255);
inline const Color kGreen = rgb(27, 212, 103);       // the desktop text green
inline const Color kLightGreen = rgb(56, 236, 130);
inline const Color kMagenta = rgb(255, 46, 196);
inline const Color kMagentaRed = rgb(212, 27, 100);
inline const Color kViolet = rgb(141, 34, 220);
inline const Color kPaleCyan = rgb(213, 245, 250);
inline const Color kNearWhite = rgb(227, 245, 245);
inline const Color kRed = rgb(255, 44, 60);
inline const Color kAmber = rgb(255, 176, 40);
inline const Color kGold = rgb(255, 214, 70);
inline const Color kWhite = rgb(255, 255, 255);

// Glow: blur radius and gain of the halo around emissive lines.
constexpr int kGlowRadius = 5;
constexpr float kGlowGain = 1.6f;

}  // namespace art

// The generators, one per family of assets. Each writes its files through `out`.
/// The avatar skin "skinPlayer%i" with %i = index + 1; every index has its own colour scheme.
void generateAvatarSheet(Output& out, int index);
void generateBotSheets(Output& out);
void generateEffectsSheet(Output& out);
void generateLevelEffectsSheet(Output& out);
/// "fxBotVision.plist" and the layout "fxBotVision.layout" that draws the bots' vision cones.
void generateBotVision(Output& out);
void generateInterfaceSheets(Output& out);
void generateTileset(Output& out);
void generateNetworkTileset(Output& out);
void generateParticles(Output& out);
void generateSounds(Output& out);
void generateMusic(Output& out);
void generateFonts(Output& out);

}  // namespace assetgen
