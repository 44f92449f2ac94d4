#include "engine/input/InputScript.h"

#include <SDL_keyboard.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine {

namespace {

constexpr char kCommentMark = '#';
constexpr char kTileSeparator = ',';
// The key names recordings write have their spaces replaced ("Left_Shift" for "Left Shift").
constexpr char kKeySpace = '_';
// The latest touch an event turns into, counted from the event's frame: a swipe's release.
constexpr long kFramesAfterEvent = 3;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

// The word that starts a line waiting for the player's turn, in place of a frame.
constexpr const char* kTurnWord = "turn";

// Which lines a word may start: one with a frame, a `turn` line, or both.
enum class Timing { Framed, Turn, Both };

struct EventWord {
    const char* word;
    InputEvent::Kind kind;
    bool isTap;
    Timing timing;
};
// "tap" has no kind of its own: it expands to Down + Up.
constexpr EventWord kEventWords[] = {
    {"tap", InputEvent::Kind::Down, true, Timing::Framed},    {"down", InputEvent::Kind::Down, false, Timing::Framed},
    {"move", InputEvent::Kind::Move, false, Timing::Framed},  {"up", InputEvent::Kind::Up, false, Timing::Framed},
    {"key", InputEvent::Kind::Key, false, Timing::Both},      {"node", InputEvent::Kind::Node, false, Timing::Both},
    {"swipe", InputEvent::Kind::Swipe, false, Timing::Both},  {"bot", InputEvent::Kind::Bot, false, Timing::Turn},
    {"function", InputEvent::Kind::Function, false, Timing::Turn}, {"hub", InputEvent::Kind::Hub, false, Timing::Turn},
    {"server", InputEvent::Kind::Server, false, Timing::Turn}, {"hack", InputEvent::Kind::Hack, false, Timing::Turn},
};

const char* wordForKind(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::Down: return "down";
        case InputEvent::Kind::Move: return "move";
        case InputEvent::Kind::Up: return "up";
        case InputEvent::Kind::Key: return "key";
        case InputEvent::Kind::Node: return "node";
        case InputEvent::Kind::Swipe: return "swipe";
        case InputEvent::Kind::Bot: return "bot";
        case InputEvent::Kind::Function: return "function";
        case InputEvent::Kind::Hub: return "hub";
        case InputEvent::Kind::Server: return "server";
        case InputEvent::Kind::Hack: return "hack";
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
    if (frame > kMaxScriptFrame)
        return "frame out of range \"" + token + "\" (at most " + std::to_string(kMaxScriptFrame) + ")";
    return "";
}

/// A finite float written in full; locale-independent, so a recording reads back the same anywhere.
bool parseCoordinate(const std::string& token, float& value) {
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

/// A whole number from 0 up, written in full.
bool parseCount(const char* begin, const char* end, int& value) {
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && begin != end && *begin != '-';
}

/// "X,Y"; "" on success, else the reason.
std::string parseTile(const std::string& token, InputEvent& event) {
    const size_t comma = token.find(kTileSeparator);
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (comma == std::string::npos || !parseCount(begin, begin + comma, event.tileX) ||
        !parseCount(begin + comma + 1, end, event.tileY)) {
        return "tile is not X,Y \"" + token + "\"";
    }
    return "";
}

std::string parseDirection(const std::string& token, InputEvent& event) {
    if (!parseCount(token.data(), token.data() + token.size(), event.direction) ||
        event.direction >= kScriptSwipeDirections) {
        return "direction is not 0, 1, 2 or 3 \"" + token + "\"";
    }
    return "";
}

/// A name SDL knows as a key (with '_' for its spaces); "" when it does, else the reason.
std::string parseKey(const std::string& token, InputEvent& event) {
    std::string name = token;
    std::replace(name.begin(), name.end(), kKeySpace, ' ');
    if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) return "unknown key \"" + token + "\"";
    event.key = token;
    return "";
}

std::string parseId(const std::string& token, InputEvent& event) {
    if (!parseCount(token.data(), token.data() + token.size(), event.id)) {
        return std::string(wordForKind(event.kind)) + " is not a number from 0 \"" + token + "\"";
    }
    return "";
}

/// The one argument of a key, node, swipe, bot, function, hub or server line; "" on success, else the reason.
std::string parseSingleArgument(const std::string& token, InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Key: return parseKey(token, event);
        case InputEvent::Kind::Node: return parseTile(token, event);
        case InputEvent::Kind::Swipe: return parseDirection(token, event);
        case InputEvent::Kind::Bot:
        case InputEvent::Kind::Function:
        case InputEvent::Kind::Hub:
        case InputEvent::Kind::Server: return parseId(token, event);
        default: return "";
    }
}

