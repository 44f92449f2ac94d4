/*
 * Keeps a table of straight-line links between node tiles, answers movement queries from it, and
 * handles timed tile blocks and the repair of broken paths. The table is derived from the layer's
 * gids, so whatever rewrites those gids has to end with findConnections() before neighbours are
 * asked for again. A repair runs in two stages: reconnect() picks the group and reports picture
 * changes while the gids stay as they are, then onConnectionAnimationEnd() rewrites the pieces and
 * rebuilds the table. The block list is separate: neither the table nor the direction walks
 * consult it. restore() brings back both blocks and repairs by replaying the repairs over the
 * original gids.
 */
#include "game/model/NodeGraph.h"

#include <algorithm>
#include <utility>

namespace {

engine::Vec2 step(Direction direction) {
    return {static_cast<float>(directionStepX(direction)), static_cast<float>(directionStepY(direction))};
}

// Guards the queries that take a direction from outside, since its number indexes the four-entry
// distance array.
bool validDirection(Direction direction) {
    return directionIndex(direction) >= 0 && directionIndex(direction) < kDirectionCount;
}

// Exact float comparison is enough because a block record stores the coordinates it was given
// unchanged.
bool sameTile(const BLOCK_TILE& block, engine::Vec2 tile) { return block.x == tile.x && block.y == tile.y; }

float stepTowards(float from, float to) { return to > from ? 1.f : (to < from ? -1.f : 0.f); }

}  // namespace

NodeGraph::NodeGraph(NodeLayer& layer, int firstNodeGid, int lastNodeGid, int lastWalkableGid)
    : layer_(layer),
      firstNodeGid_(firstNodeGid),
      lastNodeGid_(lastNodeGid),
      pathfinding_(layer, lastNodeGid, lastWalkableGid) {
    findConnections();
}

// Row by row: with a width of 10, tile (3, 2) is cell 23. The caller must have checked the bounds.
size_t NodeGraph::cellIndex(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(layer_.width()) + static_cast<size_t>(x);
}

// --- connections --------------------------------------------------------------------------------

void NodeGraph::findConnections() {
    const int w = layer_.width();
    const int h = layer_.height();
    // Resetting every entry first clears the links of cells that are no longer nodes, and leaves
    // zeros for tiles that never were.
    connections_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), NODE_CONNECTION{});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isNodeTile(layer_.gid(x, y)))
                connections_[cellIndex(x, y)] = nodeConnections({static_cast<float>(x), static_cast<float>(y)});
}

// A broken piece (26..34) beside the node leaves that direction at 0; once repaired to 19 or 21 it
// counts as a path tile, which is why the table is rebuilt after a repair.
NODE_CONNECTION NodeGraph::nodeConnections(engine::Vec2 node) const {
    NODE_CONNECTION connection;
    for (Direction d : kDirections) {
        const engine::Vec2 next = node + step(d);
        // Only the piece next to the node decides whether a connection leaves it.
        if (layer_.containsTile(next) && isPathTile(gid(next)))
            connection.distance[directionIndex(d)] = distanceNode(node, d);
    }
    return connection;
}

NODE_CONNECTION NodeGraph::nodeConnection(engine::Vec2 tile) const {
    // The bounds test must come before the index is computed; an outside tile reads as having no
    // links.
    if (!layer_.containsTile(tile)) return {};
    return connections_[cellIndex(static_cast<int>(tile.x), static_cast<int>(tile.y))];
}

int NodeGraph::distanceNode(engine::Vec2 tile, Direction direction) const {
    if (!validDirection(direction)) return 0;
    int steps = 0;
    engine::Vec2 at = tile + step(direction);
    while (layer_.containsTile(at)) {
        // Counted before the node test, so the node itself is included: from x = 2 to a node at x
        // = 5 gives 3. neighbours() relies on this to land exactly on the node by multiplying the
        // step.
        ++steps;
        if (tileNode(at)) break;
        at += step(direction);
    }
    return steps;
}

std::vector<engine::Vec2> NodeGraph::neighbours(engine::Vec2 tile) const {
    std::vector<engine::Vec2> result;
    if (!tileNode(tile)) return result;
    const NODE_CONNECTION connection = nodeConnection(tile);
    for (Direction d : kDirections)
        if (const int distance = connection.distance[directionIndex(d)]; distance > 0)
            result.push_back(tile + step(d) * static_cast<float>(distance));
    return result;
}

