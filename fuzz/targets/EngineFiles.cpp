// The engine's other readers: plist, sprite sheets, particle files, layouts with their timelines, input
// scripts and the settings store. Whatever a reader accepts is also used the way the game uses it
// (frames and particles drawn, layouts run), so that a value it lets through is exercised too.

#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/Value.h"
#include "engine/input/InputScript.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string testFile(const std::string& name) {
    std::ifstream in(std::string(ZEMBRAK_SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frames drawn per input: enough for a particle system to emit and move.
constexpr int kFramesPerInput = 3;

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->runFrame(true);
}

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

}  // namespace

ZEMBRAK_FUZZ_TARGET(plist) {
    engine::Value root;
    engine::parsePlist(fuzz::text(data, size), root);
}

ZEMBRAK_FUZZ_TARGET(sprite_sheet) {
    static const bool images = [] {
        fuzz::useScratchFiles();
        const std::string image = testFile("layouts/ui.png");
        for (const char* name : {"sheets/hub.png", "sheets/botPatrol.png", "sheets/sheet.png"})
            fuzz::writeResource(name, image);
        return true;
    }();
    (void)images;
    fuzz::useScratchFiles();
    fuzz::offscreenRenderer();
    fuzz::writeResource("sheets/fuzzed.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile("sheets/fuzzed.plist")) {
        // The frames the sheet names (those it added are found by name; the others are null).
        engine::Value sheet;
        engine::parsePlist(fuzz::text(data, size), sheet);
        for (const auto& [name, unused] : sheet.asMap().at("frames").asMap().entries()) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
            if (!sprite) continue;
            sprite->setPosition(568.f, 320.f);
            scene()->addChild(sprite);
        }
        runFrames(1);
    }
    fuzz::dropObjects();
}

ZEMBRAK_FUZZ_TARGET(particles) {
    static const bool texture = [] {
        fuzz::useScratchFiles();
        fuzz::writeResource("particles/spark.png", testFile("particles/spark.png"));
        return true;
    }();
    (void)texture;
    fuzz::useScratchFiles();
    fuzz::offscreenRenderer();
    fuzz::writeResource("particles/fuzzed.plist", data, size);
    if (engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::create("particles/fuzzed.plist")) {
        ps->setPosition(568.f, 320.f);
        scene()->addChild(ps);
        runFrames(kFramesPerInput);
    }
    fuzz::dropObjects();
}

ZEMBRAK_FUZZ_TARGET(layout) {
    fuzz::headlessDirector();
    const std::string xml = fuzz::text(data, size);
    engine::Node* root = engine::CSLoader::createNodeFromXml(xml, "fuzzed.layout");
    engine::ActionTimeline* timeline = engine::CSLoader::createTimelineFromXml(xml, "fuzzed.layout");
    if (root) {
        scene()->addChild(root);
        if (timeline) {
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
        engine::Director::getInstance()->runFrame(false);
    }
    fuzz::dropObjects();
}

ZEMBRAK_FUZZ_TARGET(input_script) {
    // What was read is written back and read again, as a recording of a replay is.
    const engine::InputScriptResult result = engine::parseInputScript(fuzz::text(data, size));
    std::string written;
    for (const engine::InputEvent& event : result.events) {
        written += engine::formatInputEvent(event) + "\n";
        if (event.kind == engine::InputEvent::Kind::Node) engine::touchesForNode(event, engine::Vec2(568.f, 320.f));
        if (event.kind == engine::InputEvent::Kind::Swipe) engine::touchesForSwipe(event, engine::Vec2(568.f, 320.f));
    }
    engine::parseInputScript(written);
}

ZEMBRAK_FUZZ_TARGET(settings_store) {
    fuzz::useScratchFiles();
    fuzz::writeWritable("UserDefault.txt", data, size);
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->getIntegerForKey("savedBitcoins");
    store->setIntegerForKey("written", 1);  // writes back what was read
    engine::UserDefault::destroyInstance();
}