bool takesPoint(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::Down || kind == InputEvent::Kind::Move || kind == InputEvent::Kind::Up;
}

/// Tokens a line of this word has, its frame or `turn` included.
size_t expectedTokens(InputEvent::Kind kind) {
    if (takesPoint(kind)) return 4;
    return kind == InputEvent::Kind::Hack ? 2 : 3;
}

/// "" when the word may start a line of this timing, else the reason.
std::string checkTiming(const EventWord& word, bool turn) {
    if (turn && word.timing == Timing::Framed) return std::string("\"") + word.word + "\" cannot wait for the turn";
    if (!turn && word.timing == Timing::Turn) return std::string("\"") + word.word + "\" needs \"turn\" in place of a frame";
    return "";
}

/// Turns the tokens after the frame (or `turn`) into events; "" on success, else the reason.
std::string parseEvent(const std::vector<std::string>& tokens, long frame, bool turn, std::vector<InputEvent>& out) {
    const EventWord* word = findEventWord(tokens[1]);
    if (!word) return "unknown event \"" + tokens[1] + "\"";
    if (std::string reason = checkTiming(*word, turn); !reason.empty()) return reason;
    const size_t expected = expectedTokens(word->kind);
    if (tokens.size() < expected) return std::string("missing arguments for \"") + word->word + "\"";
    if (tokens.size() > expected) return std::string("extra arguments for \"") + word->word + "\"";

    InputEvent event;
    event.frame = frame;
    event.kind = word->kind;
    event.waitsForTurn = turn;
    if (word->kind == InputEvent::Kind::Hack) {
        out.push_back(event);
        return "";
    }
    if (!takesPoint(word->kind)) {
        if (std::string reason = parseSingleArgument(tokens[2], event); !reason.empty()) return reason;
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
    if (tokens[0] == kTurnWord) {
        if (tokens.size() < 2) return "missing event after \"turn\"";
        return parseEvent(tokens, previousFrame, true, out);
    }
    long frame = 0;
    if (std::string reason = parseFrame(tokens[0], frame); !reason.empty()) return reason;
    if (tokens.size() < 2) return "missing event after the frame";
    if (frame < previousFrame) {
        return "frame " + tokens[0] + " is before the previous frame " + std::to_string(previousFrame);
    }
    previousFrame = frame;
    return parseEvent(tokens, frame, false, out);
}

// Lines are in frame order already, but a tap's Up belongs to the next frame and may be followed by
// more lines of the tap's own frame; a stable sort moves it behind them and keeps the written order
// within each frame. A `turn` line keeps its place: only the runs of framed lines between them sort.
void sortBetweenTurnLines(std::vector<InputEvent>& events) {
    const auto byFrame = [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; };
    auto begin = events.begin();
    while (begin != events.end()) {
        const auto end = std::find_if(begin, events.end(), [](const InputEvent& e) { return e.waitsForTurn; });
        std::stable_sort(begin, end, byFrame);
        begin = end == events.end() ? end : end + 1;
    }
}

InputScriptResult readFailure(const std::string& reason) {
    InputScriptResult result;
    result.ok = false;
    result.unreadable = true;
    result.error = reason;
    return result;
}

InputScriptResult failure(int line, const std::string& reason) {
    InputScriptResult result;
    result.ok = false;
    result.errorLine = line;
    result.error = "line " + std::to_string(line) + ": " + reason;
    return result;
}

std::string tooLong() { return "longer than " + std::to_string(kMaxScriptLineLength) + " characters"; }

/// Reads a script line by line, from text or a file, and keeps the first fault.
class ScriptReader {
public:
    /// One line without its end; false once the script is refused.
    bool take(const std::string& line) {
        ++lineNumber_;
        if (line.size() > kMaxScriptLineLength) return refuse(tooLong());
        const std::vector<std::string> tokens = tokensOf(line);
        if (tokens.empty()) return true;
        const size_t first = result_.events.size();
        const std::string reason = parseLine(tokens, previousFrame_, result_.events);
        if (!reason.empty()) return refuse(reason);
        for (size_t i = first; i < result_.events.size(); ++i) result_.events[i].line = lineNumber_;
        return true;
    }
    /// The line being read has grown past the limit before its end was seen.
    bool refuseLongLine() {
        ++lineNumber_;
        return refuse(tooLong());
    }
    bool refuse(const std::string& reason) {
        result_ = failure(lineNumber_, reason);
        return false;
    }
    InputScriptResult finish() {
        if (result_.ok) sortBetweenTurnLines(result_.events);
        return std::move(result_);
    }

private:
    InputScriptResult result_;
    long previousFrame_ = 0;
    int lineNumber_ = 0;
};

}  // namespace

