#pragma once
// The one list of the gids a node layer holds, shared by the level, its rules and the map tools.

/// Gids of the node layers ("nodes0", "nodes1").
namespace NodeGids {
constexpr int kEmpty = 0;
// Nodes of the levels' layers (a graph is handed its node range; the levels and the tools use these).
constexpr int kFirstNode = 1;
constexpr int kLastNode = 18;
// Path pieces; the path search walks on every gid from 1 up to the last path piece.
constexpr int kFirstPath = 19;
constexpr int kLastPath = 21;
constexpr int kLastWalkable = kLastPath;
// Blocked path pieces: broken paths that a server action repairs.
constexpr int kFirstBlocked = 26;
constexpr int kLastBlocked = 34;
// Broken paths are drawn as pairs: the first piece of each pair carries the effect (mirrored for
// the second pair) and its partner is only hidden. Offsets from the group's first gid:
constexpr int kGroup1First = 26;  // 26..29
constexpr int kGroup2First = 31;  // 31..34
constexpr int kPieceEffect = 0;
constexpr int kPieceEffectPartner = 1;
constexpr int kPieceMirroredEffect = 2;
constexpr int kPieceMirroredPartner = 3;
constexpr int kPiecesPerGroup = 4;
// What a repaired piece becomes: the pair of the effect becomes kRepairedPath, the mirrored pair
// kRepairedMirroredPath.
constexpr int kRepairedPath = 21;
constexpr int kRepairedMirroredPath = 19;
}  // namespace NodeGids
