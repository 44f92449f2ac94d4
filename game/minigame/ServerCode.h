#pragma once
// One code tile of the hacking screen: the slot frame with a code symbol on it, both from the sheet
// "minigame.plist", centred on the node. It holds its code id (1..14) and a lock: a tile that matched
// its target keeps its code. It flashes green when it matches and red when it does not.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

namespace server_code {
constexpr const char* kSheet = "minigame.plist";
constexpr const char* kSlotFrame = "spriteMinigameSlot.png";
constexpr const char* kCodeFramePrefix = "spriteMinigameCode";  // + id + ".png"
constexpr float kTintSeconds = 0.2f;  // each half of a flash
constexpr float kFadeSeconds = 0.2f;
constexpr engine::Color3B kMatchTint{0, 255, 0};
constexpr engine::Color3B kMismatchTint{255, 0, 0};
constexpr uint8_t kFullOpacity = 255;
// Action tags on the two sprites, so that a new flash or fade replaces the one running.
constexpr int kFlashTag = 5501;
constexpr int kFadeTag = 5502;
}  // namespace server_code

class ServerCode : public engine::Node {
public:
    /// A tile at `position` showing code `codeId` (the minigame's rules draw the codes).
    static ServerCode* createWithPosition(const engine::Vec2& position, int codeId);
    bool init(const engine::Vec2& position, int codeId);

    int codeId() const { return codeId_; }
    /// Shows another code; ignored while the tile is locked.
    void setCodeId(int codeId);
    void lock(bool locked) { locked_ = locked; }
    bool locked() const { return locked_; }

    /// Both sprites flash green twice (0.2 s to green, 0.2 s back to white, and again).
    void successAction();
    /// The same in red.
    void failedAction();
    /// Both sprites fade out over 0.2 s.
    void fadeOut();
    void opacity(int opacity);
    void resetOpacity() { opacity(server_code::kFullOpacity); }

    engine::Sprite* slotSprite() const { return slot_; }
    engine::Sprite* codeSprite() const { return code_; }

private:
    void flash(const engine::Color3B& tint);

    engine::Sprite* slot_ = nullptr;
    engine::Sprite* code_ = nullptr;
    int codeId_ = 1;
    bool locked_ = false;
};
