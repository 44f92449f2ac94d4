// Damaged copies of particle files (both emitter types, and one with its image embedded): each gives no
// system or a system within the particle cap that runs and draws a few frames in a software renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/Value.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "support/Damage.h"
#include "support/TestApp.h"

namespace {

using engine::ParticleSystemQuad;

std::string testFile(const std::string& name) {
    std::string text;
    std::ifstream in(std::string(ZEMBRAK_TEST_DATA) + "/" + name, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

TEST(DamagedParticleFile, GivesNoSystemOrOneThatRunsAndDraws) {
    engine_test::TestApp app;
    if (!app.startRenderer(568, 320)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    app.writeResource("particles/spark.png", testFile("particles/spark.png"));
    engine::Scene* scene = app.runScene();
    int made = 0, refused = 0;
    uint32_t seed = 11;
    for (const char* name : {"particles/gravity.plist", "particles/radial.plist", "particles/embedded.plist"}) {
        const std::string original = testFile(name);
        ASSERT_FALSE(original.empty()) << name;
        damage::Damager damager(original, "<dict>", seed++);
        for (int round = 0; round < 140; ++round) {
            const std::string damaged = damager.variant(round);
            app.writeResource("particles/damaged.plist", damaged);
            ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/damaged.plist");
            // The documented refusal: the file must not hold an emitter dictionary.
            engine::Value root;
            const bool parsed = engine::parsePlist(damaged, root) && root.type() == engine::Value::Type::Dict;
            const double count = root.asMap().at("maxParticles").asDouble();
            const bool emitter = parsed && std::isfinite(count) && count >= 1.0;
            if (!ps) {
                ++refused;
                EXPECT_FALSE(emitter) << name << " round " << round;
                continue;
            }
            ++made;
            EXPECT_GE(ps->getTotalParticles(), 1);
            EXPECT_LE(ps->getTotalParticles(), engine::kParticleMaxCount);
            ps->setPosition(284.f, 160.f);
            scene->addChild(ps);
            app.advance(3);
            EXPECT_LE(ps->getParticleCount(), ps->getTotalParticles());
            ps->removeFromParent();
        }
    }
    app.advance(1);
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
