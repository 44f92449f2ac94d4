#pragma once
// The level world's end: the debrief screen, what the profile records when the avatar has left
// through the exit (the level, the challenges it met), and what leaving the debrief banks and
// unlocks before the next screen replaces the level. The campaign's rules are game/model/Progress.h;
// GameMap owns one and forwards its level-end operations.

namespace engine {
class Node;
}  // namespace engine

class DebriefLevel;
class LevelModel;
class LevelWorld;

namespace level_end {
/// The debrief's place among the level world's children: above the map, its overlays and the
/// hacking screen (40).
inline constexpr int kDebriefZ = 50;
}  // namespace level_end

class LevelEnd {
public:
    explicit LevelEnd(LevelWorld& world);

    /// The debrief screen, hidden and told the type of the level's exit, as a child of `parent`
    /// (the level world, not the tile map, so the view's travels do not move it).
    void createDebrief(engine::Node* parent);
    /// The debrief screen (hidden until the level ends).
    DebriefLevel* debrief() const { return debrief_; }
    /// The debrief state's per-frame step: once the debrief has finished, the level is completed.
    void updateDebrief();

    /// The avatar has vanished through the exit: the level is recorded as completed with the
    /// challenges it met, the profile is saved, the level scene hears of it and the debrief runs.
    void showDebrief();
    /// Marks the level completed (counter 0) and records each of its three challenges that is met.
    void completeChallenges();
    /// Leaving the debrief: unlocks what comes next, saves, and replaces the scene by the next screen.
    void completeLevel();
    /// The mission is over: records it, then its story episode, the jobs list or the desktop.
    void loadDesktop(int pack, int mission, bool packFinished);
    /// The desktop with its mission pack window after a finished pack, else the jobs list.
    void goToJobs(bool packFinished);

private:
    LevelModel& model() const;

    LevelWorld& world_;
    DebriefLevel* debrief_ = nullptr;  // child of the level world
};
