/*
 * Builds level file paths; a format with only two conversions ignores level and sector.
 */
#include "game/core/LevelFiles.h"

#include <cstdio>

std::string level_map::levelFileName(const char* format, int pack, int mission, int level, int sector) {
    char name[160];
    std::snprintf(name, sizeof(name), format, pack + 1, mission + 1, level + 1, sector + 1);
    return name;
}
