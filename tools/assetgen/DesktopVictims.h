#pragma once
// The pictures of five victims' screens in "desktops.plist": a role-playing game's character sheet,
// a game review site, a browser full of pop-ups, a spammer's desktop and a phone.

namespace assetgen {

class SpriteSheet;

/// Adds the frames of the RPG, review, pop-up, spammer and phone screens to `sheet`.
void addVictimDesktopFrames(SpriteSheet& sheet);

}  // namespace assetgen
