#include "game/core/Trace.h"

#include <cstdio>
#include <utility>

#include "engine/scene/Director.h"

namespace trace {

namespace {
std::FILE* g_file = nullptr;
std::function<void(const std::string&)> g_listener;
}  // namespace

void setListener(std::function<void(const std::string& text)> listener) { g_listener = std::move(listener); }

bool open(const std::string& path) {
    close();
    g_file = std::fopen(path.c_str(), "wb");
    return g_file != nullptr;
}

void close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

bool enabled() { return g_file != nullptr || g_listener; }

void event(const std::string& text) {
    if (g_listener) g_listener(text);
    if (!g_file) return;
    const engine::Director* director = engine::Director::peekInstance();
    std::fprintf(g_file, "%ld %s\n", director ? director->getTotalFrames() : 0L, text.c_str());
    std::fflush(g_file);  // a run that ends abruptly keeps what it recorded
}

}  // namespace trace
