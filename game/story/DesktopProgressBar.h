#pragma once
// The fake tool's window of the story episodes: a title, a description and a bar that fills as the
// rewrite advances. The bar is cut, not scaled: it shows the left p % of its picture.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

namespace desktop_progress_bar {
inline constexpr const char* kLayout = "desktopScreenProgress.csb";
inline constexpr const char* kTitle = "labelTitle";
inline constexpr const char* kDescription = "labelDescription";
inline constexpr const char* kBar = "spriteProgressBar";
inline constexpr int kFullPercent = 100;
}  // namespace desktop_progress_bar

class DesktopProgressBar : public engine::Node {
public:
    static DesktopProgressBar* create();
    bool init() override;

    void setTitle(const std::string& title);
    void setDescription(const std::string& description);
    /// Values above 100 show as 100; the bar shows p % of its width, with a tick for p above 0.
    void setPercent(int percent);
    /// The tool is done: its success sound.
    void end();

    int percent() const { return percent_; }
    /// The width the bar shows now, and at 100 %.
    float barWidth() const;
    float fullBarWidth() const { return fullRect_.size.width; }
    /// The size of the tool's window (its layout's root), for placing it.
    engine::Size windowSize() const;
    engine::Node* root() const { return root_; }

private:
    engine::Node* root_ = nullptr;
    engine::Sprite* bar_ = nullptr;
    engine::Rect fullRect_;  // the bar's whole picture, noted at creation
    int percent_ = 0;
};
