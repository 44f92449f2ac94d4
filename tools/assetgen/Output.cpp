/*
 * Turns text, canvases and copied files into bytes and settles for each path whether it is
 * skipped, left alone or written. Whatever is not skipped or failed earlier goes through write(),
 * where each call raises exactly one of the four counters. The skip test comes first, so a
 * provided path costs no encoding and no reading.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Png.h"
#include "Raster.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// False means the file could not be opened; an empty file is a success with no bytes.
bool readWhole(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

Output::Output(std::string outRoot, std::string sourceRoot)
    : outRoot_(std::move(outRoot)), sourceRoot_(std::move(sourceRoot)) {}

bool Output::providedBySource(const std::string& relative) const {
    if (sourceRoot_.empty()) return false;
    // With an error code, a path that cannot be examined counts as not provided instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(sourceRoot_) / relative, ec);
}

bool Output::setProvidedBySource(const std::vector<std::string>& relatives) {
    size_t provided = 0;
    for (const std::string& r : relatives) provided += providedBySource(r) ? 1 : 0;
    if (provided == 0) return false;
    if (provided < relatives.size()) {
        std::string names;
        for (const std::string& r : relatives) names += (names.empty() ? "" : ", ") + r;
        std::fprintf(stderr, "assetgen: the source tree holds only part of %s; none of it is generated\n",
                     names.c_str());
    }
    // The whole set counts as skipped, even files the source lacks: one present out of two adds 2.
    // The caller must then write none of them.
    skipped_ += static_cast<int>(relatives.size());
    return true;
}

bool Output::write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    if (providedBySource(relative)) {
        ++skipped_;
        return true;
    }
    const fs::path target = fs::path(outRoot_) / relative;
    std::vector<uint8_t> existing;
    if (readWhole(target, existing) && existing == bytes) {
        ++unchanged_;
        return true;
    }
    // The error code is not looked at: without the directory the stream fails to open, and the
    // test after the write reports that.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        fail("cannot write " + target.string());
        return false;
    }
    ++written_;
    return true;
}

bool Output::writeText(const std::string& relative, const std::string& text) {
    return write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Output::writePng(const std::string& relative, const Canvas& canvas) {
    if (providedBySource(relative)) {
        ++skipped_;
        return true;
    }
    const std::vector<uint8_t> png = encodePng(canvas.width(), canvas.height(), canvas.toRgba8());
    if (png.empty()) {
        fail("cannot encode " + relative);
        return false;
    }
    return write(relative, png);
}

bool Output::copyFile(const std::string& from, const std::string& relative) {
    std::vector<uint8_t> bytes;
    if (providedBySource(relative)) {
        ++skipped_;
        return true;
    }
    // An empty source file is a failure too, since readWhole() alone would accept it.
    if (from.empty() || !readWhole(from, bytes) || bytes.empty()) {
        fail("cannot read " + (from.empty() ? std::string("(no file given)") : from) + " for " + relative);
        return false;
    }
    return write(relative, bytes);
}

void Output::fail(const std::string& message) {
    ++failures_;
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
}

}  // namespace assetgen
