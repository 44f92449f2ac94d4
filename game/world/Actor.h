#pragma once
// Everything that stands on the level map (the avatar, bots, servers, hubs, keys, loot, teleports,
// switches, turn skips, the exit) is an Actor: a scene node that knows its tile, its floor, the
// direction it faces, whether it is alive, three effect counters and whether the avatar may
// interact with it. The node's own position is the map position it was created at; kinds that move
// place their sprites relative to it.
//
// That state is a record of the level model: the level world binds each actor to its record, so the
// rules and the scene read one and the same state, and only the model writes it. An actor made on its
// own (before it is bound, or in a test) keeps a record of its own, which its setters write: once the
// actor is bound they change nothing the level reads, as the model has already decided that state.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/model/LevelModel.h"


/// An actor built with `new` and initialised: autoreleased when `ok`, else deleted and null (the
/// create functions of the map objects end with it).
template <class Object>
Object* madeOrNull(Object* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

class Actor : public engine::Node {
public:
    static constexpr int kEffectCount = ActorRecord::kEffectCount;

    /// Sets the initial values: tile (0, 0), floor 0, facing direction 1, alive, no effects, not
    /// interactable.
    bool init() override;

    /// Sets the turns left of one effect (index 0..2; other indices are ignored).
    virtual void setEffect(int index, int turns);
    /// The avatar stands next to the actor (or no longer does).
    virtual void enableInteract(bool enabled);
    /// Whether a point in map coordinates hits the actor; kinds that can be touched answer.
    virtual bool touched(const engine::Vec2& point);

    engine::Vec2 tileCoordinate() const { return record_->tile; }
    void setTileCoordinate(const engine::Vec2& tile) { ownRecord_.tile = tile; }
    int floor() const { return record_->floor; }
    void setFloor(int floor) { ownRecord_.floor = floor; }
    bool isAlive() const { return record_->alive; }
    /// True when the index is 0..2 and that effect has turns left.
    bool effect(int index) const;
    /// Turns left of an effect; 0 for an index outside 0..2.
    int effectTurns(int index) const;
    bool interactuableObject() const { return record_->interactuable; }
    bool isInteractEnabled() const { return record_->interactEnabled; }
    Direction direction() const { return record_->direction; }
    bool functionWaitEffect() const { return record_->functionWaitEffect; }
    void setFunctionWaitEffect(bool flag) { ownRecord_.functionWaitEffect = flag; }

    /// Makes the actor show a record of the level model (which must outlive the actor); the
    /// record's state is kept as it is.
    void bindRecord(const ActorRecord* record) { record_ = record ? record : &ownRecord_; }
    /// Keeps a copy of the bound record as the actor's own (the model is going away).
    void unbindRecord() {
        ownRecord_ = *record_;
        record_ = &ownRecord_;
    }
    const ActorRecord& record() const { return *record_; }

protected:
    static bool validEffectIndex(int index) { return index >= 0 && index < kEffectCount; }
    /// The actor's own record (what it shows while it stands alone).
    ActorRecord& ownState() { return ownRecord_; }

private:
    ActorRecord ownRecord_;
    const ActorRecord* record_ = &ownRecord_;
};
