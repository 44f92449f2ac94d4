// The built asset tree holds everything the asset list names: every file, every sprite sheet with
// every listed frame inside its texture, every layout with the children and animations the game
// looks up in it, and a level tileset that the map reader accepts. Each test
// names all the missing items at once. The generator's output is also checked to be the same bytes
// on a second run.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AssetList.h"
#include "support/TempDir.h"
#include "engine/base/Ref.h"
#include "engine/data/TmxMap.h"
#include "engine/data/Value.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

// Two roots are in play: the list, and the sources handed to the generator, come from here, while
// the files under test are read from ZEMBRAK_ASSETS. kListFile is built from this string, so it
// must stay below it; constants of one file are initialised from top to bottom.
const std::string kSourceAssets = std::string(ZEMBRAK_TEST_DATA) + "/../../assets";
const std::string kListFile = kSourceAssets + "/manifest/assets.list";
const std::string kTileset = "levels/SD/maps/tilesets/network.tsx";
// The tile count must be a whole multiple of the columns, because the expected image height comes
// from an integer division of the two.
constexpr int kTilesetTiles = 75;
constexpr int kTilesetColumns = 15;
constexpr int kTilesetCell = 128;

// A file that can't be opened gives an empty string, just as an empty file does, so a caller that
// must tell them apart has to check first. Binary mode keeps the bytes as stored, which the
// generator test compares.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts a new indented line for each item, so the result can follow a message directly; no items
// give an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += "\n  " + item;
    return out;
}

// Each test gets a freshly parsed list and engine singletons pointed at the built tree. The tests
// collect their faults in a vector and check it once at the end, so that one run shows them all. A
// fatal failure in SetUp skips the test body, but TearDown still runs.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"interfaces/SD", "levels/SD"});
        list = parseAssetList(readWhole(kListFile));
        // A line the parser refuses adds nothing to the list, so its asset would go unchecked
        // without a sign. That is why any error here ends the test before its body starts.
        ASSERT_TRUE(list.errors.empty()) << kListFile << joined(list.errors);
        ASSERT_FALSE(list.sheets.empty()) << kListFile << " lists no sheets";
    }
    // The engine objects are shared by the whole process. Without this, frames, textures and
    // search paths of one test would still be there for the next one and could hide a missing
    // asset.
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::destroyInstance();
    }

    AssetList list;
};

TEST_F(ContentTest, EveryListedFileExistsAndIsNotEmpty) {
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const auto& [kind, names] : list.files) {
        for (const std::string& name : names) {
            ++checked;
            // The lookup goes through the engine, so a listed name counts as present when the
            // resource root or a search path leads to it.
            const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
            std::error_code ec;
            // The order matters: an unresolved name never reaches file_size, and ec is read only
            // after file_size has set it. On failure file_size returns the largest value, not 0,
            // so the comparison with 0 alone would let an unreadable file pass.
            if (full.empty() || fs::file_size(full, ec) == 0 || ec) missing.push_back(kind + ": " + name);
        }
    }
    // Guards against a list whose sections are all empty, for which the loop would find nothing
    // missing.
    EXPECT_GT(checked, 0u);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << checked << " files missing or empty:" << joined(missing);
}

TEST_F(ContentTest, EveryParticleTextureDecodes) {
    std::vector<std::string> missing;
    for (const std::string& name : list.files["particles"]) {
        const engine::Value plist = engine::readPlistFile(name);
        const std::string texture = plist.asMap().at("textureFileName").asString();
        // The texture is named relative to the emitter's own folder. For "fx/a.plist" the slash is
        // at 2, so the folder is the first 3 characters, "fx/". Without a slash, npos + 1 wraps to
        // 0 and the folder is empty.
        const std::string folder = name.substr(0, name.find_last_of('/') + 1);
        if (texture.empty()) {
            // The format may also embed the texture instead of naming it.
            if (plist.asMap().at("textureImageData").asString().empty()) missing.push_back(name + " (no texture)");
        } else if (!engine::TextureCache::getInstance()->addImage(folder + texture)) {
            missing.push_back(name + ": " + folder + texture);
        }
    }
    EXPECT_TRUE(missing.empty()) << "particle textures missing or not decodable:" << joined(missing);
}

