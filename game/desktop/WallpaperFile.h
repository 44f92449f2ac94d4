#pragma once
// The wallpaper files "wallpapers/wallpaper%i.xml": lines of text drawn on the desktop.
//
// Under the root "Wallpaper", every attribute of every child element is read in document order. "x"
// (left edge), "y" (baseline of the first line) and "fontsize" (size and line pitch) are running values:
// they keep their last value across attributes and elements, so an element may hold only a "text". The
// n-th "text" of the file (from 0) is a line at (x, y - n * fontsize) at size fontsize.

#include <string>
#include <vector>

namespace wallpaper_file {
inline constexpr const char* kNameFormat = "wallpapers/wallpaper%i.xml";
inline constexpr int kDefaultX = 400;
inline constexpr int kDefaultY = 500;
inline constexpr int kDefaultFontSize = 20;
}  // namespace wallpaper_file

struct WallpaperLine {
    std::string text;
    double x = 0.0;  // left edge, design units
    double y = 0.0;  // baseline
    int fontSize = 0;
};

/// The lines of a wallpaper file, in order; none when the text is not a wallpaper file.
std::vector<WallpaperLine> readWallpaper(const std::string& xmlText);
/// "wallpapers/wallpaper%i.xml" for wallpaper `number` (from 1).
std::string wallpaperFileName(int number);
