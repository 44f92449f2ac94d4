#pragma once
// The level's console, bottom left above the HUD's edge: each message types itself out on a dim band
// and stays 10 s, and a new one pushes the older ones up by its own height, so the newest is always
// lowest. A line is measured at the console's large size (35) and typed at its small one (20), which
// leaves the band room on the right. A line wider than the console's room (the HUD keeps it left of
// the function panel) wraps there and pushes the older ones up by all of its rows.

#include <string>

#include "engine/base/Types.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"

namespace hud_console {
constexpr const char* kFont = "commodore64.ttf";
constexpr float kMeasureFontSize = 35.f;
constexpr float kFontSize = 20.f;
constexpr float kLineHeight = 35.f;
constexpr float kLineGap = 15.f;       // between a new line and the one it pushes up
constexpr float kBandPadding = 8.f;    // the band is this much taller than the line
constexpr float kWrapLineSpacing = 10.f;  // between the rows of a wrapped line: the face's own skip is too tight
constexpr float kTypeInterval = 0.02f;  // seconds per character
constexpr float kLifetime = 10.f;
constexpr float kFadeSeconds = 0.2f;
constexpr int kLineZ = 10;
inline const engine::Vec2 kOrigin{10.f, 50.f};
inline const engine::Color3B kTextColour{213, 245, 250};
inline const engine::Color4F kBandColour{0.f, 0.f, 0.f, 0.5f};
}  // namespace hud_console

class HudConsole : public engine::Node {
public:
    static HudConsole* create();
    bool init() override;

    /// Shows the translation of `key` (strings section "hud").
    void messageHud(const std::string& key);
    /// Shows `text` as it is.
    void message(const std::string& text);
    /// Moves every line (and its band) up by `dy`.
    void moveAll(float dy);
    /// The widest a line (and its band) may be; 0 or less: no limit. Lines already shown keep theirs.
    void setMaxWidth(float width) { maxWidth_ = width; }
    float maxWidth() const { return maxWidth_; }

    /// The messages shown since the console was made, and the last of them.
    int messages() const { return messages_; }
    const std::string& lastMessage() const { return lastMessage_; }

private:
    void addBand(engine::Size lineSize);
    void addLine(const std::string& text, engine::Size lineSize);

    float maxWidth_ = 0.f;
    int messages_ = 0;
    std::string lastMessage_;
};
