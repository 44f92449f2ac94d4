// The two TrueType faces of the game, copied from Debian font packages into "fonts/". A face whose
// package is not installed fails the run with the name of the package to install, unless the
// source tree provides the file.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Art.h"
#include "Output.h"

namespace assetgen {

namespace {

struct InstalledFont {
    const char* file;                     // under "fonts/"
    const char* package;                  // the Debian package that ships it
    std::vector<const char*> candidates;  // where that package puts it (first found wins)
};

// code.ttf: a clear monospace face (Bitstream Vera licence). commodore64.ttf: Sixtyfour, a vector
// remake of the C64 character set (SIL Open Font Licence 1.1).
const std::vector<InstalledFont>& fontTable() {
    static const std::vector<InstalledFont> table = {
        {"code.ttf", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}},
        {"commodore64.ttf", "fonts-sixtyfour", {"/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf"}},
    };
    return table;
}

std::string firstExisting(const std::vector<const char*>& paths) {
    for (const char* p : paths) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace

void generateFonts(Output& out) {
    for (const InstalledFont& font : fontTable()) {
        const std::string target = std::string(art::kFontFolder) + "/" + font.file;
        const std::string from = firstExisting(font.candidates);
        if (from.empty() && !out.providedBySource(target)) {
            out.fail(target + " needs the Debian package " + font.package + " (not found: " + font.candidates.front() +
                     "); install it with scripts/install-deps.sh");
            continue;
        }
        out.copyFile(from, target);
    }
}

}  // namespace assetgen
