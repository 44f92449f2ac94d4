#pragma once
// SDL's answers for the two default folders, the program's folder (SDL_GetBasePath) and the per-user
// data folder (SDL_GetPrefPath with no organisation: ~/.local/share/zembrak/ on Linux), installed into
// FileUtils. Programs call it first thing, before anything asks FileUtils for a default folder.

namespace engine {

void installPlatformPaths();

}  // namespace engine
