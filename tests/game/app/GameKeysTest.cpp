// The keys the screens listen for are named as the input path delivers them: SDL's key names with '_'
// for a space, the form a keyboard, a script and a recording all use. A name with a space never arrives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "game/desktop/Console.h"
#include "game/turn/Gameplay.h"

namespace {

TEST(GameKeys, EveryKeyTheScreensReadIsOneTheInputPathDelivers) {
    std::vector<std::string> keys = {gameplay::kKeyContinue, gameplay::kKeyContinueKeypad, gameplay::kKeyPanel};
    for (const char* key : gameplay::kKeyFunctionSlots) keys.push_back(key);
    for (const char* key : console_screen::kHurryKeys) keys.push_back(key);
    for (const std::string& key : keys) {
        const engine::InputScriptResult parsed = engine::parseInputScript("1 key " + key + "\n");
        ASSERT_TRUE(parsed.ok) << key << ": " << parsed.error;
        ASSERT_EQ(parsed.events.size(), 1u) << key;
        EXPECT_EQ(parsed.events[0].key, key);
    }
}

}  // namespace
