#pragma once
// The consoles' clock: which line a console prints on which update, and when it ends. A plain state
// machine with one transition function, so its timing is tested without a scene.
//
// A line with delay d is followed by the next line d + 1 updates later (2 updates when d <= 1); the
// update after the last line either ends the console or, for the scan console, starts the scan: one
// entry per device, kScanPause + 1 updates apart, then the end on the update after the last entry.
// A script without lines ends at once, scan or not. hurry() drops every wait from then on (a key
// press on the desktop build), so the rest prints one step per update.

#include <vector>

#include "game/model/CampaignFiles.h"

class ConsoleSequence {
public:
    enum class State { Print = 0, Wait = 1, Finished = 2, ScanEntry = 3, ScanWait = 4 };
    /// What the console does on this update.
    enum class Step { None, PrintLine, PrintScanEntry, End };

    static constexpr int kScanPause = 80;

    /// `delays` are the script's lines' delays; `scanDevices` < 0 for a console without a scan.
    ConsoleSequence(std::vector<int> delays, int scanDevices);
    static ConsoleSequence forScript(const std::vector<CONSOLE_INFO>& lines, int scanDevices = -1);

    /// Advances one update. After PrintLine, printed() is the line's index; after PrintScanEntry, the
    /// device's. End comes once; every later update is None.
    Step update();
    void hurry() { hurried_ = true; }

    State state() const { return state_; }
    int printed() const { return printed_; }
    bool ended() const { return ended_; }

private:
    Step printLine();
    Step printScanEntry();
    Step wait(State next);

    std::vector<int> delays_;
    int scanDevices_;
    State state_ = State::Print;
    int countdown_ = 0;
    int index_ = 0;
    int device_ = 0;
    int printed_ = -1;
    bool hurried_ = false;
    bool ended_ = false;
};
