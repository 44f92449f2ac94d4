/*
 * Reads one campaign level's files into a LevelModel and collects, as lines of text, everything in
 * them that does not fit together. checkLevel() drives it: the map is built first, then bots,
 * loot, scripts and hub keys are checked against that model, and the mission's network file last.
 * The checks share a Check, which resolves file names and appends to a single findings list, so a
 * problem is recorded and the remaining checks go on. The later checks depend on what the earlier
 * ones loaded into the model. The other functions list the campaign's levels and word the report
 * lines.
 */
#include "game/model/LevelCheck.h"

#include <algorithm>
#include <memory>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/BotsFile.h"
#include "game/model/LevelFiles.h"

using engine::Vec2;

namespace level_check {

namespace {

using Findings = std::vector<std::string>;

// The coordinates are converted to int, so any fraction is dropped from the text.
std::string tileText(Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); }

/// What the checks of one level share: where its files are and the findings so far.
struct Check {
    // Both members are references, so a Check must not outlive the source and the list it was made
    // from. They also let the const add() append to the caller's findings.
    const LevelSource& source;
    Findings& findings;

    // Without a locate function the shipped name is used unchanged. Every file name the checks
    // read passes through here, so a caller can redirect them all in one place.
    std::string name(const std::string& shipped) const { return source.locate ? source.locate(shipped) : shipped; }
    std::string levelFile(const char* format) const { return name(level_files::fileName(format, source.setup)); }
    std::string scriptFile(const char* format, int id) const {
        return name(level_files::scriptFileName(format, source.setup, id));
    }
    void add(const std::string& file, const std::string& what) const { findings.push_back(file + ": " + what); }
};

// The callers take an empty text for a missing file, so a file that exists but holds nothing is
// reported in the same way.
std::string readText(const std::string& name) { return engine::FileUtils::getInstance()->getStringFromFile(name); }

// ---- the map ------------------------------------------------------------------------------------

/// Builds the level from its map; false (with a finding) when the map cannot be read or built.
bool buildLevel(const Check& check, LevelModel& model) {
    const std::string name = check.levelFile(level_files::kTileMapFormat);
    engine::TmxMap map;
    const engine::TmxLoadResult loaded = map.loadFromFile(name);
    if (!loaded) {
        check.add(name, "the map cannot be read: " + loaded.error);
        return false;
    }
    // The model supplies the wording of a failed build, and the finding is filed under the map's
    // name.
    std::string error;
    if (!model.build(map, check.source.setup, &error)) {
        check.add(name, error);
        return false;
    }
    return true;
}

// Looks only at the actor's own floor, and a floor without a graph counts as not on a node.
bool onNode(const LevelModel& model, const ActorRecord& actor) {
    const NodeGraph* graph = model.graph(actor.floor);
    return graph && graph->tileNode(actor.tile);
}

// The order is that of the model's actor list; with several actors of a tag, the later ones are
// not looked at.
const ActorRecord* firstActor(const LevelModel& model, int tag) {
    for (const ActorRecord& actor : model.actors())
        if (actor.tag == tag) return &actor;
    return nullptr;
}

// Expects a model that was built: floor 0's graph is used directly, while floor 1's may be null.
// The exit passes on a node of either floor, whatever floor its record names, but the avatar has
// to stand on a node of its own floor.
void checkAvatarAndExit(const Check& check, const LevelModel& model) {
    const std::string map = check.levelFile(level_files::kTileMapFormat);
    const ActorRecord* exit = firstActor(model, ActorTag::kExit);
    if (!exit) {
        check.add(map, "no exit (an object of gid 53, 56, 73 or 74)");
    } else if (!model.graph(0)->tileNode(exit->tile) && !(model.graph(1) && model.graph(1)->tileNode(exit->tile))) {
        check.add(map, "the exit at " + tileText(exit->tile) + " is not on a node");
    }
    const ActorRecord* avatar = model.avatar();
    if (!avatar)
        check.add(map, "no avatar (an object of gid 51)");
    else if (!onNode(model, *avatar))
        check.add(map, "the avatar at " + tileText(avatar->tile) + " is not on a node");
}

// ---- bots ---------------------------------------------------------------------------------------

/// A floor's graph with every broken path repaired: a bot's route may cross a path that a server
/// repairs (the bot waits there until then).
class RepairedFloor {
public:
    // The repairs are made on a copy of the layer, so the model's own floor keeps its broken paths
    // for the checks that follow.
    explicit RepairedFloor(const NodeLayer& layer) : layer_(copyOf(layer)) {
        graph_ = std::make_unique<NodeGraph>(*layer_, NodeGids::kFirstNode, NodeGids::kLastNode, NodeGids::kLastWalkable);
        // These are the same two path groups that checkSteps() accepts in a LoadPath step. Each
        // group is reconnected and recalculated before the next.
        for (int group : {1, 2}) {
            graph_->reconnect(group);
            graph_->calculateReconnection();
        }
    }
    bool joined(Vec2 from, Vec2 to) const { return joinedOn(*graph_, from, to); }
    // Joined means one step apart: the target has to be among the neighbours of the start, not
    // merely reachable through other nodes. It is static so that the same test also runs on the
    // model's unrepaired graph.
    static bool joinedOn(const NodeGraph& graph, Vec2 from, Vec2 to) {
        const std::vector<Vec2> next = graph.neighbours(from);
        return std::find(next.begin(), next.end(), to) != next.end();
    }

private:
    static std::unique_ptr<GridNodeLayer> copyOf(const NodeLayer& layer) {
        auto copy = std::make_unique<GridNodeLayer>(layer.width(), layer.height());
        for (int y = 0; y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x) copy->setGid(x, y, layer.gid(x, y));
        return copy;
    }
    // Declared before graph_, which is built on this layer: members are destroyed in reverse
    // order, so the graph goes first and never outlives its layer.
    std::unique_ptr<GridNodeLayer> layer_;
    std::unique_ptr<NodeGraph> graph_;
};

std::string botName(const BOT_INFO& bot) {
    return botTypePrefix(static_cast<BotType>(bot.type)) + std::to_string(bot.number);
}

bool staticKind(const BOT_INFO& bot) {
    return bot.type == int(BotType::Idle) || bot.type == int(BotType::VisionIdle);
}

/// Route points the bot walks between: each to the next and the last back to the first; a static
/// guard only ever steps from its post (point 1) to its guarded node (point 2).
void checkRouteSteps(const Check& check, const std::string& file, const LevelModel& model, const BOT_INFO& bot) {
    const std::vector<Vec2>& tiles = bot.route.tiles;
    // A route of three points is checked as 1-2, 2-3 and 3-1, a static guard's only as 1-2. The
    // loop below also requires two points, so a shorter route gives no finding here.
    const size_t steps = staticKind(bot) ? 1 : tiles.size();
    const RepairedFloor repaired(*model.nodeLayer(bot.floor));
    for (size_t i = 0; i < steps && tiles.size() >= 2; ++i) {
        // The remainder closes the loop: with three points, i = 2 gives next = 0.
        const size_t next = (i + 1) % tiles.size();
        // The floor as it stands is tried first and the repaired one second, so a finding means
        // that the step is missing on both.
        if (RepairedFloor::joinedOn(*model.graph(bot.floor), tiles[i], tiles[next]) ||
            repaired.joined(tiles[i], tiles[next]))
            continue;
        // The text stops just before the second tile, which the finding adds for both wordings, as
        // in "route points 3 4,7 and 1 10,7 are not joined by a path on floor 0".
        const std::string what = staticKind(bot) ? "the post " + tileText(tiles[i]) + " and the guarded node "
                                                 : "route points " + std::to_string(i + 1) + " " + tileText(tiles[i]) +
                                                       " and " + std::to_string(next + 1) + " ";
        check.add(file, botName(bot) + ": " + what + tileText(tiles[next]) + " are not joined by a path on floor " +
                            std::to_string(bot.floor));
    }
}

void checkBots(const Check& check, const LevelModel& model) {
    const std::string file = check.levelFile(level_files::kBotsFileFormat);
    const std::string text = readText(file);
    if (text.empty()) return;  // a level without bots
    std::vector<std::string> problems;
    // The reader's problems do not end the check: the bots it did return still have their routes
    // tested, and those findings follow the reader's.
    const std::vector<BOT_INFO> bots =
        readBotsFile(text, model.geometry(), {model.graph(0), model.graph(1)}, &problems);
    for (const std::string& problem : problems) check.add(file, problem);
    for (const BOT_INFO& bot : bots) checkRouteSteps(check, file, model, bot);
}

// ---- servers, hubs and keys -----------------------------------------------------------------------

/// Every step of a script plays on this level; `stage` is 0 for a server's script.
void checkSteps(const Check& check, const std::string& file, const LevelModel& model, const ServerScript& script,
                int stage) {
    // Steps and stages are numbered from 1 in the text: the third step of a hub's second stage
    // reads "stage 2 step 3", and a server's reads "step 3".
    const std::string where = stage > 0 ? "stage " + std::to_string(stage) + " step " : "step ";
    for (size_t i = 0; i < script.size(); ++i) {
        const SERVER_ACTION_INFO& step = script[i];
        std::string why;
        // The group is tested first, so a wrong group gets this wording and playableStep() is not
        // asked. Otherwise playableStep() decides, and its reason in `why` becomes the finding.
        if (step.kind == int(ServerActionKind::LoadPath) && step.value != 1 && step.value != 2)
            why = "path group " + std::to_string(step.value) + " is not 1 or 2";
        else if (model.playableStep(step, why))
            continue;
        check.add(file, where + std::to_string(i + 1) + ": " + why);
    }
}

/// Reads the script file of server or hub `index` into the model; its name, or "" when it is missing.
std::string readScript(const Check& check, LevelModel& model, int index) {
    // The actor's index addresses its script in the model, while its id is what names the script
    // file.
    const ActorRecord& actor = model.actors()[size_t(index)];
    const bool hub = actor.tag == ActorTag::kServerHub;
    const std::string file = check.scriptFile(hub ? level_files::kHubFileFormat : level_files::kServerFileFormat, actor.id);
    const std::string text = readText(file);
    if (text.empty()) {
        check.add(file, std::string("missing: the ") + (hub ? "hub" : "server") + " at " + tileText(actor.tile) +
                            " has no script");
        return std::string();
    }
    std::string error;
    if (hub)
        model.readHubFile(index, text, &error);
    else
        model.readServerFile(index, text, &error);
    // A read error is recorded but the name is still returned, so checkScripts() goes on to test
    // the steps the model holds. Only a missing or empty file makes it skip them.
    if (!error.empty()) check.add(file, error);
    return file;
}

// The scripts have to be read before their steps can be asked for, so each actor is read and
// checked in turn. This pass also fills the model with the steps that checkHubKeys() and
// checkLootShown() look at later.
void checkScripts(const Check& check, LevelModel& model) {
    for (size_t i = 0; i < model.actors().size(); ++i) {
        const int tag = model.actors()[i].tag;
        if (tag != ActorTag::kServer && tag != ActorTag::kServerHub) continue;
        const std::string file = readScript(check, model, int(i));
        if (file.empty()) continue;
        if (tag == ActorTag::kServer) {
            checkSteps(check, file, model, model.actions(int(i)), 0);
            continue;
        }
        for (int stage = 1; stage <= server_script::kHubStages; ++stage)
            checkSteps(check, file, model, model.hubStageActions(int(i), stage), stage);
    }
}

/// Key k opens stage k of the level's first hub: a key for every stage with steps, a stage with
/// steps for every key, and a hub when there are keys.
void checkHubKeys(const Check& check, const LevelModel& model) {
    // Keys carry no stage number: a key's number is its place among the keys in the model's actor
    // list, so reordering the map's objects can change which stage it is matched with.
    const std::string map = check.levelFile(level_files::kTileMapFormat);
    std::vector<const ActorRecord*> keys, hubs;
    for (const ActorRecord& actor : model.actors()) {
        if (ActorTag::isServerHubKey(actor.tag)) keys.push_back(&actor);
        if (actor.tag == ActorTag::kServerHub) hubs.push_back(&actor);
    }
    // Starts at 1 because the hub at 0 is the one in use.
    for (size_t h = 1; h < hubs.size(); ++h)
        check.add(map, "the hub at " + tileText(hubs[h]->tile) + " is never used: keys and scripts go to the first hub");
    if (hubs.empty()) {
        if (!keys.empty()) check.add(map, std::to_string(keys.size()) + " hub key(s) but no server hub");
        return;
    }
    // The index counts from 0, so the first key without a stage is number kHubStages + 1.
    for (size_t k = server_script::kHubStages; k < keys.size(); ++k)
        check.add(map, "key " + std::to_string(k + 1) + " at " + tileText(keys[k]->tile) + " opens no stage (a hub has " +
                           std::to_string(server_script::kHubStages) + ")");
    // The index is needed to ask the model for the stages, and the id of the same hub to name its
    // file in the findings.
    const int hub = model.firstHub();
    const std::string file = check.scriptFile(level_files::kHubFileFormat, hubs.front()->id);
    for (int stage = 1; stage <= server_script::kHubStages; ++stage) {
        // With two keys, an empty stage 2 is a finding, and so is a stage 3 with steps. A stage
        // with neither key nor steps is simply unused and passes. A hub whose script file is
        // missing has no steps, so each of its keys is reported as well.
        const bool hasSteps = !model.hubStageActions(hub, stage).empty();
        const bool hasKey = stage <= int(keys.size());
        if (hasKey && !hasSteps)
            check.add(file, "stage " + std::to_string(stage) + " has no steps, so key " + std::to_string(stage) +
                                " opens nothing");
        else if (!hasKey && hasSteps)
            check.add(file, "stage " + std::to_string(stage) + " has steps but the map has no key " +
                                std::to_string(stage));
    }
}

// ---- loot ---------------------------------------------------------------------------------------

std::vector<const ActorRecord*> lootObjects(const LevelModel& model) {
    // The pointers lead into the model's own actor list, and checkLevel() holds them while the
    // loot file and the scripts are read into the model. Those reads must not add, remove or move
    // actors.
    std::vector<const ActorRecord*> loot;
    for (const ActorRecord& actor : model.actors())
        if (ActorTag::isLoot(actor.tag)) loot.push_back(&actor);
    return loot;
}

/// The values of the element that describes a loot (the first of its id) are ones the game can show.
void checkLootValues(const Check& check, const std::string& file, const LOOT_ELEMENT& element) {
    // The tests are independent, so one element can give several findings. The limits themselves
    // are allowed values, and the amount is tested for bitcoins only.
    const std::string loot = "loot " + std::to_string(element.id);
    if (!element.knownType) check.add(file, loot + ": the type is neither \"bitcoins\" nor \"wallpaper\"");
    if (element.info.turns < 1 || element.info.turns > kLootMaxPips)
        check.add(file, loot + " lies for " + std::to_string(element.info.turns) + " moves, not 1.." +
                            std::to_string(kLootMaxPips));
    if (element.info.lootType == kLootTypeBitcoins &&
        (element.info.total < kMinLootBitcoins || element.info.total > kMaxLootBitcoins))
        check.add(file, loot + " pays " + std::to_string(element.info.total) + " bitcoins, not " +
                            std::to_string(kMinLootBitcoins) + ".." + std::to_string(kMaxLootBitcoins));
}

/// The loot file's elements against the loot of the map; the model takes the values (its scripts'
/// loadLoot steps play only loot the file describes).
void checkLootFile(const Check& check, LevelModel& model, const std::vector<const ActorRecord*>& loot) {
    const std::string file = check.levelFile(level_files::kLootFileFormat);
    const std::string text = readText(file);
    // The model gets the text even if the parse below fails, since the script checks need whatever
    // it can take from it.
    if (!text.empty()) model.readLootFile(text);
    // A level without loot needs no loot file, so an absent one is a finding only when the map has
    // loot.
    if (text.empty()) {
        if (!loot.empty()) check.add(file, "missing: the map has " + std::to_string(loot.size()) + " loot");
        return;
    }
    std::vector<LOOT_ELEMENT> elements;
    std::string error;
    if (!readLootElements(text, elements, &error)) {
        check.add(file, error);
        return;
    }
    // The check runs both ways: here each loot on the map needs an element, and in the loop below
    // each element needs a loot on the map.
    for (const ActorRecord* object : loot)
        if (std::none_of(elements.begin(), elements.end(), [&](const LOOT_ELEMENT& e) { return e.id == object->id; }))
            check.add(file, "no element for loot " + std::to_string(object->id) + " at " + tileText(object->tile));
    for (size_t i = 0; i < elements.size(); ++i) {
        const LOOT_ELEMENT& element = elements[i];
        // The search for the first element of this id tells repeats apart. With ids 7, 9, 7 the
        // third element finds index 0 instead of its own 2 and is reported as "element 3 describes
        // loot 7 again". An id that is not on the map is caught before this, so its repeats are
        // reported as not on the map.
        const auto sameId = [&](const LOOT_ELEMENT& other) { return other.id == element.id; };
        if (std::none_of(loot.begin(), loot.end(), [&](const ActorRecord* object) { return object->id == element.id; }))
            check.add(file, "element " + std::to_string(i + 1) + " describes loot " + std::to_string(element.id) +
                                ", which is not on the map");
        else if (std::find_if(elements.begin(), elements.end(), sameId) != elements.begin() + long(i))
            check.add(file, "element " + std::to_string(i + 1) + " describes loot " + std::to_string(element.id) +
                                " again; only the first counts");
        else
            checkLootValues(check, file, element);
    }
}

/// Loot lies hidden until a script's loadLoot shows it: loot no script shows can never be taken.
void checkLootShown(const Check& check, const LevelModel& model, const std::vector<const ActorRecord*>& loot) {
    // Holds the ids named by LoadLoot steps. Duplicates do no harm, as the list is only searched.
    std::vector<int> shown;
    const auto collect = [&](const ServerScript& script) {
        for (const SERVER_ACTION_INFO& step : script)
            if (step.kind == int(ServerActionKind::LoadLoot)) shown.push_back(step.value);
    };
    // Asks for both kinds of script at every index without looking at the tag. It relies on
    // checkScripts() having read the files; before that, loot would be reported as never shown.
    for (size_t i = 0; i < model.actors().size(); ++i) {
        collect(model.actions(int(i)));
        for (int stage = 1; stage <= server_script::kHubStages; ++stage) collect(model.hubStageActions(int(i), stage));
    }
    const std::string map = check.levelFile(level_files::kTileMapFormat);
    for (const ActorRecord* object : loot)
        if (std::find(shown.begin(), shown.end(), object->id) == shown.end())
            check.add(map, "loot " + std::to_string(object->id) + " at " + tileText(object->tile) +
                               " is never shown by a server or hub script");
}



// ---- the network file -----------------------------------------------------------------------------

void checkChallengeSlots(const Check& check, const std::string& file, const LEVEL_CHALLENGES& slots) {
    // An empty list gives one finding and stops, because otherwise every filled slot would be
    // reported as out of range.
    const int count = int(check.source.challenges.size());
    if (count == 0) {
        check.add(file, "no challenge list to check the challenge slots against");
        return;
    }
    const int ids[3] = {slots.id1, slots.id2, slots.id3};
    for (int s = 0; s < 3; ++s) {
        const int id = ids[s];
        // Ids count from 0: with 12 challenges, 0 to 11 pass and 12 is reported. An empty slot is
        // valid.
        if (id == challenge_rules::kEmptySlot || (id >= 0 && id < count)) continue;
        check.add(file, "level " + std::to_string(check.source.setup.level + 1) + ": challenge slot " +
                            std::to_string(s + 1) + " names challenge " + std::to_string(id) + ", not -1 or 0.." +
                            std::to_string(count - 1));
    }
}

void checkNetwork(const Check& check) {
    // The name is built from pack and mission, with zeros for the remaining numbers, because one
    // file serves all levels of a mission. A fault in it therefore turns up again for each level
    // checked.
    const std::string file = check.name(level_map::levelFileName(level_files::kNetworkFileFormat, check.source.setup.pack,
                                                                 check.source.setup.mission, 0, 0));
    const std::string text = readText(file);
    if (text.empty()) {
        check.add(file, "missing: the mission has no network file");
        return;
    }
    std::string error;
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(text, &error);
    // After a read error the list is not used, so a damaged file gives its own error and not a
    // misleading missing level.
    if (!error.empty()) {
        check.add(file, error);
        return;
    }
    const int level = check.source.setup.level;
    // The level counts from 0 and the text from 1: index 4 in a file of four levels gives "no
    // Device for level 5 (the file lists 4)".
    if (level >= int(levels.size())) {
        check.add(file, "no Device for level " + std::to_string(level + 1) + " (the file lists " +
                            std::to_string(levels.size()) + ")");
        return;
    }
    const LEVEL_CHALLENGES& slots = levels[size_t(level)];
    checkChallengeSlots(check, file, slots);
    if (slots.turns <= 0)
        check.add(file, "level " + std::to_string(level + 1) + ": the turn limit is " + std::to_string(slots.turns) +
                            "; it must be above 0");
}

}  // namespace

