// A program on the data readers alone: it reads a property list and a tile map from the test data the
// way a level tool would, through FileUtils and its default folders. It must build and run without SDL
// (the test that runs it also checks its link line and the libraries it loads).

#include <cstdio>
#include <string>

#include "engine/data/TmxMap.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEST_DATA_DIR\n", argv[0]);
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(argv[1]);
    const engine::Value plist = engine::readPlistFile("plist/types.plist");
    if (plist.isNull()) {
        std::fprintf(stderr, "cannot read plist/types.plist\n");
        return 1;
    }
    engine::TmxMap map;
    if (engine::TmxLoadResult loaded = map.loadFromFile("tmx/route.tmx"); !loaded) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 1;
    }
    if (engine::executableDirectory().empty()) {
        std::fprintf(stderr, "no program folder\n");
        return 1;
    }
    return 0;
}
