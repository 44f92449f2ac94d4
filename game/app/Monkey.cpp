#include "game/app/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <iterator>
#include <sstream>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/core/SceneFlow.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/NetworkDevice.h"
#include "game/functions/HighlightPath.h"
#include "game/functions/TargetMarker.h"
#include "game/level/GameMap.h"
#include "game/world/LibHelper.h"
#include "game/app/ScriptTargets.h"
#include "game/minigame/ServerCode.h"
#include "game/minigame/ServerInterface.h"
#include "game/model/Minigame.h"
#include "game/model/NetworkRules.h"
#include "game/model/LevelModel.h"
#include "game/model/LevelTypes.h"
#include "game/model/TurnStateMachine.h"
#include "game/turn/GameMapMoves.h"
#include "game/story/Chat.h"
#include "game/story/Episodes.h"
#include "game/turn/Gameplay.h"

// A sanitizer runtime, when one is linked, calls this back just before it ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr float kMinDrag = 20.f, kMaxDrag = 300.f;
constexpr int kMaxDragMoves = 4;
constexpr int kMaxTapHoldFrames = 3;
// SIGABRT is among them, so watch() has to restore its default action before aborting on a hang.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What a crash report names: read from a signal handler, so plain numbers and a fixed buffer.
std::atomic<long> g_event{0};
std::atomic<long> g_frame{0};
// noteScreen() fills this with snprintf, which cuts a longer name to 127 characters and keeps the
// terminator.
char g_screen[128] = "none";

// Uses write() directly because stdio could deadlock or corrupt its buffers when a signal
// interrupts it.
void writeText(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

/// A number as text without the allocator or stdio (safe in a signal handler).
void writeNumber(long value) {
    // A 64-bit long has at most 19 decimal digits, so both buffers have room, including the
    // terminator.
    char digits[24];
    int n = 0;
    // Negative values print as 0.
    unsigned long v = value < 0 ? 0UL : static_cast<unsigned long>(value);
    // Digits come out lowest first, so 305 is stored as 5, 0, 3 and reversed below. The do-while
    // makes zero print one digit.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < int(sizeof digits));
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    writeText(text);
}

// Ends the line that the caller has begun; both crash callbacks write their own cause first.
void writeWhere() {
    writeText(" at event ");
    writeNumber(g_event.load());
    writeText(" (frame ");
    writeNumber(g_frame.load());
    writeText(", screen ");
    writeText(g_screen);
    writeText(")\n");
}

void onCrashSignal(int signal) {
    writeText("zembrak: monkey: failure: crash (signal ");
    writeNumber(signal);
    writeText(")");
    writeWhere();
    // With the default action back, the raised signal ends the process as it would have without
    // this handler, so the parent still sees the real signal. It is blocked while the handler runs
    // and takes effect on return.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSanitizerDeath() {
    writeText("zembrak: monkey: failure: sanitizer report (above)");
    writeWhere();
}

/// Crash reports for the signals nobody else handles (a sanitizer keeps its own).
void installCrashReports() {
    for (int signal : kCrashSignals) {
        struct sigaction current {};
        // Passing no new action only queries the current one. Anything other than the default
        // belongs to somebody else and is left alone.
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction report {};
        report.sa_handler = onCrashSignal;
        sigemptyset(&report.sa_mask);
        sigaction(signal, &report, nullptr);
    }
    // The symbol is weak: its address is null when no sanitizer runtime is linked.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

// Matches anywhere in the name, ignoring case. Only the name is lowered, so an entry of kBackNames
// has to be lower case to match.
bool namedLikeBack(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* back : monkey::kBackNames)
        if (lower.find(back) != std::string::npos) return true;
    return false;
}

// Depends on the order of the values, so the same items found in another order give another
// fingerprint. Overflow wraps, as unsigned arithmetic defines.
uint64_t mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 1099511628211ULL; }

// Coordinates are cut to whole units: 12.2 and 12.7 hash alike, so drifting by a fraction within
// one unit is no change. The step through int64_t is needed because converting a negative float
// straight to unsigned is undefined.
uint64_t mixPoint(uint64_t hash, Vec2 p) { return mix(mix(hash, uint64_t(int64_t(p.x))), uint64_t(int64_t(p.y))); }

/// The world point of a node's content centre.
Vec2 centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

// The left and bottom edges count as inside, the right and top edges do not.
bool onScreen(Vec2 p) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return p.x >= 0.f && p.y >= 0.f && p.x < visible.width && p.y < visible.height;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