TEST_F(ContentTest, EverySheetLoadsWithEveryListedFrameInsideItsTexture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> missing;
    for (const ListedSheet& sheet : list.sheets) {
        // Sheets share frame names (every avatar skin has the same ones): check each on its own.
        cache->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        if (!cache->addSpriteFramesWithFile(sheet.plist)) {
            missing.push_back(sheet.plist + " (does not load, or its texture does not decode)");
            continue;
        }
        for (const std::string& frame : sheet.frames) {
            // The lookup sees just the current sheet's frames, since the cache was emptied before
            // loading it; a frame that only another sheet has is therefore reported.
            engine::SpriteFrame* f = cache->getSpriteFrameByName(frame);
            if (!f) {
                missing.push_back(sheet.plist + ": " + frame);
                continue;
            }
            const engine::Rect& r = f->getRect();
            const engine::Texture2D* t = f->getTexture();
            // The far edges may touch the texture's border but not pass it: in a texture 128
            // pixels wide, a frame at x 100 may be 28 wide, not 29. The test for t comes first
            // because the later terms read its size.
            const bool inside = t && r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0 &&
                                r.origin.x + r.size.width <= t->getPixelsWide() &&
                                r.origin.y + r.size.height <= t->getPixelsHigh();
            if (!inside) missing.push_back(sheet.plist + ": " + frame + " (rectangle outside the texture)");
        }
        engine::AutoreleasePool::instance().drain();
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " sheets or frames missing:" << joined(missing);
}

/// The first node called `name` in the tree below `root`, depth first.
engine::Node* findBelow(engine::Node* root, const std::string& name) {
    // The root itself is never compared, only what lies below it. A child's whole subtree is
    // searched before its next sibling, so with equal names a deep node under the first child wins
    // over a direct second child.
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (engine::Node* found = findBelow(child, name)) return found;
    }
    return nullptr;
}

/// A timeline track's node: "" is the root, "a/b" finds b below a.
engine::Node* findTarget(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::stringstream steps(path);
    // An empty path yields no step, which leaves the root as the answer. Each step searches at any
    // depth, so "a/b" also accepts a b further down. The loop stops at the first step not found,
    // since findBelow needs a node to start from; it doesn't go back to try another a.
    for (std::string step; node && std::getline(steps, step, '/');) node = findBelow(node, step);
    return node;
}

/// Names of sprite frames the layout's XML uses: "frame" attributes and the keys of frame tracks.
std::vector<std::string> framesUsedBy(const std::string& xml) {
    std::vector<std::string> frames;
    pugi::xml_document doc;
    // Text that doesn't parse gives an empty list and no error, so the caller has to find out by
    // itself that a layout is broken; the layout test does so by loading it first.
    if (!doc.load_string(xml.c_str())) return frames;
    for (pugi::xpath_node n : doc.select_nodes("//*[@frame]")) {
        // A key is left out here because its sprite name is taken from the "value" attribute, by
        // the second query. Names used more than once stay in the list more than once.
        if (std::string(n.node().name()) != "key") frames.push_back(n.node().attribute("frame").value());
    }
    for (pugi::xpath_node n : doc.select_nodes("//track[@property='frame']/key")) {
        frames.push_back(n.node().attribute("value").value());
    }
    return frames;
}

std::vector<std::string> particleFilesUsedBy(const std::string& xml) {
    std::vector<std::string> files;
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return files;
    // pugixml gives an empty string for an absent attribute, so a particle without a file still
    // adds an entry.
    for (pugi::xpath_node n : doc.select_nodes("//particle")) files.push_back(n.node().attribute("file").value());
    return files;
}

// Each layout goes through the path lookup, then the loader, then checks of its nodes, animations
// and tracks, and last its raw XML, which names the frames and emitters. The first two steps skip
// the rest of the layout on failure, because the later ones need a loaded tree and timeline.
TEST_F(ContentTest, EveryListedLayoutHasItsChildrenAnimationsAndFrames) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> faults;
    for (const ListedLayout& layout : list.layouts) {
        // The game names a layout by its ".csb" name, found through the search paths.
        const std::string csb = fs::path(layout.file).stem().string() + ".csb";
        const std::string wanted = files->fullPathForFilename(layout.file);
        // For "interfaces/SD/fxLoot.layout" the name is "fxLoot.csb", and looking that up must
        // lead back to the same file; another file of that name found first would be loaded
        // instead. The test for an empty path is needed because two failed lookups would compare
        // as equal.
        if (wanted.empty() || files->fullPathForFilename(engine::CSLoader::layoutFileName(csb)) != wanted) {
            faults.push_back(layout.file + ": \"" + csb + "\" does not find this file");
            continue;
        }
        // Each layout must load the sheets it draws from itself.
        cache->removeSpriteFrames();
        engine::Node* root = engine::CSLoader::createNode(csb);
        engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(csb);
        if (!root || root->getChildrenCount() == 0 || !timeline) {
            faults.push_back(layout.file + " (does not load, or holds no nodes)");
            continue;
        }
        for (const std::string& child : layout.children) {
            if (!findBelow(root, child)) faults.push_back(layout.file + ": no child " + child);
        }
        for (const std::string& name : layout.animations) {
            const engine::AnimationInfo info = timeline->getAnimationInfo(name);
            // The info fetched above is used only once the name is known to exist.
            if (!timeline->isAnimationInfoExists(name)) {
                faults.push_back(layout.file + ": no animation " + name);
            } else if (info.endIndex <= info.startIndex) {
                // Start and end must differ: an animation from 10 to 10 counts as a fault.
                faults.push_back(layout.file + ": animation " + name + " has no length");
            }
        }
        for (const engine::TimelineTrack& track : timeline->getTracks()) {
            if (!findTarget(root, track.target)) faults.push_back(layout.file + ": a track animates no node: " + track.target);
        }
        const std::string xml = readWhole(wanted);
        for (const std::string& frame : framesUsedBy(xml)) {
            // This works only after createNode and before the next layout empties the cache: what
            // the cache holds now is what loading this layout brought in.
            if (!cache->getSpriteFrameByName(frame)) faults.push_back(layout.file + ": frame " + frame + " not loaded");
        }
        for (const std::string& emitter : particleFilesUsedBy(xml)) {
            // A missing emitter would only leave an empty node of the particle's name.
            if (files->fullPathForFilename(emitter).empty()) faults.push_back(layout.file + ": no particle file " + emitter);
        }
        // Root and timeline aren't used past this point, so the pool can let go of this layout's
        // objects before the next one loads.
        engine::AutoreleasePool::instance().drain();
    }
    EXPECT_FALSE(list.layouts.empty()) << kListFile << " lists no layouts";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << joined(faults);
}

