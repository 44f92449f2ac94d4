// Map files: a TMX map with any layer encoding, an external tileset (.tsx) and an object template (.tx),
// each read by the TMX reader, and the tile-map node built from a map (headless: no window).

#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The project's TMX test files: what a fuzzed map names (props.tsx, templates/bot.tx, tilesets/...) exists.
std::string testMapFolder() { return std::string(ZEMBRAK_SOURCE_DIR) + "/tests/data/tmx"; }

void useTestMapFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(testMapFolder());
    files->setSearchPaths({});
}

// A map whose one external tileset is the input.
const char* const kMapWithFuzzedTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" source="fuzzed.tsx"/>
 <tileset firstgid="200" source="props.tsx"/>
 <layer id="1" name="ground" width="3" height="2"><data encoding="csv">1,2,3,4,200,2147483649</data></layer>
 <objectgroup id="2" name="things"><object id="1" gid="2" x="0" y="16" width="16" height="16"/></objectgroup>
</map>
)";

// A map whose objects take the input as their template.
const char* const kMapWithFuzzedTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="isometric" width="2" height="2" tilewidth="32" tileheight="16" infinite="0">
 <tileset firstgid="1" source="props.tsx"/>
 <layer id="1" name="ground" width="2" height="2"><data encoding="csv">1,2,3,4</data></layer>
 <objectgroup id="2" name="actors">
  <object id="1" template="fuzzed.tx" x="16" y="16"/>
  <object id="2" template="fuzzed.tx" name="second" gid="3" x="0" y="0"><properties><property name="p" value="1"/></properties></object>
 </objectgroup>
</map>
)";

// Serves `fuzzed` (the input) under names ending in it, and the test files for every other name.
engine::TmxFileReader readerWith(const std::string& fuzzedName, const std::string& input) {
    return [fuzzedName, input](const std::string& name, std::string& text) {
        if (name.size() >= fuzzedName.size() && name.compare(name.size() - fuzzedName.size(), fuzzedName.size(), fuzzedName) == 0) {
            text = input;
            return true;
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(name)) return false;
        text = files->getStringFromFile(name);
        return true;
    };
}

}  // namespace

ZEMBRAK_FUZZ_TARGET(tmx) {
    useTestMapFolder();
    engine::TmxMap map;
    map.loadFromString(fuzz::text(data, size), "");
}

ZEMBRAK_FUZZ_TARGET(tsx) {
    useTestMapFolder();
    engine::TmxMap map;
    map.loadFromString(kMapWithFuzzedTileset, "", readerWith("fuzzed.tsx", fuzz::text(data, size)));
}

ZEMBRAK_FUZZ_TARGET(template) {
    useTestMapFolder();
    engine::TmxMap map;
    map.loadFromString(kMapWithFuzzedTemplate, "", readerWith("fuzzed.tx", fuzz::text(data, size)));
}

ZEMBRAK_FUZZ_TARGET(tilemap_node) {
    useTestMapFolder();
    fuzz::headlessDirector();
    std::string error;
    engine::TMXTiledMap* node = engine::TMXTiledMap::createWithXML(fuzz::text(data, size), "", &error);
    if (node) {
        engine::Director::getInstance()->getRunningScene()->addChild(node);
        engine::Director::getInstance()->runFrame(false);
    }
    fuzz::dropObjects();
}