/// An open hacking screen; its clock and its slots count as a change, so that a game that runs to the
/// end of its clock is not taken for a stuck screen.
void noteHackingScreen(const ServerInterface& screen, Monkey::Targets& targets) {
    targets.hacking = &screen;
    const Minigame& game = screen.game();
    uint64_t hash = mix(targets.fingerprint, uint64_t(game.state()));
    hash = mix(mix(hash, uint64_t(game.minutes())), uint64_t(game.seconds()));
    for (int slot = 0; slot < minigame_rules::kSlots; ++slot) hash = mix(hash, uint64_t(game.locked(slot)));
    targets.fingerprint = hash;
}

/// The first slot still open, or -1.
int openSlot(const Minigame& game) {
    for (int slot = 0; slot < minigame_rules::kSlots; ++slot)
        if (!game.locked(slot)) return slot;
    return -1;
}

/// The grid tiles that show `code` and lie low enough not to wrap while dragged.
std::vector<int> tilesShowing(const Minigame& game, int code) {
    std::vector<int> tiles;
    for (int i = 0; i < minigame_rules::kGridTiles; ++i)
        if (game.tileCode(i) == code && game.tilePosition(i).y < minigame_rules::kWrapAboveY - monkey::kAnswerTopMargin)
            tiles.push_back(i);
    return tiles;
}

std::string numbersOf(const std::set<int>& numbers) {
    std::string text;
    for (int number : numbers) text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

bool nextTo(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) == 1.f; }

/// The tiles of the servers not yet hacked on the avatar's floor.
std::vector<Vec2> unhackedServers(const LevelModel& model, int floor) {
    std::vector<Vec2> tiles;
    const std::vector<ActorRecord>& actors = model.actors();
    for (size_t i = 0; i < actors.size(); ++i)
        if (actors[i].tag == ActorTag::kServer && actors[i].floor == floor && !model.serverHacked(int(i)))
            tiles.push_back(actors[i].tile);
    return tiles;
}

/// The tiles of the live bots on the avatar's floor.
std::vector<Vec2> liveBots(const LevelModel& model, int floor) {
    std::vector<Vec2> tiles;
    for (const ActorRecord& actor : model.actors())
        if (ActorTag::isBot(actor.tag) && actor.alive && actor.floor == floor) tiles.push_back(actor.tile);
    return tiles;
}

/// The avatar's joined neighbour that starts a shortest walk to one of `goals` or a tile beside it (a
/// server stands beside its node, a bot on one); false when the avatar is there already, or one joined
/// step from a goal, or none can be reached.
bool firstStepTowards(const NodeGraph& graph, Vec2 from, const std::vector<Vec2>& goals, Vec2& step) {
    const auto beside = [&](Vec2 tile) {
        return std::any_of(goals.begin(), goals.end(), [&](Vec2 goal) { return tile == goal || nextTo(tile, goal); });
    };
    const std::vector<Vec2> near = graph.neighbours(from);
    if (goals.empty() || beside(from) || std::any_of(near.begin(), near.end(), [&](Vec2 tile) {
            return std::find(goals.begin(), goals.end(), tile) != goals.end();
        }))
        return false;
    using Key = std::pair<int, int>;
    const auto key = [](Vec2 tile) { return Key(int(tile.x), int(tile.y)); };
    std::map<Key, Vec2> firstStep{{key(from), from}};
    std::deque<Vec2> open;
    for (Vec2 next : near)
        if (firstStep.emplace(key(next), next).second) open.push_back(next);
    while (!open.empty()) {
        const Vec2 tile = open.front();
        open.pop_front();
        const Vec2 first = firstStep.at(key(tile));
        if (beside(tile)) {
            step = first;
            return true;
        }
        for (Vec2 next : graph.neighbours(tile))
            if (firstStep.emplace(key(next), first).second) open.push_back(next);
    }
    return false;
}

/// Where a tap chooses a network device: the point whose tile, moved as the map moves a touch, is the
/// device's own (the map's nodes stand at their tiles' corners, not under the finger). False when no
/// point on the map maps back onto it.
bool devicePoint(const NetworkDevice& device, Vec2& point) {
    const LibHelper* helper = LibHelper::getInstance();
    if (!helper->getMap()) return false;
    const Vec2 under = device.tileCoordinate() - network_rules::kTouchTileOffset;
    point = helper->getMap()->getPosition() + helper->tilePixelCoordinateFromTile(under);
    const int frameWidth = int(engine::Director::getInstance()->getFrameSize().width);
    return network_rules::touchTile(helper->tileCoordinateFromPixel(point.x, point.y, 1.f), frameWidth) ==
           device.tileCoordinate();
}

