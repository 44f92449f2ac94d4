/*
 * Passes an event's text to a listener, a file or both. Callers can ask enabled() first and skip
 * building text nobody receives; open() and close() affect only the file, so a listener goes on
 * hearing events after close().
 */
#include "game/core/Trace.h"

#include <cstdio>
#include <utility>

#include "engine/platform/OutputFile.h"
#include "engine/scene/Director.h"

namespace trace {

namespace {
engine::OutputFile g_file;
std::function<void(const std::string&)> g_listener;
}  // namespace

void setListener(std::function<void(const std::string& text)> listener) { g_listener = std::move(listener); }

bool open(const std::string& path) { return g_file.open(path); }

bool close() { return g_file.close(); }

const std::string& error() { return g_file.error(); }

bool enabled() { return g_file.isOpen() || g_listener; }

void event(const std::string& text) {
    if (g_listener) g_listener(text);
    if (!g_file.isOpen()) return;
    // Without a director there is no frame count, so the line starts with 0, as in "0
    // profile-save".
    const engine::Director* director = engine::Director::peekInstance();
    g_file.write(std::to_string(director ? director->getTotalFrames() : 0L) + ' ' + text + '\n');
    g_file.flush();  // a run that ends abruptly keeps what it recorded
}

}  // namespace trace
