#pragma once
// The texture of a particle file: the image named by textureFileName next to the plist, else the image
// embedded in textureImageData (base64 of a gzipped or plain PNG), else a small soft white dot.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;
struct ParticleConfig;

/// Embedded images larger than this (in pixels) are refused before decoding.
constexpr uint64_t kParticleTextureMaxPixels = 4096ull * 4096ull;

/// Never null: falls back to defaultParticleTexture(). Loaded textures are kept in the TextureCache.
Texture2D* particleTextureFor(const ParticleConfig& config, const std::string& plist);
/// A 16 x 16 white dot whose alpha falls off towards the rim, made in code once.
Texture2D* defaultParticleTexture();
/// Decodes textureImageData; null when it is not base64 of a readable (optionally gzipped) image.
Texture2D* decodeParticleImageData(const std::string& base64);

}  // namespace engine