/// Visible widgets that take touches, and network devices, under `node`.
void collectTouchables(const engine::Node& node, Monkey::Targets& targets) {
    for (const engine::Node* child : node.getChildren()) {
        if (!child->isVisible()) continue;
        if (const auto* hacking = dynamic_cast<const ServerInterface*>(child)) noteHackingScreen(*hacking, targets);
        if (dynamic_cast<const Chat*>(child)) targets.chat = true;
        if (const auto* device = dynamic_cast<const NetworkDevice*>(child)) {
            Vec2 p;
            if (devicePoint(*device, p) && onScreen(p)) targets.devices.push_back(p);
        }
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(child);
        const bool touchable = (widget && widget->isTouchEnabled() && widget->isEnabled()) ||
                               dynamic_cast<const NetworkDevice*>(child);
        if (touchable) {
            const Vec2 p = centreOf(*child);
            if (onScreen(p)) {
                targets.buttons.push_back(p);
                if (namedLikeBack(child->getName())) targets.backs.push_back(p);
                if (child->getName() == monkey::kResumeButton) targets.resume.push_back(p);
                if (child->getName() == monkey::kStopButton) targets.stop.push_back(p);
                if (startsWith(child->getName(), chat_window::kOptionButtonPrefix)) targets.chatReplies.push_back(p);
                if (startsWith(child->getName(), monkey::kFunctionButtonPrefix) ||
                    child->getName() == monkey::kFunctionPanelButton)
                    targets.functions.push_back(p);
                targets.fingerprint = mixPoint(mix(targets.fingerprint, widget && widget->isHighlighted()), p);
            }
        }
        collectTouchables(*child, targets);
    }
}

// Looks at direct children only. The map and moves are checked here because collectNodes()
// dereferences both without a test.
Gameplay* levelOf(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (auto* level = dynamic_cast<Gameplay*>(child); level && level->gameMap() && level->moves()) return level;
    return nullptr;
}

/// The avatar's joined neighbours, then every node tile of its floor that shows on the screen.
void collectNodes(const Gameplay& level, Monkey::Targets& targets) {
    const GameMap& map = *level.gameMap();
    const ActorRecord* avatar = map.model().avatar();
    if (!avatar || !map.tileMap()) return;
    const NodeGraph* graph = map.model().graph(avatar->floor);
    if (!graph) return;
    targets.level = true;
    targets.gameplay = &level;
    targets.avatar = level.moves()->avatarScreenPoint();
    for (Vec2 tile : graph->neighbours(avatar->tile)) {
        const Vec2 p = map.screenPointOfTile(tile);
        if (onScreen(p)) targets.near.push_back(p);
    }
    targets.nodes = targets.near;
    for (Vec2 tile : graph->neighbours(avatar->tile, 0)) {
        const Vec2 p = map.screenPointOfTile(tile);
        if (onScreen(p)) targets.nodes.push_back(p);
    }
    for (const ActorRecord& actor : map.model().actors()) {
        const bool aimed = ActorTag::isBot(actor.tag) || actor.interactuable;
        if (!aimed || !actor.alive || actor.floor != avatar->floor) continue;
        const Vec2 p = map.screenPointOfTile(actor.tile);
        if (!onScreen(p)) continue;
        targets.actors.push_back(p);
        if (actor.interactEnabled) targets.interact.push_back(p);
    }
    // The nodes a selected block or teleport marks as its targets.
    const TargetMarker* marker = map.highlightPath() ? map.highlightPath()->marker() : nullptr;
    for (Vec2 tile : marker && marker->markersShown() > 0 ? graph->neighbours(avatar->tile, 0) : std::vector<Vec2>{}) {
        const Vec2 p = map.screenPointOfTile(tile);
        if (marker->isMarked(tile) && onScreen(p)) targets.marks.push_back(p);
    }
    targets.targeting = level.state() == TurnState::FunctionSelected || level.state() == TurnState::TacticalView;
    targets.paused = level.state() == TurnState::Paused;
    targets.fingerprint = mix(mixPoint(targets.fingerprint, avatar->tile), uint64_t(level.state()));
}

/// The console a finished mission shows before episode `number`, with the profile pointed at that
/// mission as the level's end leaves it.
engine::Scene* consoleBeforeEpisode(int number) {
    const episodes::Episode* episode = episodes::byNumber(number);
    if (!episode) return Desktop::createScene(0);
    episodes::prepareStart(*episode);
    return ConsoleLoadDesktop::createScene(ConsoleLoadDesktop::pack(), ConsoleLoadDesktop::mission(),
                                           ConsoleLoadDesktop::packFinished());
}

}  // namespace

// The second field of statm is the resident size in pages, hence the multiplication. Returns -1
// when it cannot be read.
long residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = -1;
    const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    return read ? resident * ::sysconf(_SC_PAGESIZE) : -1;
}

Monkey::Monkey(unsigned long long seed, long events, bool rich)
    : random_(seed), seed_(seed), total_(events), rich_(rich) {}