std::vector<std::string> checkLevel(const LevelSource& source) {
    Findings findings;
    const Check check{source, findings};
    LevelModel model;
    // Without a built model there is nothing to compare the other files with, so these checks are
    // skipped. The network file needs only the setup and is checked in either case.
    if (buildLevel(check, model)) {
        checkAvatarAndExit(check, model);
        checkBots(check, model);
        const std::vector<const ActorRecord*> loot = lootObjects(model);
        // The loot file comes before the scripts because a loadLoot step is playable only for loot
        // the model has values for. The key and shown-loot checks come after the scripts because
        // they read the steps loaded there.
        checkLootFile(check, model, loot);
        checkScripts(check, model);
        checkHubKeys(check, model);
        checkLootShown(check, model, loot);
    }
    checkNetwork(check);
    return findings;
}

// Pack, mission and level count from 0 in the setup and from 1 in the text: 0, 3, 1 becomes "level
// 1,4,2".
std::string levelName(const LevelSetup& setup) {
    return "level " + std::to_string(setup.pack + 1) + "," + std::to_string(setup.mission + 1) + "," +
           std::to_string(setup.level + 1);
}

// Only a count of exactly one takes the singular, so an empty list reads "0 findings".
std::string summaryLine(const std::string& name, const std::vector<std::string>& findings) {
    return name + ": " + std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings");
}