TEST_F(ContentTest, LevelTilesetCoversItsGidsWithADecodableImage) {
    // A level map refers to the tileset from its own folder, as the shipped levels do.
    const std::string map =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"isometric\" renderorder=\"right-down\" width=\"2\" height=\"1\" "
        "tilewidth=\"128\" tileheight=\"64\">\n"
        " <tileset firstgid=\"1\" source=\"tilesets/network.tsx\"/>\n"
        " <layer name=\"nodes0\" width=\"2\" height=\"1\"><data encoding=\"csv\">18,75</data></layer>\n"
        "</map>\n";
    engine::TmxMap tmx;
    const engine::TmxLoadResult loaded = tmx.loadFromString(map, "levels/SD/maps");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(tmx.tilesets().size(), 1u);
    const engine::TmxTileset& tileset = tmx.tilesets().front();
    // The source is expected resolved against the folder given to loadFromString: "levels/SD/maps"
    // and "tilesets/network.tsx" give kTileset.
    EXPECT_EQ(tileset.source, kTileset);
    EXPECT_EQ(tileset.firstGid, 1u);
    EXPECT_EQ(tileset.tileCount, kTilesetTiles);
    EXPECT_EQ(tileset.columns, kTilesetColumns);
    EXPECT_EQ(tileset.tileWidth, kTilesetCell);
    EXPECT_EQ(tileset.tileHeight, kTilesetCell);
    const engine::TmxTileset* holder = nullptr;
    int localId = -1;
    // With a first gid of 1, gid 75 is the last tile and has local id 74; gid 76 belongs to no
    // tileset and must be refused.
    EXPECT_TRUE(tmx.tileForGid(kTilesetTiles, holder, localId));
    EXPECT_EQ(localId, kTilesetTiles - 1);
    EXPECT_FALSE(tmx.tileForGid(kTilesetTiles + 1, holder, localId));

    engine::Texture2D* image = engine::TextureCache::getInstance()->addImage(tileset.image.source);
    ASSERT_NE(image, nullptr) << tileset.image.source << " does not decode";
    EXPECT_EQ(image->getPixelsWide(), kTilesetColumns * kTilesetCell);
    // 75 tiles in 15 columns make 5 rows, so the image must be 1920 by 640 pixels. The two checks
    // below compare the size the tileset states with the decoded one.
    EXPECT_EQ(image->getPixelsHigh(), kTilesetTiles / kTilesetColumns * kTilesetCell);
    EXPECT_EQ(tileset.image.width, image->getPixelsWide());
    EXPECT_EQ(tileset.image.height, image->getPixelsHigh());
}

/// Every file of `dir` (recursively), relative to it.
std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms report trouble in ec instead of throwing. The walk then ends and the
    // files found so far are returned, so a folder that can't be opened gives an empty list.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).string());
    }
    return out;
}

TEST_F(ContentTest, GeneratorWritesTheSameBytesAgainOnOneThread) {
    const std::string generator = std::string(ZEMBRAK_ASSETS) + "/../tools/assetgen/assetgen";
    // The generator is optional: a tree without it skips this test rather than failing it.
    if (!fs::exists(generator)) GTEST_SKIP() << "no generator at " << generator;
    TempDir out;
    ASSERT_FALSE(out.path().empty());
    // Two skins keep the run short; the built tree was drawn with every thread of the machine.
    const std::string command = "'" + generator + "' --only art --avatars 2 --jobs 1 --out '" + out.path() +
                                "' --source '" + kSourceAssets + "'";
    const int status = std::system(command.c_str());
    // The exit code means something only if the process ended by itself, so WIFEXITED is asked
    // first; a generator killed by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const std::vector<std::string> written = filesUnder(out.path());
    // Ensures there is something to compare, as an empty output folder would leave no differences.
    EXPECT_GT(written.size(), 20u);
    std::vector<std::string> differing;
    // The walk goes over the new output, not the built tree, because this run draws only a part of
    // the assets. A file the built tree lacks reads as empty and so counts as differing.
    for (const std::string& name : written) {
        if (readWhole(out.path() + name) != readWhole(std::string(ZEMBRAK_ASSETS) + "/" + name)) {
            differing.push_back(name);
        }
    }
    EXPECT_TRUE(differing.empty()) << "differ from the built tree:" << joined(differing);
}

}  // namespace