Monkey::~Monkey() {
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        stopWatch_ = true;
    }
    watchWake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    TurnStateMachine::setFaultHandler(nullptr);
    trace::setListener(nullptr);
}

void Monkey::install() {
    engine::Application::getInstance()->setInputSource(
        [this](long frame, std::vector<InputEvent>& out) { onFrame(frame, out); });
    TurnStateMachine::setFaultHandler([this](const std::string& fault) { fail("stuck turn: " + fault); });
    trace::setListener([this](const std::string& text) { onTrace(text); });
    installCrashReports();
    watchdog_ = std::thread([this] { watch(); });
}

// ---- the frame ----------------------------------------------------------------------------------

void Monkey::onFrame(long frame, std::vector<InputEvent>& out) {
    lastFrame_ = frame;
    frameSeen_.store(frame);
    g_frame.store(frame);
    if (memoryStart_ < 0) memoryStart_ = residentBytes();
    if (failed_) {
        engine::Application::getInstance()->quit();
        return;
    }
    noteScreen(frame);
    // Stable, because events of one gesture can fall due together: a tap queued during frame 100
    // with a hold of 1 has Down at 100 and Up at 101, and both go out in the call for 101, where
    // Down has to come first.
    auto due = std::stable_partition(pending_.begin(), pending_.end(), [frame](const Pending& p) { return p.frame <= frame; });
    for (auto it = pending_.begin(); it != due; ++it) out.push_back(it->event);
    pending_.erase(pending_.begin(), due);
    // No new gesture starts while one is unfinished, so drags and taps do not interleave.
    if (!pending_.empty() || frame < nextEventFrame_) return;
    if (fed_ >= total_) {
        // After the last event the game runs on for a while, so that late effects of it can still
        // show up as failures.
        if (frame >= nextEventFrame_ + monkey::kFramesAfterLastEvent) engine::Application::getInstance()->quit();
        return;
    }
    feedEvent(frame);
    nextEventFrame_ = frame + std::uniform_int_distribution<long>(monkey::kMinGapFrames, monkey::kMaxGapFrames)(random_);
}

/// Follows scene switches: the screens visited, and when the running one last changed.
void Monkey::noteScreen(long frame) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // A new scene may take the address of the one it replaced; the screen it holds tells them apart.
    const engine::Node* screen = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    const std::type_info* kind = screen ? &typeid(*screen) : nullptr;
    if (scene == scene_ && kind == screenKind_) return;
    scene_ = scene;
    screenKind_ = kind;
    sceneSince_ = unchangedSince_ = frame;
    stuckStep_ = 0;
    if (dynamic_cast<engine::TransitionFade*>(scene)) return;  // the fade between two screens
    const std::string previous = screen_;
    screen_ = scene_flow::screenName(scene);
    if (screen_ == monkey::kLevelScreen && previous != monkey::kLevelScreen) levelSince_ = frame;
    std::snprintf(g_screen, sizeof g_screen, "%s", screen_.c_str());
    if (screens_.insert(screen_).second) memoryAllScreens_ = residentBytes();
}

void Monkey::feedEvent(long frame) {
    ++fed_;
    eventSeen_.store(fed_);
    g_event.store(fed_);
    engine::Scene* scene = scene_;
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
    const Targets targets = scene ? findTargets(scene) : Targets{};
    if (targets.fingerprint != fingerprint_) {
        fingerprint_ = targets.fingerprint;
        unchangedSince_ = frame;
        stuckStep_ = 0;
    }
    if (stuck(frame)) {
        unstick(frame, targets);
        return;
    }
    if (rich_ && targets.hacking) {
        playHacking(frame, *targets.hacking);
        return;
    }
    if (rich_ && (jumpToEpisode(frame) || answerChat(frame, targets) || aimInLevel(frame, targets))) return;
    if (rich_ && !targets.devices.empty() && percent() < monkey::kDevicePercent) {
        // A device is chosen by tapping it twice: the first tap selects it, the second starts its level.
        const Vec2 device = pick(targets.devices);
        queueTap(frame, device);
        queueTap(frame + kMaxTapHoldFrames + 2, device);
        return;
    }
    const int roll = percent();
    if (roll < monkey::kKeyPercent) {
        const size_t keys = std::size(monkey::kKeys);
        queueKey(frame, monkey::kKeys[std::uniform_int_distribution<size_t>(0, keys - 1)(random_)]);
        return;
    }
    std::vector<Vec2> aims = targets.buttons;
    if (rich_ && (screen_ == monkey::kNetworkScreen || targets.chat)) {
        // A rich run stays on the network map until it has chosen a device, and in a chat until it has
        // ended (a stuck map or chat still gets its back button).
        aims.erase(std::remove_if(aims.begin(), aims.end(),
                                  [&](Vec2 p) {
                                      return std::find(targets.backs.begin(), targets.backs.end(), p) != targets.backs.end();
                                  }),
                   aims.end());
    }
    aims.insert(aims.end(), targets.nodes.begin(), targets.nodes.end());
    if (!targets.near.empty() && percent() < 50) aims = targets.near;  // walking is what a level is about
    if (roll < monkey::kKeyPercent + monkey::kDragPercent) {
        const bool swipe = targets.level && percent() < 50;
        queueDrag(frame, swipe ? targets.avatar : aims.empty() ? anywhere() : pick(aims));
        return;
    }
    const bool aimed = roll < monkey::kKeyPercent + monkey::kDragPercent + monkey::kTargetTapPercent;
    queueTap(frame, aimed && !aims.empty() ? pick(aims) : anywhere());
}