InputScriptResult parseInputScript(const std::string& text) {
    ScriptReader reader;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!reader.take(line)) break;
    return reader.finish();
}

// Read in blocks, so that a line past the limit is refused when the limit is passed, not once a
// gigabyte without a newline is in memory.
InputScriptResult readInputScriptFile(const std::string& path) {
    struct stat info {};
    // A folder opens as a stream on Linux and reads as nothing; a FIFO would block the start.
    if (::stat(path.c_str(), &info) != 0) return readFailure(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return readFailure(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return readFailure(std::strerror(errno));
    ScriptReader reader;
    std::string line;
    char block[16384];
    bool going = true;
    size_t got = 0;
    while (going && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        for (size_t i = 0; i < got && going; ++i) {
            if (block[i] != '\n') {
                line += block[i];
                if (line.size() > kMaxScriptLineLength) going = reader.refuseLongLine();
                continue;
            }
            going = reader.take(line);
            line.clear();
        }
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return readFailure("read error");
    if (going && !line.empty()) reader.take(line);
    return reader.finish();
}

std::string formatInputEvent(const InputEvent& event) {
    std::string line = (event.waitsForTurn ? std::string(kTurnWord) : std::to_string(event.frame)) + ' ' +
                       wordForKind(event.kind) + ' ';
    switch (event.kind) {
        case InputEvent::Kind::Hack: line.pop_back(); return line;
        case InputEvent::Kind::Bot:
        case InputEvent::Kind::Function:
        case InputEvent::Kind::Hub:
        case InputEvent::Kind::Server: return line + std::to_string(event.id);
        case InputEvent::Kind::Key: return line + event.key;
        case InputEvent::Kind::Node:
            return line + std::to_string(event.tileX) + kTileSeparator + std::to_string(event.tileY);
        case InputEvent::Kind::Swipe: return line + std::to_string(event.direction);
        default: break;
    }
    // Shortest text that reads back as the same float (locale-independent).
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, event.point.x);
    line.append(buffer, written.ptr);
    line += ' ';
    written = std::to_chars(buffer, buffer + sizeof buffer, event.point.y);
    line.append(buffer, written.ptr);
    return line;
}

namespace {

InputEvent touchOf(const InputEvent& source, InputEvent::Kind kind, long framesLater, Vec2 point) {
    InputEvent touch;
    touch.frame = source.frame + framesLater;
    touch.kind = kind;
    touch.point = point;
    touch.line = source.line;
    return touch;
}

}  // namespace

std::vector<InputEvent> touchesForNode(const InputEvent& node, Vec2 screenPoint) {
    return {touchOf(node, InputEvent::Kind::Down, 0, screenPoint), touchOf(node, InputEvent::Kind::Up, 1, screenPoint)};
}

std::vector<InputEvent> touchesForSwipe(const InputEvent& swipe, Vec2 start) {
    if (swipe.direction < 0 || swipe.direction >= kScriptSwipeDirections) return {};
    const float radians = kScriptSwipeDegrees[swipe.direction] * kRadiansPerDegree;
    const Vec2 stroke(std::cos(radians) * kScriptSwipeLength, std::sin(radians) * kScriptSwipeLength);
    const Vec2 end = start + stroke;
    return {touchOf(swipe, InputEvent::Kind::Down, 0, start),
            touchOf(swipe, InputEvent::Kind::Move, 1, start + stroke * 0.5f),
            touchOf(swipe, InputEvent::Kind::Move, 2, end), touchOf(swipe, InputEvent::Kind::Up, kFramesAfterEvent, end)};
}

}  // namespace engine
