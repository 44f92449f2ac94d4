#pragma once
// The vision cones of the bots, on the tile map below the actors: six entries of the layout
// "fxBotVision.csb", each shown at a bot's node in the direction it looks, green while it sees nothing
// and red when it saw something (then blinking, and the caller waits for the blinking to end).
// Entries are found by the tile of the bot that uses them.

#include <functional>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/model/LevelTypes.h"

namespace engine {
class ActionTimeline;
}

namespace vision_fx {
constexpr const char* kLayout = "fxBotVision.csb";
constexpr int kEntryCount = 6;
constexpr int kZ = 3;
constexpr int kTag = 54;
inline const engine::Color3B kNormalColour{0, 150, 0};
inline const engine::Color3B kAlertColour{150, 0, 0};
constexpr float kFadeSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.3f;
}  // namespace vision_fx

class HudVisionBots : public engine::Node {
public:
    using Callback = std::function<void()>;

    static HudVisionBots* create();
    bool init() override;
    ~HudVisionBots() override;

    /// A green cone (red when the entry was last used for an alert) of `length` nodes.
    void showVision(Direction direction, engine::Vec2 position, engine::Vec2 tile, int length);
    /// A red cone; with `blinking` it blinks first. `callback` runs when it is shown, at once when no
    /// entry is free, so the security turn never waits for a cone it cannot see.
    void showVisionAlert(Direction direction, engine::Vec2 position, engine::Vec2 tile, int length, bool blinking,
                         Callback callback);
    void hideVision(engine::Vec2 tile);
    void hideVisions();
    /// Fades the entry of a tile out; it stays used.
    void setVisible(engine::Vec2 tile, bool visible);

    /// The number of entries in use (for tests).
    int usedEntries() const;

private:
    struct Entry {
        engine::Node* node = nullptr;
        engine::ActionTimeline* timeline = nullptr;  // retained
        bool free = true;
        bool alert = false;
        engine::Vec2 position;
        engine::Vec2 tile;
    };
    Entry* freeEntry();
    Entry* usedEntry(engine::Vec2 tile);
    void startEntry(Entry& entry, Direction direction, engine::Vec2 position, engine::Vec2 tile, int length);
    void release(Entry& entry);

    Entry entries_[vision_fx::kEntryCount];
};