/// A rich run's taps in a level: on what a selected function offers, on the function buttons, on the
/// bots and servers. False when the event is left to the common shares.
bool Monkey::aimInLevel(long frame, const Targets& targets) {
    if (!targets.level) return false;
    if (leaveLongLevel(frame, targets)) return true;
    const int roll = percent();
    if (targets.paused && !targets.resume.empty() && roll < monkey::kResumePercent) {
        queueTap(frame, pick(targets.resume));
        return true;
    }
    if (targets.targeting) {
        if (roll >= monkey::kTargetingPercent) return false;
        std::vector<Vec2> aims = !targets.marks.empty() && percent() < 50 ? targets.marks : targets.actors;
        if (aims.empty() || percent() < 25) aims.insert(aims.end(), targets.nodes.begin(), targets.nodes.end());
        if (aims.empty()) return false;
        queueTap(frame, pick(aims));
        return true;
    }
    if (!targets.interact.empty() && roll < monkey::kInteractPercent) {
        queueTap(frame, pick(targets.interact));
        return true;
    }
    if (roll >= 100 - monkey::kSeekServerPercent && stepTowardGoal(frame, targets, roll)) return true;
    if (roll < monkey::kFunctionButtonPercent && !targets.functions.empty()) {
        queueTap(frame, pick(targets.functions));
        return true;
    }
    if (roll >= monkey::kFunctionButtonPercent && roll < monkey::kFunctionButtonPercent + monkey::kActorPercent &&
        !targets.actors.empty()) {
        queueTap(frame, pick(targets.actors));
        return true;
    }
    return false;
}

/// A level played too long is left: Escape pauses it, then the pause window's stop.
bool Monkey::leaveLongLevel(long frame, const Targets& targets) {
    if (frame - levelSince_ < monkey::kLevelStayFrames) return false;
    if (targets.paused && !targets.stop.empty())
        queueTap(frame, pick(targets.stop));
    else
        queueKey(frame, "Escape");
    return true;
}

/// A tap on the avatar's neighbour that leads towards the nearest server not yet hacked on its floor,
/// or, on a floor without one and for the smaller share of `roll`, towards the nearest bot.
bool Monkey::stepTowardGoal(long frame, const Targets& targets, int roll) {
    if (!targets.gameplay || targets.paused) return false;
    const GameMap& map = *targets.gameplay->gameMap();
    const ActorRecord* avatar = map.model().avatar();
    const NodeGraph* graph = avatar ? map.model().graph(avatar->floor) : nullptr;
    if (!graph) return false;
    std::vector<Vec2> goals = unhackedServers(map.model(), avatar->floor);
    if (goals.empty() && roll >= 100 - monkey::kSeekBotPercent) goals = liveBots(map.model(), avatar->floor);
    Vec2 step;
    if (!firstStepTowards(*graph, avatar->tile, goals, step)) return false;
    const Vec2 p = map.screenPointOfTile(step);
    if (!onScreen(p)) return false;
    queueTap(frame, p);
    return true;
}

/// An event on the open hacking screen, to the game's plan. No keys: the clock runs on.
void Monkey::playHacking(long frame, const ServerInterface& screen) {
    if (hackPlan_ == HackPlan::Bypass && percent() < monkey::kBypassTapPercent) {
        if (const engine::Node* button = screen.child(server_interface::kButtonBypass)) {
            queueTap(frame, centreOf(*button));
            return;
        }
    }
    if (hackPlan_ == HackPlan::Win && percent() < monkey::kAnswerPercent && dragAnswer(frame, screen)) return;
    const Vec2 tile = script_targets::gridTilePoint(screen, std::uniform_int_distribution<int>(0, minigame_rules::kGridTiles - 1)(random_));
    if (percent() < 50)
        queueTap(frame, tile);
    else
        queueDrag(frame, tile);
}

