#pragma once
// The scan console: types "consoles/nmap.xml", then a fake network scan of the mission's devices
// (from its network file), then opens the network map.

#include <string>
#include <vector>

#include "game/desktop/Console.h"

namespace console_nmap {
inline constexpr const char* kScript = "consoles/nmap.xml";
}

class ConsoleNmap : public Console {
public:
    static engine::Scene* createScene();
    static ConsoleNmap* create();
    bool init() override;

    /// One two-character group of a MAC address.
    static std::string macAddress();

    const std::vector<std::string>& devices() const { return devices_; }

protected:
    void printScanEntry(int device) override;
    void onScriptEnded() override;

private:
    std::vector<std::string> devices_;
};
