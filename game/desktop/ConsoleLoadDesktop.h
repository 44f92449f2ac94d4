#pragma once
// The console before a story episode: types "consoles/loadDesktop.xml", delivers the story mail of
// some missions, then opens the mission's episode.

#include "game/desktop/Console.h"

namespace console_load_desktop {
inline constexpr const char* kScript = "consoles/loadDesktop.xml";
}

class ConsoleLoadDesktop : public Console {
public:
    /// Pack and mission 0-based, as the level's end passes them; kept until the next call.
    static engine::Scene* createScene(int pack, int mission, int packFinished);
    /// Keeps the finished mission and whether it finished its pack, as the level's end decided: the
    /// episode after this console reads them when it ends.
    static void setFinishedMission(int pack, int mission, int packFinished);
    static ConsoleLoadDesktop* create();
    bool init() override;

    /// Opens the episode of the mission, with a 1 s fade.
    static void loadDesktop(int pack, int mission, bool packFinished);
    /// The mail a finished mission delivers before its episode, or 0 for none.
    static int storyMail(int pack, int mission);

    static int pack() { return pack_; }
    static int mission() { return mission_; }
    /// 1 when the finished mission was the last of its pack.
    static int packFinished() { return packFinished_; }

protected:
    void onScriptEnded() override;

private:
    static int pack_;
    static int mission_;
    static int packFinished_;
};