/// Drags a grid tile that shows the code the first open slot wants into that slot; false when no such
/// tile is in reach or the game is not being played.
bool Monkey::dragAnswer(long frame, const ServerInterface& screen) {
    const Minigame& game = screen.game();
    const int slot = openSlot(game);
    if (game.state() != MinigameState::Playing || slot < 0) return false;
    const std::vector<int> tiles = tilesShowing(game, game.targetCode(slot));
    if (tiles.empty()) return false;
    queueDragTo(frame, script_targets::gridTilePoint(screen, pick(tiles)), script_targets::slotDropPoint(screen, slot));
    return true;
}

/// In an episode's chat, a tap on one of its replies.
bool Monkey::answerChat(long frame, const Targets& targets) {
    if (targets.chatReplies.empty() || percent() >= monkey::kChatReplyPercent) return false;
    queueTap(frame, pick(targets.chatReplies));
    return true;
}

/// Now and then, from the desktop or the jobs list, a story episode (the shipped levels end no
/// mission that has one). While some are still to be seen, often, those first, and also from the
/// screens the campaign passes between its levels (the levels hold a run far longer than the desktop).
bool Monkey::jumpToEpisode(long frame) {
    const int unseen = unseenEpisode();
    const bool consoleUnseen = screens_.count(monkey::kEpisodeConsoleScreen) == 0;
    const auto among = [this](const auto& names) {
        return std::find(std::begin(names), std::end(names), screen_) != std::end(names);
    };
    if (!among(monkey::kEpisodeJumpScreens) && !((unseen || consoleUnseen) && among(monkey::kEpisodeJumpScreensWhileUnseen)))
        return false;
    const int every = unseen || consoleUnseen ? monkey::kEpisodeJumpEventsWhileUnseen : monkey::kEpisodeJumpEvents;
    if (std::uniform_int_distribution<int>(1, every)(random_) != 1) return false;
    ++jumps_;
    unchangedSince_ = frame;
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    placeBeforeJump_ = {header.currentPack, header.currentMission, header.currentLevel, header.currentSector};
    jumped_ = true;
    const int number = unseen ? unseen : std::uniform_int_distribution<int>(episodes::kFirstNumber, episodes::kLastNumber)(random_);
    const bool throughConsole = consoleUnseen || percent() < monkey::kConsoleJumpPercent;
    scene_flow::replaceWithFade(throughConsole ? consoleBeforeEpisode(number) : episodes::createStartScene(number),
                                scene_flow::kFadeNone);
    return true;
}

/// An episode whose chat has not been played yet (the lowest), or 0.
int Monkey::unseenEpisode() {
    for (int number = episodes::kFirstNumber; number <= episodes::kLastNumber; ++number)
        if (!chatEpisodes_.count(number)) return number;
    return 0;
}

/// The screen has shown no change for a long while, or the scene has run very long; each way out
/// already tried moves the next one further off.
bool Monkey::stuck(long frame) const {
    // With N for kStuckFrames, the waits for an unchanged screen are N, 2N and 3N at steps 0, 1
    // and 2. The same extra is added to the limit on scene age, which applies even when the screen
    // keeps changing.
    const long further = monkey::kStuckFrames * stuckStep_;
    return frame - unchangedSince_ >= monkey::kStuckFrames + further || frame - sceneSince_ >= monkey::kSceneFrames + further;
}

/// The ways out of a screen that shows no change, one per call, gentlest first.
void Monkey::unstick(long frame, const Targets& targets) {
    switch (stuckStep_++) {
        case 0:
            ++escapes_;
            queueKey(frame, "Escape");
            return;
        case 1:
            if (!targets.backs.empty()) {
                ++backs_;
                queueTap(frame, pick(targets.backs));
                return;
            }
            // Without a back button on the screen, the second step goes straight to the restart.
            [[fallthrough]];
        default:
            ++restarts_;
            // Starts the sequence over, giving the fresh desktop the full wait before Escape is
            // tried again.
            stuckStep_ = 0;
            unchangedSince_ = frame;
            scene_flow::replaceWithFade(Desktop::createScene(0), scene_flow::kFadeNone);
            return;
    }
}

Monkey::Targets Monkey::findTargets(engine::Scene* scene) {
    Targets targets;
    // Seeding with the scene's address makes equal layouts in different scenes differ.
    targets.fingerprint = mix(14695981039346656037ULL, reinterpret_cast<uintptr_t>(scene));
    collectTouchables(*scene, targets);
    if (const Gameplay* level = levelOf(scene)) collectNodes(*level, targets);
    return targets;
}

// ---- events -------------------------------------------------------------------------------------

