// Reading Particle Designer plists: both emitter types, textures (named, embedded, missing), and files
// that are missing or are no emitter at all.

#include <gtest/gtest.h>

#include <string>

#include "ParticleFixture.h"
#include "engine/particles/ParticleTexture.h"

using engine::ParticleEmitterMode;
using engine::ParticlePositionType;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using particletest::ParticleSceneTest;

// Every expected number has to match what gravity.plist holds, so the file and this list change
// together. Where a value and its variance are both checked they differ, such as speed 60 and 15,
// so a reader that swaps the two keys fails here.
TEST_F(ParticleSceneTest, GravityEmitterReadsEveryKey) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/gravity.plist");
    ASSERT_NE(ps, nullptr);
    const engine::ParticleConfig& c = ps->getConfig();
    EXPECT_EQ(c.mode, ParticleEmitterMode::GRAVITY);
    EXPECT_EQ(ps->getTotalParticles(), 100);
    // By the Particle Designer convention -1 means the emitter never stops by itself; 0 would be a
    // single burst.
    EXPECT_FLOAT_EQ(ps->getDuration(), -1.f);
    EXPECT_EQ(ps->getPositionType(), ParticlePositionType::GROUPED);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50.f);  // 100 particles / 2 s
    // The source position in the file becomes the node's own position, so a caller that wants the
    // effect elsewhere sets the position after creation.
    EXPECT_EQ(ps->getPosition(), engine::Vec2(160.f, 240.f));
    EXPECT_EQ(c.sourcePositionVariance, engine::Vec2(20.f, 2.f));
    EXPECT_EQ(c.gravity, engine::Vec2(0.f, -30.f));
    EXPECT_FLOAT_EQ(c.speed.value, 60.f);
    EXPECT_FLOAT_EQ(c.speed.variance, 15.f);
    EXPECT_FLOAT_EQ(c.angle.value, 90.f);
    EXPECT_FLOAT_EQ(c.angle.variance, 10.f);
    EXPECT_FLOAT_EQ(c.lifespan.variance, 0.5f);
    EXPECT_FLOAT_EQ(c.startSize.value, 16.f);
    EXPECT_FLOAT_EQ(c.finishSize.variance, 1.f);
    EXPECT_FLOAT_EQ(c.startColor.r.value, 0.1f);
    EXPECT_FLOAT_EQ(c.startColor.g.variance, 0.1f);  // "startColorVarianceGreen"
    EXPECT_FLOAT_EQ(c.finishColor.b.value, 0.5f);
    EXPECT_FLOAT_EQ(c.rotationEnd.value, 180.f);
    EXPECT_FLOAT_EQ(c.radialAcceleration.value, 5.f);
    EXPECT_FLOAT_EQ(c.radialAcceleration.variance, 3.f);
    // A negative value shows that the sign survives reading.
    EXPECT_FLOAT_EQ(c.tangentialAcceleration.value, -7.f);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration.variance, 1.f);
    EXPECT_EQ(ps->getBlendMode(), engine::BlendMode::Additive);  // destination factor GL_ONE
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);  // spark.png next to the plist
}

// Goes through the base class factory, which must still hand back a drawable quad system; the cast
// below relies on that.
TEST_F(ParticleSceneTest, RadialEmitterReadsRadiiAndFindsTextureByBaseName) {
    ParticleSystem* ps = ParticleSystem::create("particles/radial.plist");
    ASSERT_NE(ps, nullptr);
    const engine::ParticleConfig& c = ps->getConfig();
    EXPECT_EQ(c.mode, ParticleEmitterMode::RADIUS);
    EXPECT_EQ(ps->getTotalParticles(), 30);
    EXPECT_EQ(ps->getPositionType(), ParticlePositionType::FREE);  // no positionType key
    EXPECT_FLOAT_EQ(c.maxRadius.value, 120.f);
    EXPECT_FLOAT_EQ(c.maxRadius.variance, 10.f);
    EXPECT_FLOAT_EQ(c.minRadius.value, 5.f);
    EXPECT_FLOAT_EQ(c.minRadius.variance, 1.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond.value, 45.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond.variance, 4.f);
    auto* quad = dynamic_cast<ParticleSystemQuad*>(ps);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->getBlendMode(), engine::BlendMode::Alpha);
    // The file names the artist's absolute path; the image next to the plist is used.
    EXPECT_EQ(quad->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("particles/spark.png"));
}

