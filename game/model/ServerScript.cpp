/*
 * Turns the XML text of a server or hub file into lists of steps. Both readers parse the text,
 * pass each child element of the root to readStep and hand the resulting steps to store. A Reader
 * made for each file carries the kind, the stage and the flipped flag from element to element, so
 * elements must be read in document order. A server file fills one script; a hub file picks the
 * script by the current stage.
 */
#include "game/model/ServerScript.h"

#include <cstring>

#include <pugixml.hpp>

namespace {

constexpr int kNoKind = -1;
constexpr int kNoStage = 0;

// The index found is used directly as the kind, so kKindNames must keep the order of
// ServerActionKind. The match is exact, including case.
int kindOfName(const char* name) {
    for (int kind = 0; kind < server_script::kKindCount; ++kind)
        if (std::strcmp(name, server_script::kKindNames[kind]) == 0) return kind;
    return kNoKind;
}

void note(std::string* error, const std::string& text) {
    if (!error) return;
    if (!error->empty()) *error += "; ";
    *error += text;
}

/// The reading state that carries from one element to the next.
struct Reader {
    const LootTakenTest& lootTaken;
    std::string* error;
    int kind = kNoKind;      // carries over once a step has been read
    int stage = kNoStage;    // hub files: carries over once given
    bool flipped = false;
};

struct Step {
    SERVER_ACTION_INFO info;
    bool isStep = false;
    bool dropped = false;
};

// Attributes apply in the order written, and several share a field, so the last one wins. An
// element with name goto, tileX 4 and tileY 7 gives {0, 4, 7}.
Step readStep(const pugi::xml_node& element, int position, Reader& reader) {
    Step step;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const char* name = attribute.name();
        if (std::strcmp(name, "name") == 0) {
            const int kind = kindOfName(attribute.value());
            if (kind == kNoKind) {
                note(reader.error, "step " + std::to_string(position) + " has an unknown name \"" +
                                       attribute.value() + "\"");
                // Leaves at once: the element's remaining attributes, even a key or flipped, are
                // not read, and the kind carried over stays that of the last known name.
                return Step{};
            }
            reader.kind = kind;
        } else if (std::strcmp(name, "time") == 0 || std::strcmp(name, "tileX") == 0) {
            step.info.value = attribute.as_int();
        } else if (std::strcmp(name, "id") == 0) {
            step.info.value = attribute.as_int();
            // Tests the kind known so far, so an id written before its name is judged by the
            // carried-over kind. With no test function given, nothing is dropped.
            if (reader.kind == int(ServerActionKind::LoadLoot) && reader.lootTaken && reader.lootTaken(step.info.value))
                step.dropped = true;
        } else if (std::strcmp(name, "tileY") == 0 || std::strcmp(name, "floor") == 0) {
            step.info.value2 = attribute.as_int();
        } else if (std::strcmp(name, "flipped") == 0) {
            if (std::strcmp(attribute.value(), "true") == 0) reader.flipped = true;
        } else if (std::strcmp(name, "key") == 0) {
            reader.stage = attribute.as_int();
        }
    }
    step.info.kind = reader.kind;
    step.isStep = reader.kind != kNoKind;
    return step;
}

/// Adds a step to a script: a dropped loadLoot takes the goto before it along.
void store(ServerScript& script, const Step& step) {
    if (step.dropped) {
        // Only one goto goes per dropped loot. For goto, goto and two taken loots in a row, each
        // loot removes one goto and the script ends up empty.
        if (!script.empty() && script.back().kind == int(ServerActionKind::Goto)) script.pop_back();
        return;
    }
    script.push_back(step.info);
}

// The caller owns the document because the nodes it walks afterwards belong to it. Clearing
// `error` here means notes from an earlier read do not remain.
bool parse(const std::string& xmlText, pugi::xml_document& document, std::string* error) {
    if (error) error->clear();
    const pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        note(error, std::string("the script does not parse: ") + parsed.description());
        return false;
    }
    if (!document.child("Server")) {
        note(error, "the script's root is not \"Server\"");
        return false;
    }
    return true;
}

}  // namespace

ServerFile readServerFile(const std::string& xmlText, const LootTakenTest& lootTaken, std::string* error) {
    ServerFile file;
    pugi::xml_document document;
    if (!parse(xmlText, document, error)) return file;
    Reader reader{lootTaken, error};
    int position = 0;
    for (const pugi::xml_node& element : document.child("Server").children()) {
        // Comments and text between elements are passed over uncounted, so positions in the notes
        // count elements from 1.
        if (element.type() != pugi::node_element) continue;
        const Step step = readStep(element, ++position, reader);
        if (step.isStep) store(file.actions, step);
    }
    file.flipped = reader.flipped;
    return file;
}

HubFile readHubFile(const std::string& xmlText, const LootTakenTest& lootTaken, std::string* error) {
    HubFile file;
    pugi::xml_document document;
    if (!parse(xmlText, document, error)) return file;
    Reader reader{lootTaken, error};
    int position = 0;
    for (const pugi::xml_node& element : document.child("Server").children()) {
        if (element.type() != pugi::node_element) continue;
        const Step step = readStep(element, ++position, reader);
        // The stage was already updated by readStep, so an element's own key applies to that
        // element too. Stage 0 is skipped without a note; other stages outside the range get one
        // for each step.
        if (!step.isStep || reader.stage == kNoStage) continue;
        if (reader.stage < 1 || reader.stage > server_script::kHubStages) {
            note(error, "step " + std::to_string(position) + " names stage " + std::to_string(reader.stage));
            continue;
        }
        store(file.stages[size_t(reader.stage - 1)], step);
    }
    file.flipped = reader.flipped;
    return file;
}