void Monkey::queueTouch(long frame, InputEvent::Kind kind, Vec2 point) {
    InputEvent e;
    e.kind = kind;
    e.point = point;
    pending_.push_back({frame, e});
}

void Monkey::queueTap(long frame, Vec2 point) {
    queueTouch(frame, InputEvent::Kind::Down, point);
    queueTouch(frame + std::uniform_int_distribution<long>(1, kMaxTapHoldFrames)(random_), InputEvent::Kind::Up, point);
}

void Monkey::queueDrag(long frame, Vec2 from) {
    const float angle = std::uniform_real_distribution<float>(0.f, 6.2831853f)(random_);
    const float length = std::uniform_real_distribution<float>(kMinDrag, kMaxDrag)(random_);
    queueDragTo(frame, from, Vec2(from.x + length * std::cos(angle), from.y + length * std::sin(angle)));
}

void Monkey::queueDragTo(long frame, Vec2 from, Vec2 to) {
    const int moves = std::uniform_int_distribution<int>(1, kMaxDragMoves)(random_);
    queueTouch(frame, InputEvent::Kind::Down, from);
    for (int i = 1; i <= moves; ++i) {
        const float t = float(i) / float(moves);
        queueTouch(frame + i, InputEvent::Kind::Move, Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    queueTouch(frame + moves + 1, InputEvent::Kind::Up, to);
}

void Monkey::queueKey(long frame, const std::string& key) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    pending_.push_back({frame, e});
}

Vec2 Monkey::anywhere() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return Vec2(std::uniform_real_distribution<float>(0.f, visible.width)(random_),
                std::uniform_real_distribution<float>(0.f, visible.height)(random_));
}

// `from` must not be empty: size() - 1 would wrap to a huge index. The result refers into the
// vector, so copy it if the vector goes away.
template <class T>
const T& Monkey::pick(const std::vector<T>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random_)];
}

// Both ends are included, so `percent() < n` holds in n of 100 cases.
int Monkey::percent() { return std::uniform_int_distribution<int>(0, 99)(random_); }

// ---- what the game reports ------------------------------------------------------------------------

void Monkey::onTrace(const std::string& text) {
    std::istringstream in(text);
    std::string event, first, second;
    in >> event >> first >> second;
    if (event == "scene") {
        avatarGone_ = false;  // a new screen: no level, or a new one
        if (first == monkey::kUpgradeScreen) ++upgradeVisits_;
    } else if (event == "avatar-tile") {
        ++avatarMoves_;
    } else if (event == "avatar-vanish") {
        avatarGone_ = true;
    } else if (event == "function-use") {
        const int id = std::atoi(first.c_str());
        if (id >= 0 && id < int(std::size(functionUses_))) ++functionUses_[id];
        if (avatarGone_) fail("function used after the avatar vanished through the exit (" + text + ")");
    } else if (event == "defeat" || (event == "window" && first == "defeat" && second == "open")) {
        if (avatarGone_) fail("defeat after the avatar vanished through the exit, under the debrief (" + text + ")");
    } else if (event == "server-open") {
        ++minigamesOpened_;
        const int plan = percent();
        hackPlan_ = plan < monkey::kHackToWinPercent                                 ? HackPlan::Win
                    : plan < monkey::kHackToWinPercent + monkey::kHackToLosePercent ? HackPlan::Lose
                                                                                     : HackPlan::Bypass;
    } else if (event == "minigame-end") {
        if (second == "won") ++minigamesWon_;
        if (second == "lost") ++minigamesLost_;
        if (second == "bypass") ++minigamesBypassed_;
    } else if (event == "chat-line" && first == "0") {
        ++chats_;
        if (episode_) chatEpisodes_.insert(episode_);
    } else if (event == "episode" && second == "start") {
        ++episodes_;
        episode_ = std::atoi(first.c_str());
        episodeNumbers_.insert(episode_);
    } else if (event == "episode" && second == "end") {
        episode_ = 0;
        if (jumped_) returnFromJump();
    }
}

/// The episode was opened as after its mission; the campaign goes on where it was.
void Monkey::returnFromJump() {
    jumped_ = false;
    UserProfile* profile = UserProfile::getInstance();
    PROFILE_HEADER& header = profile->header();
    header.currentPack = placeBeforeJump_[0];
    header.currentMission = placeBeforeJump_[1];
    header.currentLevel = placeBeforeJump_[2];
    header.currentSector = placeBeforeJump_[3];
    profile->save();
}

// ---- failures and the end -----------------------------------------------------------------------

std::string Monkey::where() const {
    return " at event " + std::to_string(fed_) + " (frame " + std::to_string(lastFrame_) + ", screen " +
           (screen_.empty() ? "none" : screen_) + ")";
}

