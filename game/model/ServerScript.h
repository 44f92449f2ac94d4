#pragma once
// The scripts that servers and server hubs play when they are taken: camera travels, the repair of
// a group of broken paths, pauses, and loot made to appear. Read from the level's server files
// ("maps/pack%i/mission%i/level%i/server%i_%i.xml") and hub files ("…/serverhub%i_%i.xml"): the
// document element "Server", one child element per step, read from its attributes in document
// order. No scene: the level model keeps the scripts, the level world plays them.

#include <array>
#include <functional>
#include <string>
#include <vector>

/// What a step does; its value is the step's kind in the files.
enum class ServerActionKind : int {
    Goto = 0,      // the view travels to tile (value, value2)
    LoadPath = 1,  // reconnection group `value` is repaired, on the upper floor when value2 is 1
    GoPlayer = 2,  // the view travels back to the avatar
    Delay = 3,     // a pause of `value` seconds
    LoadLoot = 4,  // loot `value` appears
};

/// One step of a script.
struct SERVER_ACTION_INFO {
    int kind = 0;  // a ServerActionKind
    int value = 0;
    int value2 = 0;

    bool operator==(const SERVER_ACTION_INFO& other) const {
        return kind == other.kind && value == other.value && value2 == other.value2;
    }
};

using ServerScript = std::vector<SERVER_ACTION_INFO>;

namespace server_script {
/// The stages of a hub, each with its own script (stage k's script is at index k - 1).
constexpr int kHubStages = 3;
/// The "name" of each kind, in kind order.
constexpr const char* kKindNames[] = {"goto", "loadPath", "goplayer", "delay", "loadLoot"};
constexpr int kKindCount = 5;
/// A pause longer than this is shortened to it: a script must end.
constexpr int kMaxDelaySeconds = 10;
}  // namespace server_script

/// Whether the profile records the loot of this id as taken in an earlier play.
using LootTakenTest = std::function<bool(int lootId)>;

/// A server file: its script and whether the server is drawn mirrored.
struct ServerFile {
    ServerScript actions;
    bool flipped = false;
};

/// A hub file: the scripts of its three stages and whether the hub is drawn unmirrored.
struct HubFile {
    std::array<ServerScript, server_script::kHubStages> stages;
    bool flipped = false;
};

/// Reads a server file's text. Each element is a step once its kind is known: "name" sets the kind
/// (and carries over to later elements without one), "time", "id" and "tileX" set the value, "tileY"
/// and "floor" the second value, "flipped"="true" mirrors the server. A loadLoot step whose "id"
/// (after its "name") names loot already taken is dropped, with the goto stored right before it.
/// A text that does not parse, or whose root is not "Server", gives an empty script and a one-line
/// reason in `error` (when given); notes on skipped elements are added to `error` too.
ServerFile readServerFile(const std::string& xmlText, const LootTakenTest& lootTaken, std::string* error);

/// Reads a hub file's text: the server file's rules, plus "key", the stage (1..3) whose script gets
/// this step and the ones after it; steps read before any stage is given are not stored.
HubFile readHubFile(const std::string& xmlText, const LootTakenTest& lootTaken, std::string* error);
