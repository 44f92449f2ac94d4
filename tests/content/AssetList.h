#pragma once
// Reads the asset list "assets/manifest/assets.list" (its format is described at the top of that
// file): sprite sheets with the frames they must hold, layouts with the children and animations
// the game looks up in them, and sections of files that must exist.

#include <map>
#include <string>
#include <vector>

struct ListedSheet {
    std::string plist;                // relative to the resource root
    std::vector<std::string> frames;  // names with their ranges expanded
};

struct ListedLayout {
    std::string file;                     // relative to the resource root ("interfaces/SD/fxServer.layout")
    std::vector<std::string> children;    // node names, ranges expanded
    std::vector<std::string> animations;  // animation names of the layout's timeline
};

struct AssetList {
    std::vector<ListedSheet> sheets;                          // one per sheet file, ranges expanded
    std::vector<ListedLayout> layouts;                        // the files of the "layouts" section
    std::map<std::string, std::vector<std::string>> files;    // section kind -> paths
    std::vector<std::string> errors;                          // "line N: why", for lines that make no sense
};

/// Largest number of names one range may stand for; a longer one is refused as a typing error.
constexpr int kMaxRangeLength = 10000;

/// The names an entry stands for: itself, or for "name%i.ext FIRST..LAST" the name filled with each
/// number. False (with `why`) for a range that is malformed, reversed or too long.
bool expandEntry(const std::string& entry, std::vector<std::string>& names, std::string& why);

AssetList parseAssetList(const std::string& text);
