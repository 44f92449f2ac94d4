/*
 * Resolves names by text alone, without asking the file system. Folder and name are split at '/'
 * into one shared list of components, where ".." removes the last, and the list is joined again.
 */
#include "engine/data/ResourceName.h"

#include <cctype>
#include <vector>

namespace engine {

namespace {

bool isAbsoluteName(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    // "C:/..." or "C:\..." as written on Windows.
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

/// Appends the components of `path` to `parts`, applying "." and "..". False when ".." climbs
/// above the first component.
bool appendComponents(const std::string& path, std::vector<std::string>& parts) {
    size_t start = 0;
    // Runs with start equal to the size too: the last part of "a/" is then empty and is dropped.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string folderOfName(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool resolveResourceName(const std::string& baseDir, const std::string& name, std::string& out) {
    if (name.empty() || isAbsoluteName(name) || isAbsoluteName(baseDir)) return false;
    std::vector<std::string> parts;
    // From "maps/town/" and "../tiles/a.tsx" the parts go from maps, town to maps, then to maps,
    // tiles, a.tsx. An empty list would name the root itself and is refused.
    if (!appendComponents(baseDir, parts) || !appendComponents(name, parts) || parts.empty()) return false;
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    out = joined;
    return true;
}

}  // namespace engine
