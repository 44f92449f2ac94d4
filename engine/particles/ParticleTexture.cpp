/*
 * Finds the texture for a particle config by trying sources in a fixed order and stopping at the
 * first that yields one. particleTextureFor asks loadNamedTexture, then looks for an embedded
 * image decoded earlier, then calls decodeParticleImageData, and ends at defaultParticleTexture.
 * Results share the TextureCache: files enter through addImage, decoded images and the dot under
 * bracketed keys. decodeParticleImageData touches no cache itself, so its caller stores the
 * result.
 */
#include "engine/particles/ParticleTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/Codec.h"
#include "engine/data/ResourceName.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Cache keys that no file name can take (file names never start with '<').
const char* const kDotKey = "<particle dot>";
const std::string kEmbeddedKeyPrefix = "<particle data>";

constexpr int kDotSize = 16;
// 4096 * 4096 pixels times 4 gives 67108864 bytes, the output limit handed to gzipInflate.
constexpr size_t kMaxEmbeddedBytes = 4 * kParticleTextureMaxPixels;  // enough for any PNG of that size

bool isGzip(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

// The bytes are widened before shifting: a promoted int would overflow at 24 bits for values from
// 0x80 up.
uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

/// A PNG whose header claims more pixels than we allow would make the decoder allocate the lot.
bool pngTooLarge(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
    // PNG keeps width and height at offsets 16 and 20, hence the 24-byte minimum above. In 32 bits
    // 65536 x 65536 would wrap to 0 and pass the limit.
    const uint64_t width = bigEndian32(&bytes[16]), height = bigEndian32(&bytes[20]);
    return width * height > kParticleTextureMaxPixels;
}

Texture2D* loadNamedTexture(const std::string& plist, const std::string& textureName) {
    if (textureName.empty()) return nullptr;
    const std::string folder = folderOfName(plist);
    std::string resolved;
    if (resolveResourceName(folder, textureName, resolved) && FileUtils::getInstance()->isFileExist(resolved))
        return TextureCache::getInstance()->addImage(resolved);
    // Exporters often store the path on the artist's machine; the image itself sits next to the plist.
    const size_t slash = textureName.find_last_of('/');
    // Only a name with a slash gets this second try: "art/fx/spark.png" becomes "spark.png" in the
    // plist's folder.
    if (slash != std::string::npos && resolveResourceName(folder, textureName.substr(slash + 1), resolved) &&
        FileUtils::getInstance()->isFileExist(resolved))
        return TextureCache::getInstance()->addImage(resolved);
    return nullptr;
}

}  // namespace

Texture2D* defaultParticleTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* dot = cache->getTextureForKey(kDotKey)) return dot;
    std::vector<uint8_t> pixels(size_t(kDotSize) * kDotSize * 4, 255);
    const float centre = (kDotSize - 1) * 0.5f, radius = kDotSize * 0.5f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            const float d = std::hypot(float(x) - centre, float(y) - centre) / radius;
            const float falloff = std::max(0.f, 1.f - d);
            // Only alpha is written, so colour stays white even where the dot is transparent.
            // Pixel (7, 7) has d = 0.088 and alpha 212; corner (0, 0) has d = 1.33, which the
            // clamp turns into alpha 0.
            pixels[size_t(y * kDotSize + x) * 4 + 3] = uint8_t(std::lround(255.f * falloff * falloff));
        }
    }
    Texture2D* dot = Texture2D::createWithRGBA(pixels.data(), kDotSize, kDotSize);
    cache->addTexture(kDotKey, dot);
    return dot;
}

Texture2D* decodeParticleImageData(const std::string& base64) {
    std::vector<uint8_t> packed;
    if (base64.empty() || !base64Decode(base64, packed) || packed.empty()) return nullptr;
    std::vector<uint8_t> image;
    if (isGzip(packed)) {
        if (gzipInflate(packed, kMaxEmbeddedBytes, image) != CodecResult::Ok) return nullptr;
    } else {
        image.swap(packed);
    }
    if (image.empty() || pngTooLarge(image)) return nullptr;
    // SDL reads straight from image without copying, so the vector must outlive the load. The 1
    // passed to IMG_Load_RW makes it close rw, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), int(image.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return nullptr;
    Texture2D* texture = Texture2D::createWithSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

Texture2D* particleTextureFor(const ParticleConfig& config, const std::string& plist) {
    if (Texture2D* named = loadNamedTexture(plist, config.textureFileName)) return named;
    if (!config.textureImageData.empty()) {
        const std::string key = kEmbeddedKeyPrefix + plist;
        TextureCache* cache = TextureCache::getInstance();
        // Looked up before decoding, so a plist used again skips the base64, gzip and PNG work.
        if (Texture2D* cached = cache->getTextureForKey(key)) return cached;
        if (Texture2D* embedded = decodeParticleImageData(config.textureImageData)) {
            cache->addTexture(key, embedded);
            return embedded;
        }
        // A failure is not cached: the next call for this plist decodes and logs again.
        logVerbose(plist + ": unreadable textureImageData");
    } else if (!config.textureFileName.empty()) {
        logVerbose(plist + ": particle texture \"" + config.textureFileName + "\" not found");
    }
    return defaultParticleTexture();
}

}  // namespace engine