// The given tile is not excluded: if it is a node, it appears in the result too.
std::vector<engine::Vec2> NodeGraph::neighbours(engine::Vec2 /*tile*/, int /*limit*/) const {
    std::vector<engine::Vec2> result;
    for (int y = 0; y < layer_.height(); ++y)
        for (int x = 0; x < layer_.width(); ++x)
            if (isNodeTile(layer_.gid(x, y))) result.push_back({static_cast<float>(x), static_cast<float>(y)});
    return result;
}

std::vector<engine::Vec2> NodeGraph::tilesInDirection(engine::Vec2 tile, Direction direction, int count) const {
    std::vector<engine::Vec2> result;
    if (!validDirection(direction)) return result;
    // 0 stands for no limit: the size is compared only after a push, when it is at least 1, so the
    // walk then goes on to the edge.
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    engine::Vec2 at = tile + step(direction);
    while (layer_.containsTile(at)) {
        if (tileNode(at)) {
            result.push_back(at);
            if (result.size() == wanted) break;
        }
        at += step(direction);
    }
    return result;
}

std::vector<engine::Vec2> NodeGraph::tilesInDirectionConnected(engine::Vec2 tile, Direction direction,
                                                               int count) const {
    std::vector<engine::Vec2> result;
    if (!validDirection(direction)) return result;
    // The starting tile heads the chain so that each link can be checked from its near end; it is
    // never put in the result.
    std::vector<engine::Vec2> chain{tile};
    const std::vector<engine::Vec2> ahead = tilesInDirection(tile, direction, count);
    chain.insert(chain.end(), ahead.begin(), ahead.end());
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        // The first missing link ends the chain: with nodes A, B, C in line and only A joined to
        // B, the result from A is B alone. A start that is not a node has zero distances and gives
        // an empty list.
        if (nodeConnection(chain[i]).distance[directionIndex(direction)] < 1) break;
        result.push_back(chain[i + 1]);
    }
    return result;
}

std::vector<engine::Vec2> NodeGraph::path(engine::Vec2 from, engine::Vec2 to) {
    return pathfinding_.path(from, to);
}

// The x axis wins when both differ: from (2, 5) to (6, 1) the tile tested is (3, 5). With equal
// ends no step is taken and the tile itself is tested. The test covers the whole range 26..34,
// whichever group is being repaired.
bool NodeGraph::pathBlocked(engine::Vec2 from, engine::Vec2 to) const {
    engine::Vec2 next = from;
    if (from.x != to.x)
        next.x += stepTowards(from.x, to.x);
    else
        next.y += stepTowards(from.y, to.y);
    return blockedPathGid(gid(next));
}

// --- blocks -------------------------------------------------------------------------------------

void NodeGraph::blockTile(engine::Vec2 tile, int turns) { blocks_.push_back({tile.x, tile.y, turns}); }

void NodeGraph::unblockTile(engine::Vec2 tile) {
    const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                                 [tile](const BLOCK_TILE& block) { return sameTile(block, tile); });
    // blockTile() appends without looking for duplicates, so a tile blocked twice stays blocked
    // until its other record goes as well.
    if (it != blocks_.end()) blocks_.erase(it);
}

bool NodeGraph::tileBlocked(engine::Vec2 tile) const {
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [tile](const BLOCK_TILE& block) { return sameTile(block, tile); });
}

// A block of 2 turns drops to 1 on the first call and is removed on the second. Counting down and
// erasing are separate passes, so the list does not change while it is being iterated.
void NodeGraph::turn() {
    for (BLOCK_TILE& block : blocks_)
        if (block.turns > 0) --block.turns;
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                 [](const BLOCK_TILE& block) { return block.turns == 0; }),
                  blocks_.end());
}

// --- repair of broken paths ---------------------------------------------------------------------

int NodeGraph::groupFirstGid() const { return group_ == 1 ? NodeGids::kGroup1First : NodeGids::kGroup2First; }

bool NodeGraph::isBlockedPath(int gid) const {
    const int first = groupFirstGid();
    // The upper bound is exclusive: group 1 covers 26..29 and the other 31..34, so gid 30 belongs
    // to neither.
    return gid >= first && gid < first + NodeGids::kPiecesPerGroup;
}

