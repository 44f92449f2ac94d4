#include "engine/platform/PlatformPaths.h"

#include <SDL.h>

#include <string>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

/// Takes an SDL-allocated path ("" for none).
std::string adopt(char* path) {
    if (!path) return "";
    std::string copy = path;
    SDL_free(path);
    return copy;
}

std::string sdlBasePath() { return adopt(SDL_GetBasePath()); }

// No organisation: SDL then files the folder under the application's name alone.
std::string sdlPrefPath(const char* application) { return adopt(SDL_GetPrefPath("", application)); }

}  // namespace

void installPlatformPaths() {
    DefaultPathLookups lookups;
    lookups.executableDirectory = sdlBasePath;
    lookups.userDataDirectory = sdlPrefPath;
    setDefaultPathLookups(lookups);
}

}  // namespace engine