// The factories refuse with null and never with an empty system, so callers must check the result.
// The list mixes bad content with bad names: an absolute path, a path that climbs out of the
// resource root and an empty name.
TEST_F(ParticleSceneTest, FilesThatAreNoEmitterGiveNull) {
    for (const char* name : {"particles/none.plist", "particles/malformed.plist", "particles/arrayRoot.plist",
                             "particles/notEmitter.plist", "particles/zeroParticles.plist", "particles/spark.png",
                             "/etc/passwd", "../particles/gravity.plist", ""}) {
        EXPECT_EQ(ParticleSystemQuad::create(name), nullptr) << name;
        // Both factories get the same names, so neither can become more lenient than the other.
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
    }
}

// Too large a count is cut to the limit and the system is still made, while a count below one is
// refused.
TEST_F(ParticleSceneTest, HugeParticleCountIsCapped) {
    ParticleSystem* ps = ParticleSystem::create("particles/huge.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), engine::kParticleMaxCount);
}

TEST_F(ParticleSceneTest, HugeParticleSizesAreCapped) {
    ParticleSystem* ps = ParticleSystem::create("particles/extreme.plist");  // sizes 1e30 and -1e30
    ASSERT_NE(ps, nullptr);
    // Exact comparison works because clamping yields the limit constant itself. The next check
    // shows that the clamp is symmetric: -1e30 ends at minus the limit, not at zero.
    EXPECT_EQ(ps->getConfig().startSize.value, engine::kParticleSizeLimit);
    EXPECT_EQ(ps->getConfig().finishSize.value, -engine::kParticleSizeLimit);
}

TEST_F(ParticleSceneTest, TextureFallsBackToEmbeddedDataThenToTheSoftDot) {
    struct Case {
        const char* plist;
        // The width tells the sources apart: 2 is the embedded image, 16 the dot, and spark.png
        // would give 4.
        int expectedWidth;
        bool dot;
    };
    const Case cases[] = {
        {"particles/embedded.plist", 2, false},        // named file missing, gzipped PNG in the plist
        {"particles/missingTexture.plist", 16, true},  // nothing to load
        {"particles/escapingTexture.plist", 16, true},  // "../.." leaves the root: refused
        {"particles/badTextureData.plist", 16, true},  // data that does not decode
    };
    for (const Case& c : cases) {
        ParticleSystemQuad* ps = ParticleSystemQuad::create(c.plist);
        ASSERT_NE(ps, nullptr) << c.plist;
        ASSERT_NE(ps->getTexture(), nullptr) << c.plist;
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), c.expectedWidth) << c.plist;
        // The dot is one shared texture, so comparing pointers identifies it; the embedded case
        // must give a different one.
        EXPECT_EQ(ps->getTexture() == engine::defaultParticleTexture(), c.dot) << c.plist;
    }
}

// Needs no scene or files, hence no fixture. The inputs go bad at different stages of decoding,
// and each must end in null so that loading can fall back to the dot.
TEST(ParticleImageData, RefusesWhatIsNoImage) {
    for (const char* data : {"", "!!!not base64!!!", "aGVsbG8gd29ybGQ=" /* "hello world" */,
                             "H4sIAAAAAAAAA2VmZmZm" /* a gzip header over garbage */})
        EXPECT_EQ(engine::decodeParticleImageData(data), nullptr) << data;
}
