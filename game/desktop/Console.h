#pragma once
// What the four consoles share: a script of lines printed one after another into a list, with a
// keystroke sound, on the clock of ConsoleSequence; each console adds what it does at the end. The
// scene consoles fill the screen ("consoleScreen.csb" with the overlay pair); ConsoleDesktop is a
// panel inside an episode.
//
// No touch hurries a console. On the desktop build Space or Return does: the waits are dropped and
// the rest of the script prints one step per update.

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/model/CampaignFiles.h"
#include "game/model/ConsoleSequence.h"

namespace console_screen {
inline constexpr const char* kSceneLayout = "consoleScreen.csb";
inline constexpr const char* kSceneList = "listViewConsole";
inline constexpr float kSceneLineX = 80.f;
inline constexpr float kFontSize = 22.f;
inline constexpr float kTintSeconds = 1.f;
inline constexpr float kScrollSeconds = 0.2f;
inline constexpr const char* kHurryKeys[] = {"Space", "Return", "Keypad_Enter"};
}  // namespace console_screen

class Console : public engine::Layer {
public:
    bool init() override { return Layer::init(); }
    /// Loads the layout and the script and starts the clock; `scanDevices` < 0 for no scan.
    bool initConsole(const std::string& layout, const std::string& listName, float lineX, const std::string& script,
                     bool overlays, int scanDevices = -1);

    void update(float dt) override;
    /// Prints one line at the bottom of the list and scrolls to it.
    void addConsoleMessage(const std::string& text);
    /// As a key press does: the waits are dropped.
    void hurry() { sequence_.hurry(); }

    const std::vector<CONSOLE_INFO>& lines() const { return lines_; }
    const ConsoleSequence& sequence() const { return sequence_; }
    /// Lines printed so far, scan entries' lines included.
    int printedLines() const { return printedLines_; }
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

protected:
    /// The sound of the console's printed line `index`, from 0 (the scene consoles alternate two
    /// keystrokes).
    virtual void playLineSound(int index);
    virtual void printScanEntry(int /*device*/) {}
    /// The script is over: the console's end action.
    virtual void onScriptEnded() {}

private:
    void listenForHurry();

    engine::Node* root_ = nullptr;
    std::string listName_;
    float lineX_ = 0.f;
    std::vector<CONSOLE_INFO> lines_;
    ConsoleSequence sequence_{{}, -1};
    bool secondKeystroke_ = false;  // alternates the keystroke sound
    int printedLines_ = 0;
};
