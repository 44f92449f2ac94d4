// Using a function: everything a use decides is settled when the player chooses the target — the
// charge, the cooldown, which nodes or bots, and the effect — so that nothing waits on the delivery's
// flight, and a model-only driver plays functions as the level scene does.

#include <algorithm>

#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelModel.h"

using engine::Vec2;
using namespace function_rules;

bool LevelModel::functionUsable(int function) const {
    return functions_.charged(function) && avatarMayMove() && !movePending_ &&
           mapState_ != MapState::FunctionTeleport;
}

void LevelModel::spendFunction(int function) {
    functions_.spend(function);
    cooling_ = true;
}

void LevelModel::functionsCooldownUpdate() {
    if (!cooling_) return;
    functions_.tickCooldowns();
    cooling_ = std::any_of(functions_.cooldown.begin(), functions_.cooldown.end(), [](int32_t t) { return t > 0; });
}

LevelEvents LevelModel::useFunction(int function, Vec2 touched) {
    if (function == kTeleport || !functionUsable(function)) return {};
    return function == kBlock ? useBlock(touched) : useBotFunction(function, touched);
}

// Every free node in reach whose touch area holds the touch is blocked (nodes are three tiles apart,
// so in practice one), while charges last.
LevelEvents LevelModel::useBlock(Vec2 touched) {
    LevelEvents events;
    const int duration = functionDuration(kBlock);
    const int floor = avatar()->floor;
    for (const Vec2 node : blockNodesTouched(touched, functionReach(kBlock))) {
        spendFunction(kBlock);
        events.push_back({LevelEventKind::FunctionUsed, -1, node, kBlock});
        graph(floor)->blockTile(node, duration);
        events.push_back({LevelEventKind::NodeBlocked, -1, node, duration});
        if (!functions_.charged(kBlock)) break;
    }
    return events;
}

// A virus and a ping reach one bot, the first the touch chose; a crash and a delete every bot it chose.
// The ping lures its bot to the node the avatar stands on now.
LevelEvents LevelModel::useBotFunction(int function, Vec2 touched) {
    LevelEvents events;
    std::vector<int> chosen = botsTouched(function, touched);
    if ((function == kVirus || function == kPing) && chosen.size() > 1) chosen.resize(1);
    if (chosen.empty()) return events;
    const int first = chosen.front();
    spendFunction(function);
    events.push_back({LevelEventKind::FunctionUsed, first, actors_[size_t(first)].tile, function});
    for (int index : chosen) events.push_back({LevelEventKind::FunctionTargetChosen, index, actors_[size_t(index)].tile});
    events.push_back({LevelEventKind::FunctionSent, first, actors_[size_t(first)].tile, function});
    const LevelEvents landed = landFunction(function, first, chosen, avatar()->tile, functionDuration(function));
    events.insert(events.end(), landed.begin(), landed.end());
    return events;
}

LevelEvents LevelModel::useTeleport(Vec2 destination) {
    if (!functionUsable(kTeleport)) return {};
    spendFunction(kTeleport);
    LevelEvents events{{LevelEventKind::FunctionUsed, avatarIndex_, destination, kTeleport}};
    const LevelEvents jump = startFunctionTeleport(destination);
    events.insert(events.end(), jump.begin(), jump.end());
    return events;
}

// ---- the effects ------------------------------------------------------------------------------------

LevelEvents LevelModel::landFunction(int function, int actorIndex, const std::vector<int>& targets, Vec2 origin,
                                     int duration) {
    LevelEvents events;
    BotState* first = botState(actorIndex);
    if (!first || !validFunction(function) || !actors_[size_t(actorIndex)].alive) return events;
    events.push_back({LevelEventKind::FunctionLanded, actorIndex, actors_[size_t(actorIndex)].tile, function});
    count(challenge_rules::kFunctionsOnBots);
    // A virus and a ping act on the bot the delivery reached; a crash and a delete on every bot the
    // touch chose.
    std::vector<int> affected{actorIndex};
    if (function == kCrash || function == kDelete)
        for (int index : targets)
            if (index != actorIndex && botState(index)) affected.push_back(index);
    for (int index : affected) {
        ActorRecord& record = actors_[size_t(index)];
        BotState& bot = *botState(index);
        if (!record.alive) continue;
        bot.targeted = false;
        record.functionWaitEffect = false;
        const BotRef ref{record, bot, *graph(record.floor), geometry_, index};
        events.push_back({LevelEventKind::BotVisionHidden, index, record.tile});
        switch (function) {
            case kVirus:
                bot_rules::setEffect(ref, bot_rules::kEffectVirus, duration, events);
                break;
            case kCrash:
                bot_rules::setEffect(ref, bot_rules::kEffectCrash, duration, events);
                break;
            case kPing:
                bot_rules::ping(ref, origin, true, true, events);
                bot.pingHighlight = true;  // the drawing of its path goes when it reaches the node
                break;
            case kDelete:
                count(challenge_rules::kBotsDestroyed);
                bot_rules::kill(ref, events);
                break;
            default:
                break;
        }
    }
    return events;
}

LevelEvents LevelModel::startFunctionTeleport(Vec2 destination) {
    LevelEvents events;
    ActorRecord* record = avatarRecord();
    if (!record) return events;
    movePending_ = true;
    applyMapEvent(MapEvent::FunctionTeleportStarted);
    record->tile = destination;
    events.push_back({LevelEventKind::TeleportStarted, -1, destination, record->floor});
    return events;
}
