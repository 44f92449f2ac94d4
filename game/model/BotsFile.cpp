/*
 * Turns the bots JSON text into BOT_INFO records, keeping the bots that pass its checks and
 * describing the others in `problems`. readBotsFile parses the text, requires an object at the
 * root and runs one BotsFileReader over the kinds in kBotTypes order, all appending to the same
 * vector. For each kind the reader settles how many bot numbers to try, then readBot looks up
 * three keys per number and checks them. Faults travel as strings: an empty string means success,
 * and other text becomes part of the reported line. A fault in one bot does not stop the bots
 * after it.
 */
#include "game/model/BotsFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstring>

#include "game/model/NodeGraph.h"

namespace {

// Iterative parsing: a file of deeply nested brackets cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// Both tables are indexed by the integer value of BotType, so their entries must stay in the
// enum's order.
constexpr const char* kPrefixes[kBotTypeCount] = {"botPatrol", "botVision", "botIdle", "botVisionIdle"};
constexpr const char* kTotalKeys[kBotTypeCount] = {"totalBotsPatrol", "totalBotsVision", "totalBotsIdle",
                                                   "totalBotsVisionIdle"};
constexpr const char* kFloorPart = "Floor";
constexpr const char* kClockwisePart = "Clockwise";
constexpr const char* kGroundFloor = "ground";
constexpr const char* kClockwiseYes = "yes";
// These values are stored in BOT_INFO::floor and also index the `floors` array, so they must match
// the order in which the caller fills it.
constexpr int32_t kGroundFloorIndex = 0;
constexpr int32_t kUpperFloorIndex = 1;
constexpr std::size_t kMinRouteTiles = 2;
constexpr std::size_t kPointCoordinates = 2;

using rapidjson::Value;

// The coordinates were read as JSON integers, so the cast loses no fraction and keeps
// std::to_string from printing decimals.
std::string tileText(engine::Vec2 tile) {
    return "(" + std::to_string(static_cast<long long>(tile.x)) + "," +
           std::to_string(static_cast<long long>(tile.y)) + ")";
}

// The value must already be known to be a string. Comparing lengths first matters because a JSON
// string may contain a NUL, where strcmp would stop and accept "ground" followed by more
// characters.
bool stringEquals(const Value& value, const char* text) {
    return value.GetStringLength() == std::strlen(text) && std::strcmp(value.GetString(), text) == 0;
}

/// The bot number a key of the kind ends with ("botPatrol12", "botPatrolFloor12" → 12), written as
/// the file's writer writes it (no sign, no leading zero); 0 for other keys and numbers above `limit`.
std::size_t botIndexOfKey(const Value& name, const std::string& prefix, std::size_t limit) {
    const std::string key(name.GetString(), name.GetStringLength());
    // A key shorter than the prefix also fails here, so `at` below is never past the end of the
    // key and the later compare calls cannot throw.
    if (key.compare(0, prefix.size(), prefix) != 0) return 0;
    std::size_t at = prefix.size();
    // At most one part is skipped. For "botVisionIdle3" with the prefix "botVision" neither part
    // matches, and the 'I' then fails the digit test, so the two vision kinds do not mix.
    for (const char* part : {kFloorPart, kClockwisePart}) {
        if (key.compare(at, std::strlen(part), part) == 0) {
            at += std::strlen(part);
            break;
        }
    }
    // Real numbers start at 1, which leaves 0 free to mean "not a key of this kind".
    if (at >= key.size() || key[at] == '0') return 0;
    std::size_t index = 0;
    for (; at < key.size(); ++at) {
        if (key[at] < '0' || key[at] > '9') return 0;
        index = index * 10 + static_cast<std::size_t>(key[at] - '0');
        // Testing after each digit keeps `index` small, so a long run of digits cannot overflow
        // it. With limit 12, "botPatrol120" goes 1, 12, 120 and is refused.
        if (index > limit) return 0;
    }
    return index;
}

/// Reads one file. Faults are described through `report`; the records collect in `bots`.
class BotsFileReader {
public:
    // The reader keeps references to the first three arguments, so they must outlive it.
    BotsFileReader(const Value& root, const MapGeometry& geometry,
                   const std::array<const NodeGraph*, kFloorCount>& floors, std::vector<std::string>* problems)
        : root_(root), geometry_(geometry), floors_(floors), problems_(problems) {}