std::string campaignLine(int levels, int findings) {
    return "campaign: " + std::to_string(levels) + (levels == 1 ? " level, " : " levels, ") + std::to_string(findings) +
           (findings == 1 ? " finding" : " findings");
}

std::string missionShapeFinding(int pack, int mission, const MissionShape& shape) {
    const bool teachesMoving = pack == 0 && mission == 0;
    // Multiplying both sides avoids the rounding of an integer division. If two in three were
    // required, a mission of 5 levels would need 4, since 4 * 3 = 12 reaches 10 and 3 * 3 = 9 does
    // not. A mission with no levels passes, and an empty string means there is no finding.
    if (teachesMoving || shape.shaped * 3 >= shape.levels * kShapedLevelsPerThree) return {};
    return "mission " + std::to_string(pack + 1) + "," + std::to_string(mission + 1) + ": only " +
           std::to_string(shape.shaped) + " of " + std::to_string(shape.levels) +
           " levels ask more than their plain route (" + std::to_string(kShapedLevelsPerThree) + " in 3 at least)";
}

// Tries every combination up to the limits and does not stop at a gap, so a missing level does not
// hide those after it. The list comes out ordered by pack, mission and level.
std::vector<LevelSetup> campaignLevels() {
    std::vector<LevelSetup> levels;
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int pack = 0; pack < kCampaignPacks; ++pack)
        for (int mission = 0; mission < kMaxCampaignMissions; ++mission)
            for (int level = 0; level < kMaxCampaignLevels; ++level) {
                LevelSetup setup;
                setup.pack = pack;
                setup.mission = mission;
                setup.level = level;
                // The map file alone decides that a level exists; its other files are left for
                // checkLevel() to miss. The name is the shipped one, without a locate function.
                if (files->isFileExist(level_files::fileName(level_files::kTileMapFormat, setup))) levels.push_back(setup);
            }
    return levels;
}

}  // namespace level_check