// Only the first failure is reported; later ones are dropped, as they may just follow from it.
void Monkey::fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::fprintf(stderr, "zembrak: monkey: failure: %s%s\n", what.c_str(), where().c_str());
    engine::Application::getInstance()->quit();
}

// Runs on its own thread and reads the atomic copies of the counters, not the members the game
// thread changes. The mutex is held except while waiting, so a stop request cannot slip in between
// the test and the wait.
void Monkey::watch() {
    std::unique_lock<std::mutex> lock(watchMutex_);
    long frame = frameSeen_.load();
    auto since = std::chrono::steady_clock::now();
    while (!stopWatch_) {
        // Wakes every second, or at once when notified. A spurious wake-up does no harm, as
        // everything is checked again.
        watchWake_.wait_for(lock, std::chrono::seconds(1));
        if (stopWatch_) return;
        const long now = frameSeen_.load();
        if (now != frame) {
            frame = now;
            since = std::chrono::steady_clock::now();
            continue;
        }
        if (std::chrono::steady_clock::now() - since < std::chrono::seconds(monkey::kHangSeconds)) continue;
        std::fprintf(stderr, "zembrak: monkey: failure: hang: frame %ld has run for more than %d s at event %ld\n",
                     frame + 1, monkey::kHangSeconds, eventSeen_.load());
        std::signal(SIGABRT, SIG_DFL);  // the line above says it all; no crash report after it
        std::abort();
    }
}

int Monkey::finish(int runCode) {
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        stopWatch_ = true;
    }
    watchWake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    std::string names;
    for (const std::string& name : screens_) names += (names.empty() ? "" : " ") + name;
    trace::setListener(nullptr);
    std::string uses;
    for (size_t id = 0; id < std::size(functionUses_); ++id)
        uses += (id ? ", " : "") + std::string(monkey::kFunctionNames[id]) + " " + std::to_string(functionUses_[id]);
    std::printf("monkey: seed %llu, %ld events, %ld frames, %zu screens (%s), %ld escapes, %ld backs, %ld restarts, "
                "%ld jumps, %ld avatar moves, functions used (%s), %ld minigames opened, %ld won, %ld lost, "
                "%ld bypassed, %ld chats played (episodes %s), %ld episodes (%s), %ld upgrade screen visits, "
                "memory %.1f MiB at start, %.1f MiB when the last new screen was seen, %.1f MiB at end\n",
                seed_, fed_, lastFrame_ + 1, screens_.size(), names.c_str(), escapes_, backs_, restarts_, jumps_,
                avatarMoves_, uses.c_str(), minigamesOpened_, minigamesWon_, minigamesLost_, minigamesBypassed_, chats_,
                numbersOf(chatEpisodes_).c_str(), episodes_, numbersOf(episodeNumbers_).c_str(), upgradeVisits_, double(memoryStart_) / kBytesPerMiB,
                double(memoryAllScreens_) / kBytesPerMiB, double(residentBytes()) / kBytesPerMiB);
    std::fflush(stdout);
    if (failed_) return monkey::kExitFailure;
    return runCode;
}

void Monkey::writeRichProfile() {
    UserProfile* profile = UserProfile::getInstance();
    profile->initData();
    PROFILE_HEADER& header = profile->header();
    constexpr int kRichBitcoins = 1000000, kRichCharges = 999, kRichTiers = 2;
    constexpr int kPacks = 5, kMissions = 6, kLevels = 3;
    constexpr const char* kNetworkFormat = "networks/pack%d/mission1/network.tmx";
    profile->addBitcoins(kRichBitcoins);
    for (int id = 0; id < profile_limits::kFunctions; ++id) {
        header.functionUnlocked[id] = 1;
        profile->addFunctionUses(kRichCharges, id);
        for (int axis = 0; axis < profile_limits::kUpgradeAxes; ++axis)
            for (int tier = 0; tier < kRichTiers; ++tier) profile->increaseFunctionTierUpgrade(id, axis);
    }
    for (int slot = 0; slot < profile_limits::kEquippedSlots; ++slot) header.equippedFunctions[slot] = slot;
    for (int pack = 0; pack < kPacks; ++pack) {
        // Only the packs whose missions have network maps: the others hold no level to play (their
        // episodes are reached by the run's jumps).
        char network[64];
        std::snprintf(network, sizeof network, kNetworkFormat, pack + 1);
        if (!engine::FileUtils::getInstance()->isFileExist(network)) continue;
        if (!profile->packUnlocked(pack)) profile->unlockPack(pack);
        profile->unlockMission(pack, kMissions - 1);
        for (int mission = 0; mission < kMissions; ++mission)
            for (int level = 0; level < kLevels; ++level) profile->addLevelData(pack, mission, level);
    }
    profile->save();
}
