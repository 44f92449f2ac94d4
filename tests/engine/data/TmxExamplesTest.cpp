// The example maps that ship with the Tiled package must load. Debian compresses some of them
// (".tmx.gz", ".tsx.gz"); the test reader unpacks those, the loader itself never sees gzip files.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "DataTestFiles.h"
#include "engine/data/Codec.h"
#include "engine/data/TmxMap.h"

namespace fs = std::filesystem;

namespace {

const char* const kExamplesFolder = "/usr/share/doc/tiled/examples";

/// Reads `name`, or `name`.gz unpacked.
bool readMaybeCompressed(const std::string& path, std::string& text) {
    if (datatest::readWholeFile(path, text)) return true;
    std::string packed;
    if (!datatest::readWholeFile(path + ".gz", packed)) return false;
    std::vector<uint8_t> bytes;
    const auto* data = reinterpret_cast<const uint8_t*>(packed.data());
    if (engine::gzipInflate(data, packed.size(), 64u << 20, bytes) != engine::CodecResult::Ok) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string orientationOf(const std::string& text) {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    return doc.child("map").attribute("orientation").value();
}

/// Every example map, by its name relative to the folder without any ".gz".
std::vector<std::string> exampleMaps() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kExamplesFolder)) {
        std::string rel = fs::relative(entry.path(), kExamplesFolder).string();
        if (rel.size() > 3 && rel.compare(rel.size() - 3, 3, ".gz") == 0) rel.resize(rel.size() - 3);
        if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".tmx") == 0) names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(TmxExamples, EveryOrthogonalAndIsometricExampleLoads) {
    if (!fs::is_directory(kExamplesFolder)) GTEST_SKIP() << kExamplesFolder << " is absent (package tiled)";
    const engine::TmxFileReader reader = [](const std::string& name, std::string& text) {
        return readMaybeCompressed(std::string(kExamplesFolder) + "/" + name, text);
    };
    int checked = 0;
    for (const std::string& name : exampleMaps()) {
        std::string text;
        ASSERT_TRUE(readMaybeCompressed(std::string(kExamplesFolder) + "/" + name, text)) << name;
        const std::string orientation = orientationOf(text);
        if (orientation != "orthogonal" && orientation != "isometric") continue;
        SCOPED_TRACE(name);
        engine::TmxMap map;
        const engine::TmxLoadResult result = map.loadFromFile(name, reader);
        ASSERT_TRUE(result) << result.error;
        EXPECT_FALSE(map.tilesets().empty());
        EXPECT_FALSE(map.drawOrder().empty());
        // Every painted cell must belong to a tileset: wrong decoding would give stray gids.
        for (const engine::TmxLayer& layer : map.layers()) {
            EXPECT_EQ(layer.tiles.size(), size_t(layer.width) * size_t(layer.height)) << layer.name;
            for (uint32_t raw : layer.tiles) {
                if ((raw & ~engine::kTmxFlipMask) == 0) continue;
                const engine::TmxTileset* tileset = nullptr;
                int local = 0;
                ASSERT_TRUE(map.tileForGid(raw, tileset, local)) << layer.name << " gid " << raw;
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
}