    // Appends the good bots of one kind to `bots`. With a total of 5 and keys for bots 1 and 3
    // only, `last` is 3: one line says there is no bot after botPatrol3, bot 2 is reported as
    // missing, and bots 1 and 3 are kept under their own numbers.
    void readType(BotType type, std::vector<BOT_INFO>& bots) {
        const std::size_t total = totalOf(type);
        const std::size_t limit = std::min(total, kMaxBotsPerType);
        if (total > kMaxBotsPerType)
            report(std::string(botTypeTotalKey(type)) + " is " + std::to_string(total) + "; only the first " +
                   std::to_string(kMaxBotsPerType) + " bots are read");
        // Bots past the last one the file mentions are absent, however large the total.
        const std::size_t last = lastBotMentioned(type, limit);
        if (last < limit)
            report(std::string(botTypeTotalKey(type)) + " is " + std::to_string(total) + " but the file has " +
                   (last == 0 ? std::string("no ") + botTypePrefix(type) + " keys"
                              : "no bot after " + botName(type, last)));
        for (std::size_t index = 1; index <= last; ++index) {
            // A new record for each number means that whatever a failed readBot filled in is
            // discarded with it.
            BOT_INFO bot;
            const std::string fault = readBot(type, index, bot);
            if (fault.empty())
                bots.push_back(std::move(bot));
            else
                report(botName(type, index) + ": " + fault + "; bot dropped");
        }
    }

    void report(const std::string& line) const {
        if (problems_) problems_->push_back(line);
    }

private:
    static std::string botName(BotType type, std::size_t index) {
        return botTypePrefix(type) + std::to_string(index);
    }

    /// The kind's total, or 0 (with a report) when it is missing, not an integer or negative.
    std::size_t totalOf(BotType type) const {
        const char* key = botTypeTotalKey(type);
        const auto found = root_.FindMember(key);
        if (found == root_.MemberEnd()) {
            report(std::string(key) + " is missing");
            return 0;
        }
        const Value& value = found->value;
        // The clamp matters where size_t is narrower than 64 bits: a huge total becomes SIZE_MAX
        // instead of wrapping to a small one.
        if (value.IsUint64()) return static_cast<std::size_t>(std::min<uint64_t>(value.GetUint64(), SIZE_MAX));
        // Non-negative integers were taken above, so IsInt64 can hold here only for a negative
        // one. A total written as 5.0 is a double and counts as not an integer.
        report(std::string(key) + (value.IsInt64() ? " is negative (" + std::to_string(value.GetInt64()) + ")"
                                                   : std::string(" is not an integer")));
        return 0;
    }

    /// The highest bot number, up to `limit`, that any key of the kind carries.
    std::size_t lastBotMentioned(BotType type, std::size_t limit) const {
        const std::string prefix = botTypePrefix(type);
        std::size_t last = 0;
        // Floor and clockwise keys count too: a lone "botPatrolFloor4" makes `last` 4, so bot 4 is
        // tried and its missing route is reported.
        for (auto member = root_.MemberBegin(); member != root_.MemberEnd(); ++member)
            last = std::max(last, botIndexOfKey(member->name, prefix, limit));
        return last;
    }

