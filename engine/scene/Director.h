#pragma once
// The Director runs the frame loop on a fixed step: one update of 1/60 s per frame. It owns the
// scheduler, the action manager and the input dispatcher, and holds the running scene.
//
// One frame (runFrame):
//   1. queued input events for this frame are dispatched;
//   2. actions step, then node updates and timers run (Scheduler);
//   3. a pending scene replacement takes effect;
//   4. the running scene is drawn (when a renderer is attached);
//   5. the audio clock advances; the autorelease pool is drained (deferred destruction);
//   6. the frame number advances.

#include <functional>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/Types.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Renderer;
class Scene;

enum class ResolutionPolicy { FixedWidth, ShowAll };

class Director {
public:
    static Director* getInstance();
    /// The Director if it exists (never creates one).
    static Director* peekInstance();
    /// Ends the running scene and drops every node, action and schedule (tests start afresh with it).
    static void destroyInstance();

    // --- scenes -----------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Takes effect at the end of the current frame's updates.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    /// The scene that will run after the pending replacement (or the running one).
    Scene* getNextScene() const { return nextScene_; }

    // --- clock ------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Frames run so far; the frame being run has this number.
    long getTotalFrames() const { return frame_; }
    /// Stops / restarts the frame loop (background / foreground).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Runs one frame (does nothing while the animation is stopped).
    void runFrame(bool draw = true);
    /// Draws the running scene as it stands, outside the frame loop (nothing without a renderer): a
    /// headless run can update every frame with runFrame(false) and draw only the frames it reads back.
    void drawCurrentFrame() {
        if (renderer_) drawScene();
    }

    // --- resolution -------------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The window's size in pixels (at start-up and on every resize): recomputes the visible area as
    /// below, then calls Node::onVisibleSizeChanged on every node of the running scene, parents first.
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return frameSize_; }
    Size getDesignResolutionSize() const { return designSize_; }
    /// The design-space area that is visible: the full width, and the height that follows the window's
    /// aspect ratio (clamped to what layouts support; the rest of the window is letterboxed, with equal
    /// bands on both sides so that the picture stays centred).
    Size getVisibleSize() const { return visibleSize_; }
    /// The visible area starts at the design origin at every size: the letterbox lies outside design space.
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    Size getWinSize() const { return visibleSize_; }
    /// Design space -> window pixels: pixel = designToPixelScale * p (y flipped), plus the letterbox offset.
    float getDesignToPixelScale() const { return pixelScale_; }
    Vec2 getLetterboxOffset() const { return letterbox_; }
    /// Window pixel (origin top-left) -> design coordinates (origin bottom-left).
    Vec2 convertPixelToDesign(float px, float py) const;
    static constexpr float kMinVisibleHeightRatio = 0.5f;   // 2:1 screens
    static constexpr float kMaxVisibleHeightRatio = 0.75f;  // 4:3 screens

    // --- services ---------------------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Statistics display and depth test: accepted for completeness, nothing to draw here.
    void setDisplayStats(bool on) { displayStats_ = on; }
    void setDepthTest(bool on) { depthTest_ = on; }
    /// Called after every frame (the application uses it for screenshots and recordings).
    void setAfterFrameHook(std::function<void(long frame)> hook) { afterFrame_ = std::move(hook); }

private:
    Director() = default;
    ~Director();
    void setNextScene();
    void drawScene();
    void updateVisibleArea();
    void notifyVisibleSizeChanged();

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher dispatcher_;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    double interval_ = 1.0 / 60.0;
    long frame_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool depthTest_ = false;
    Size designSize_{1136.f, 640.f};
    Size frameSize_{1136.f, 640.f};
    Size visibleSize_{1136.f, 640.f};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float pixelScale_ = 1.f;
    Vec2 letterbox_;
    std::function<void(long)> afterFrame_;
};

}  // namespace engine