std::vector<REPAIR_PIECE> NodeGraph::reconnect(int group) {
    // Must be set before the scan, because isBlockedPath() and the piece offsets are worked out
    // from it.
    group_ = group;
    std::vector<REPAIR_PIECE> pieces;
    for (int y = 0; y < layer_.height(); ++y) {
        for (int x = 0; x < layer_.width(); ++x) {
            const int pieceGid = layer_.gid(x, y);
            if (isBlockedPath(pieceGid))
                pieces.push_back(reconnectBlockedTileAnimation(pieceGid, {static_cast<float>(x), static_cast<float>(y)}));
        }
    }
    // Without an effect to wait for, nothing would ever end the repair and a server's action script
    // would wait for it forever: complete it now. No picture is to be hidden then, since every
    // piece is already a path tile again.
    if (repairState_ == RepairState::Idle) {
        calculateReconnection();
        pieces.clear();
    }
    return pieces;
}

REPAIR_PIECE NodeGraph::reconnectBlockedTileAnimation(int gid, engine::Vec2 tile) {
    REPAIR_PIECE piece;
    piece.tile = tile;
    piece.gid = gid;
    // The offset within the group selects the picture: in group 2, gid 33 is offset 2, the
    // mirrored effect, while gid 32 is offset 1 and is only hidden.
    switch (gid - groupFirstGid()) {
        case NodeGids::kPieceEffect:
            piece.picture = RepairPicture::Effect;
            piece.endsRepair = animatePath();
            break;
        case NodeGids::kPieceMirroredEffect:
            piece.picture = RepairPicture::MirroredEffect;
            piece.endsRepair = animatePath();
            break;
        default:
            piece.picture = RepairPicture::Hidden;
            break;
    }
    return piece;
}

// The first effect piece in scan order moves the state to Animating and gets true; later ones get
// false, so a single effect ends the repair.
bool NodeGraph::animatePath() {
    switch (repairState_) {
        case RepairState::Idle:
            repairState_ = RepairState::Animating;
            return true;
        case RepairState::Animating:
            return false;
    }
    return false;
}

std::vector<engine::Vec2> NodeGraph::onConnectionAnimationEnd() {
    repairState_ = RepairState::Idle;
    return calculateReconnection();
}

std::vector<engine::Vec2> NodeGraph::calculateReconnection() {
    std::vector<engine::Vec2> repaired;
    for (int y = 0; y < layer_.height(); ++y) {
        for (int x = 0; x < layer_.width(); ++x) {
            const int pieceGid = layer_.gid(x, y);
            if (!isBlockedPath(pieceGid)) continue;
            const engine::Vec2 tile{static_cast<float>(x), static_cast<float>(y)};
            // Rewriting during the scan is fine: the new gids 19 and 21 lie outside both groups,
            // so no piece is matched twice.
            reconnectBlockedTile(pieceGid, tile);
            repaired.push_back(tile);
        }
    }
    // Rebuilt once, after all pieces are rewritten, so that the distances reflect the complete
    // repair.
    findConnections();
    repaired_ |= group_ == 1 ? 1u : 2u;
    return repaired;
}

void NodeGraph::reconnectBlockedTile(int gid, engine::Vec2 tile) {
    const int piece = gid - groupFirstGid();
    const bool mirroredPair =
        piece == NodeGids::kPieceMirroredEffect || piece == NodeGids::kPieceMirroredPartner;
    // In group 1, gids 26 and 27 become 21, while 28 and 29 become 19.
    layer_.setGidAt(tile, mirroredPair ? NodeGids::kRepairedMirroredPath : NodeGids::kRepairedPath);
    ++version_;
}

void NodeGraph::restore(const std::vector<BLOCK_TILE>& blocks, unsigned repaired, const std::vector<int>& pristine) {
    blocks_ = blocks;
    ++version_;
    // An equal mask means the same groups are repaired, so only the blocks needed replacing and
    // the layer scan is skipped.
    if (repaired == repaired_) return;
    for (int y = 0; y < layer_.height(); ++y)
        for (int x = 0; x < layer_.width(); ++x) {
            const size_t index = size_t(y) * size_t(layer_.width()) + size_t(x);
            if (index < pristine.size()) layer_.setGid(x, y, pristine[index]);
        }
    // Cleared before the replay because calculateReconnection() only adds bits. Going from mask 3
    // to mask 1 puts all the pieces back, then repairs group 1 alone.
    repaired_ = 0;
    repairState_ = RepairState::Idle;
    for (int group : {1, 2}) {
        if ((repaired & (group == 1 ? 1u : 2u)) == 0) continue;
        group_ = group;
        calculateReconnection();
    }
    // Each replayed repair rebuilds the table itself; with none to replay, the links must still be
    // recomputed for the pieces that are broken again.
    if (repaired == 0) findConnections();
}
