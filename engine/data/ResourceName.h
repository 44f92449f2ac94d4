#pragma once
// Names of files that data files give relative to themselves ("../tilesets/floor.tsx" in a map),
// turned into names under the resource root. A name may climb with ".." as long as the result stays
// inside the root; absolute names are refused.

#include <string>

namespace engine {

/// The folder part of a name with its trailing '/', or "" when the name has no folder.
std::string folderOfName(const std::string& name);

/// Joins `name` to the folder `baseDir` (itself relative to the root, with or without a trailing
/// '/'), drops "." and empty components and applies "..". Gives false when `name` is empty or
/// absolute, or when the result would leave the root.
bool resolveResourceName(const std::string& baseDir, const std::string& name, std::string& out);

}  // namespace engine
