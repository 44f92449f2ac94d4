#pragma once
// Decoding of the tiles of a TMX <data> or <chunk> element: XML <tile gid>, CSV, and base64 with
// no, zlib, gzip or zstd compression. Internal to the TMX loader.

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// How the tiles of a <data> element are written.
struct TmxDataFormat {
    std::string encoding;     // "", "csv" or "base64"
    std::string compression;  // "", "zlib", "gzip" or "zstd"
};

/// Checks the format: false with `problem` set for an unknown encoding or compression, or a
/// compression without base64.
bool checkTmxDataFormat(const TmxDataFormat& format, std::string& problem);

/// Decodes exactly `expected` raw gids from `node` into `out`. On failure gives false and sets
/// `problem` to the rest of a sentence that starts with the layer: "holds 399 tiles, expected 400".
bool decodeTmxTiles(const pugi::xml_node& node, const TmxDataFormat& format, size_t expected,
                    std::vector<uint32_t>& out, std::string& problem);

}  // namespace engine
