#pragma once
// The console panel of the story episodes: types "consoles/inyectTools.xml" into its list and stops;
// the episode asks end() to know when it is done. Some lines are silent; from the 18th line on each
// one clicks like a slot falling into place.

#include "game/desktop/Console.h"

namespace console_desktop {
inline constexpr const char* kScript = "consoles/inyectTools.xml";
inline constexpr const char* kLayout = "desktopScreenConsole.csb";
inline constexpr const char* kList = "listViewCode";
inline constexpr int kSecondKeystrokeLine = 1;
inline constexpr int kFirstKeystrokeLine = 6;
inline constexpr int kSlotLinesFrom = 17;
}  // namespace console_desktop

class ConsoleDesktop : public Console {
public:
    static ConsoleDesktop* create();
    bool init() override;
    /// True once the script is finished.
    bool end() const { return finished_; }

protected:
    void playLineSound(int index) override;
    void onScriptEnded() override { finished_ = true; }

private:
    bool finished_ = false;
};
