#pragma once
// The loading console: types "consoles/loadlevel.xml", then opens the profile's current level.

#include "game/desktop/Console.h"

namespace console_load_level {
inline constexpr const char* kScript = "consoles/loadlevel.xml";
}

class ConsoleLoadLevel : public Console {
public:
    static engine::Scene* createScene();
    static ConsoleLoadLevel* create();
    bool init() override;

protected:
    void onScriptEnded() override;
};
