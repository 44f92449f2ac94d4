#pragma once
// Test fixtures of the data readers: reading files of tests/data and whole folders.

#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/TmxMap.h"

namespace datatest {

inline bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// A file of tests/data by its name there ("tmx/encodings.tmx"); "" when missing.
inline std::string fixture(const std::string& name) {
    std::string text;
    readWholeFile(std::string(ZEMBRAK_TEST_DATA) + "/" + name, text);
    return text;
}

/// Reads resolved names under a folder of the disk, as the resource root would.
inline engine::TmxFileReader folderReader(const std::string& root) {
    return [root](const std::string& name, std::string& text) { return readWholeFile(root + "/" + name, text); };
}

}  // namespace datatest
