#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace engine {

namespace {

constexpr char kCommentMark = '#';
// A tap's Up lands on the next frame, which must still be representable.
constexpr long kMaxFrame = std::numeric_limits<long>::max() - 1;

struct EventWord {
    const char* word;
    InputEvent::Kind kind;
    bool isTap;
};
// "tap" has no kind of its own: it expands to Down + Up.
constexpr EventWord kEventWords[] = {
    {"tap", InputEvent::Kind::Down, true},  {"down", InputEvent::Kind::Down, false},
    {"move", InputEvent::Kind::Move, false}, {"up", InputEvent::Kind::Up, false},
    {"key", InputEvent::Kind::Key, false},
};

const char* wordForKind(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::Down: return "down";
        case InputEvent::Kind::Move: return "move";
        case InputEvent::Kind::Up: return "up";
        case InputEvent::Kind::Key: return "key";
    }
    return "key";
}

const EventWord* findEventWord(const std::string& word) {
    for (const EventWord& entry : kEventWords) {
        if (word == entry.word) return &entry;
    }
    return nullptr;
}

std::vector<std::string> tokensOf(const std::string& line) {
    std::istringstream stream(line.substr(0, line.find(kCommentMark)));
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;) tokens.push_back(token);
    return tokens;
}

/// Reads the frame token; "" on success, else the reason.
std::string parseFrame(const std::string& token, long& frame) {
    if (!token.empty() && token[0] == '-') return "negative frame \"" + token + "\"";
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, frame);
    if (error == std::errc::result_out_of_range) return "frame out of range \"" + token + "\"";
    if (error != std::errc() || stop != end) return "frame is not a number \"" + token + "\"";
    if (frame > kMaxFrame) return "frame out of range \"" + token + "\"";
    return "";
}

/// A finite float written in full; locale-independent, so a recording reads back the same anywhere.
bool parseCoordinate(const std::string& token, float& value) {
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

/// Turns the tokens after the frame into events; "" on success, else the reason.
std::string parseEvent(const std::vector<std::string>& tokens, long frame, std::vector<InputEvent>& out) {
    const EventWord* word = findEventWord(tokens[1]);
    if (!word) return "unknown event \"" + tokens[1] + "\"";
    const size_t expected = word->kind == InputEvent::Kind::Key ? 3 : 4;
    if (tokens.size() < expected) return std::string("missing arguments for \"") + word->word + "\"";
    if (tokens.size() > expected) return std::string("extra arguments for \"") + word->word + "\"";

    InputEvent event;
    event.frame = frame;
    event.kind = word->kind;
    if (word->kind == InputEvent::Kind::Key) {
        event.key = tokens[2];
        out.push_back(event);
        return "";
    }
    if (!parseCoordinate(tokens[2], event.point.x) || !parseCoordinate(tokens[3], event.point.y)) {
        return "coordinates are not numbers \"" + tokens[2] + " " + tokens[3] + "\"";
    }
    out.push_back(event);
    if (word->isTap) {
        event.kind = InputEvent::Kind::Up;
        event.frame = frame + 1;
        out.push_back(event);
    }
    return "";
}

/// Parses one non-blank line; "" on success, else the reason. `previousFrame` guards the order.
std::string parseLine(const std::vector<std::string>& tokens, long& previousFrame, std::vector<InputEvent>& out) {
    long frame = 0;
    if (std::string reason = parseFrame(tokens[0], frame); !reason.empty()) return reason;
    if (tokens.size() < 2) return "missing event after the frame";
    if (frame < previousFrame) {
        return "frame " + tokens[0] + " is before the previous frame " + std::to_string(previousFrame);
    }
    previousFrame = frame;
    return parseEvent(tokens, frame, out);
}

InputScriptResult failure(int line, const std::string& reason) {
    InputScriptResult result;
    result.ok = false;
    result.errorLine = line;
    result.error = "line " + std::to_string(line) + ": " + reason;
    return result;
}

}  // namespace

InputScriptResult parseInputScript(const std::string& text) {
    InputScriptResult result;
    std::istringstream lines(text);
    long previousFrame = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        const std::vector<std::string> tokens = tokensOf(line);
        if (tokens.empty()) continue;
        if (std::string reason = parseLine(tokens, previousFrame, result.events); !reason.empty()) {
            return failure(lineNumber, reason);
        }
    }
    // Lines are in frame order already, but a tap's Up belongs to the next frame and may be followed
    // by more lines of the tap's own frame; a stable sort moves it behind them and keeps the written
    // order within each frame.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return result;
}

std::string formatInputEvent(const InputEvent& event) {
    std::string line = std::to_string(event.frame) + ' ' + wordForKind(event.kind) + ' ';
    if (event.kind == InputEvent::Kind::Key) return line + event.key;
    // Shortest text that reads back as the same float (locale-independent).
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, event.point.x);
    line.append(buffer, written.ptr);
    line += ' ';
    written = std::to_chars(buffer, buffer + sizeof buffer, event.point.y);
    line.append(buffer, written.ptr);
    return line;
}

}  // namespace engine