    const Value* member(const std::string& key) const {
        // This Value refers to the characters of `key` without copying them, so it needs no
        // allocator and must not outlive the string.
        const auto found = root_.FindMember(Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
        return found == root_.MemberEnd() ? nullptr : &found->value;
    }

    /// Fills `bot` from the keys of bot `index` of the kind; returns what is wrong, empty when nothing.
    std::string readBot(BotType type, std::size_t index, BOT_INFO& bot) const {
        const std::string name = botName(type, index);
        const std::string floorKey = botTypePrefix(type) + std::string(kFloorPart) + std::to_string(index);
        const std::string clockwiseKey = botTypePrefix(type) + std::string(kClockwisePart) + std::to_string(index);
        const Value* route = member(name);
        const Value* floor = member(floorKey);
        const Value* clockwise = member(clockwiseKey);
        // Presence and type are settled before any value is read, because RapidJSON's accessors
        // require the matching type. Only the first fault found is returned.
        if (!route) return name + " is missing";
        if (!route->IsArray()) return name + " is not an array of points";
        if (!floor) return floorKey + " is missing";
        if (!floor->IsString()) return floorKey + " is not a string";
        if (!clockwise) return clockwiseKey + " is missing";
        if (!clockwise->IsString()) return clockwiseKey + " is not a string";

        bot.type = static_cast<int32_t>(type);
        bot.number = static_cast<int32_t>(index);
        // The match is exact, so "Ground" also selects the upper floor.
        bot.floor = stringEquals(*floor, kGroundFloor) ? kGroundFloorIndex : kUpperFloorIndex;
        bot.clockwise = stringEquals(*clockwise, kClockwiseYes);
        std::string fault = readRouteTiles(*route, bot.route.tiles);
        if (fault.empty()) fault = routeFault(bot.route.tiles, bot.floor);
        if (!fault.empty()) return fault;
        // Positions are computed only for an accepted route, one per tile, which keeps both
        // vectors the same length and in the same order.
        for (const engine::Vec2& tile : bot.route.tiles)
            bot.route.positions.push_back(geometry_.tilePixelCoordinateFromTile(tile));
        return std::string();
    }

    /// Reads every point of the route as a tile; returns what is wrong with the first bad point.
    static std::string readRouteTiles(const Value& route, std::vector<engine::Vec2>& tiles) {
        // An empty array passes here with no tiles; routeFault then reports the route as too
        // short.
        for (rapidjson::SizeType i = 0; i < route.Size(); ++i) {
            const Value& point = route[i];
            // The order of the tests matters: the size is asked only of an array, and elements 0
            // and 1 only of a pair. IsInt refuses 3.0 and numbers outside 32 bits.
            if (!point.IsArray() || point.Size() != kPointCoordinates || !point[0].IsInt() || !point[1].IsInt())
                return "route point " + std::to_string(i + 1) + " is not an array of two integers";
            tiles.push_back({static_cast<float>(point[0].GetInt()), static_cast<float>(point[1].GetInt())});
        }
        return std::string();
    }

    /// What keeps the tiles from being a route of the floor: no graph, too short, or a tile off its nodes.
    std::string routeFault(const std::vector<engine::Vec2>& tiles, int32_t floor) const {
        // readBot passes only 0 or 1, so the index is never negative.
        const NodeGraph* graph = floors_[static_cast<std::size_t>(floor)];
        if (!graph) return "floor " + std::to_string(floor) + " has no node graph";
        if (tiles.size() < kMinRouteTiles)
            return "route has " + std::to_string(tiles.size()) + " tiles, at least " +
                   std::to_string(kMinRouteTiles) + " are needed";
        // Each tile is looked up by itself; neighbouring tiles are not compared.
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (!graph->tileNode(tiles[i]))
                return "route point " + std::to_string(i + 1) + " " + tileText(tiles[i]) + " is not a node of floor " +
                       std::to_string(floor);
        return std::string();
    }

    const Value& root_;
    const MapGeometry& geometry_;
    const std::array<const NodeGraph*, kFloorCount>& floors_;
    // May be null, in which case report() drops the line.
    std::vector<std::string>* problems_;
};

}  // namespace

// The cast is not range-checked, so `type` must be one of the four enumerators.
const char* botTypePrefix(BotType type) { return kPrefixes[static_cast<int>(type)]; }

const char* botTypeTotalKey(BotType type) { return kTotalKeys[static_cast<int>(type)]; }

std::vector<BOT_INFO> readBotsFile(const std::string& jsonText, const MapGeometry& geometry,
                                   const std::array<const NodeGraph*, kFloorCount>& floors,
                                   std::vector<std::string>* problems) {
    std::vector<BOT_INFO> bots;
    rapidjson::Document document;
    document.Parse<kParseFlags>(jsonText.data(), jsonText.size());
    if (document.HasParseError()) {
        if (problems)
            problems->push_back(std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                                " at offset " + std::to_string(document.GetErrorOffset()) + "; no bots");
        return bots;
    }
    // The member lookups in the reader need an object, so an array or a bare value ends the read
    // here.
    if (!document.IsObject()) {
        if (problems) problems->push_back("the file is not a JSON object; no bots");
        return bots;
    }
    // `document` owns the values the reader refers to and lives until this function returns; the
    // records hold their own data.
    BotsFileReader reader(document, geometry, floors, problems);
    for (BotType type : kBotTypes) reader.readType(type, bots);
    return bots;
}
