/*
 * Writes diagnostics to stderr, one line per call; a single process-wide flag, off at start, gates
 * the verbose ones.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_verbose = false;
}

void setVerbose(bool on) { g_verbose = on; }
bool isVerbose() { return g_verbose; }

void logVerbose(const std::string& line) {
    if (g_verbose) std::fprintf(stderr, "%s\n", line.c_str());
}

void logMessage(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace engine
