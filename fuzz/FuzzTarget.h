#pragma once
// One fuzz target is one reader entry point fed arbitrary bytes. A target registers itself by name with
// ZEMBRAK_FUZZ_TARGET; the libFuzzer program built for it (fuzz_<name>) calls it for every input, and the regression
// test of the normal build calls it for every file under tests/data/fuzz-regressions/<name>/.
//
//   ZEMBRAK_FUZZ_TARGET(plist) {
//       engine::Value root;
//       engine::parsePlist(fuzz::text(data, size), root);
//   }

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry entry;
};

/// Every target linked into the program, in no particular order.
std::vector<Target>& targets();
/// The target of that name, or null.
const Target* findTarget(const std::string& name);

struct Registration {
    Registration(const char* name, Entry entry) { targets().push_back({name, entry}); }
};

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder made once per process (removed at exit) that the file layer is pointed at: "res/" is the
/// resource root and "save/" the writable directory. Returns the folder with a trailing '/'.
const std::string& scratchFolder();
/// Points the file layer at the scratch folder (resource root "res", writable "save", no search paths).
void useScratchFiles();
/// Points the file layer at the built asset tree (the shipped maps with their generated tilesets).
void useBuiltAssets();
/// Writes bytes to the scratch resource root (folders made on the way); returns the full path.
std::string writeResource(const std::string& relative, const uint8_t* data, size_t size);
std::string writeResource(const std::string& relative, const std::string& bytes);
/// Writes bytes to the scratch writable directory; returns the full path.
std::string writeWritable(const std::string& relative, const uint8_t* data, size_t size);

/// A headless Director at the game's design size (no window): scenes, actions and nodes work, nothing
/// is drawn. Made once; the autorelease pool is drained by dropObjects().
void headlessDirector();
/// A Director drawing into a small offscreen window through SDL's software renderer, so that what a
/// reader let through also reaches the renderer. False when SDL cannot make one (then nothing draws).
bool offscreenRenderer();
/// Releases what the input made: the running scene's children, the caches of frames and textures, the
/// autorelease pool.
void dropObjects();

}  // namespace fuzz

#define ZEMBRAK_FUZZ_CONCAT2(a, b) a##b
#define ZEMBRAK_FUZZ_CONCAT(a, b) ZEMBRAK_FUZZ_CONCAT2(a, b)
#define ZEMBRAK_FUZZ_TARGET(name)                                                                         \
    static void ZEMBRAK_FUZZ_CONCAT(fuzz_, name)(const uint8_t* data, size_t size);                       \
    static const ::fuzz::Registration ZEMBRAK_FUZZ_CONCAT(fuzz_registration_, name)(#name,                \
                                                                                    &ZEMBRAK_FUZZ_CONCAT(fuzz_, name)); \
    static void ZEMBRAK_FUZZ_CONCAT(fuzz_, name)(const uint8_t* data, size_t size)
