#pragma once
// The loading console: types "consoles/loadlevel.xml", then opens the profile's current level. While
// it types it loads the level's tileset images and sprite sheets, one a frame, so that the level is ready in its first
// frame instead of decoding them all at once.

#include "game/desktop/Console.h"

namespace console_load_level {
inline constexpr const char* kScript = "consoles/loadlevel.xml";
}

class ConsoleLoadLevel : public Console {
public:
    static engine::Scene* createScene();
    static ConsoleLoadLevel* create();
    bool init() override;
    void update(float dt) override;
    /// The sheets not loaded yet.
    int sheetsToLoad() const;

protected:
    void onScriptEnded() override;

private:
    void loadNextSheet();
    bool tilesetsLoaded_ = false;
    size_t nextSheet_ = 0;
};
