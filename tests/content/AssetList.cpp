/*
 * Parses a text list of assets into files by section, sheets with their frames, and layouts with
 * their children and animations. parseAssetList() walks the lines, keeps the current section in
 * `kind` and sends entries through expandEntry(), which turns a pattern and a range into names.
 * One line can open several sheets or layouts, so two counters tell how many elements at the end
 * of each list the following lines apply to. A bad line adds an error with its number, and parsing
 * goes on.
 */
#include "AssetList.h"

#include <cctype>
#include <sstream>

namespace {

// Text of nothing but whitespace gives "", as b then reaches e. The casts matter because
// std::isspace is undefined for negative char values.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool allDigits(const std::string& s) {
    // Six digits at most keeps the value within 999999, so std::stoi cannot overflow later.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string filled(const std::string& pattern, int n) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Every "%i" is replaced: "a%i_%i" with 3 gives "a3_3". Near the end compare() sees a
        // shorter piece, which simply does not match.
        if (pattern.compare(i, 2, "%i") == 0) {
            out += std::to_string(n);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

/// A line of the "layouts" section: a layout file, or "child NAME" / "animation NAME" for the files
/// of the file line above it (`lastFiles` of them, all when that line held a range). `names` is the
/// line expanded (a range applies to the name after the keyword).
template <typename Error>
void addLayoutEntry(AssetList& list, const std::string& line, const std::vector<std::string>& names, size_t& lastFiles,
                    Error& error) {
    // On a line without whitespace the keyword is the whole line, so a bare "child" is still
    // recognised and then rejected below for naming nothing.
    const std::string keyword = line.substr(0, line.find_first_of(" \t"));
    const bool child = keyword == "child", animation = keyword == "animation";
    if (!child && !animation) {
        list.files["layouts"].insert(list.files["layouts"].end(), names.begin(), names.end());
        for (const std::string& file : names) list.layouts.push_back({file, {}, {}});
        lastFiles = names.size();
        return;
    }
    // The count is also zero after a new section header, so a child cannot attach to layouts of an
    // earlier section.
    if (lastFiles == 0) {
        error("'" + line + "' comes before any layout file");
        return;
    }
    // All names are checked before any layout is touched, so a rejected line adds nothing.
    std::vector<std::string> bare;
    for (const std::string& name : names) {
        bare.push_back(trimmed(name.substr(keyword.size())));
        if (bare.back().empty()) {
            error("'" + line + "' names nothing");
            return;
        }
    }
    // With 5 layouts and lastFiles 2, the names go to indexes 3 and 4.
    for (size_t l = list.layouts.size() - lastFiles; l < list.layouts.size(); ++l) {
        std::vector<std::string>& into = child ? list.layouts[l].children : list.layouts[l].animations;
        into.insert(into.end(), bare.begin(), bare.end());
    }
}

}  // namespace

// On failure `names` stays empty and `why` holds the reason; on success `why` is left untouched.
bool expandEntry(const std::string& entry, std::vector<std::string>& names, std::string& why) {
    names.clear();
    const std::string line = trimmed(entry);
    const size_t space = line.find_last_of(" \t");
    const bool hasPattern = line.find("%i") != std::string::npos;
    // Without "%i" the whole line is one name, inner spaces and anything like a range included.
    if (!hasPattern || space == std::string::npos) {
        if (hasPattern) {
            why = "a name with %i needs a range FIRST..LAST";
            return false;
        }
        names.push_back(line);
        return true;
    }
    const std::string head = trimmed(line.substr(0, space)), range = line.substr(space + 1);
    const size_t dots = range.find("..");
    // Both ends must be digits before std::stoi sees them, since it throws on text that is not a
    // number.
    if (dots == std::string::npos || !allDigits(range.substr(0, dots)) || !allDigits(range.substr(dots + 2))) {
        why = "'" + range + "' is not a range FIRST..LAST";
        return false;
    }
    const int first = std::stoi(range.substr(0, dots)), last = std::stoi(range.substr(dots + 2));
    // Both ends are included, so "5..5" is one name and a range yields at most kMaxRangeLength
    // names.
    if (last < first || last - first >= kMaxRangeLength) {
        why = "range " + range + " is reversed or too long";
        return false;
    }
    // "run_%i 1..3" gives run_1, run_2 and run_3. Leading zeros are lost: "08..10" starts at 8.
    for (int n = first; n <= last; ++n) names.push_back(filled(head, n));
    return true;
}

AssetList parseAssetList(const std::string& text) {
    AssetList list;
    std::istringstream in(text);
    std::string kind;                  // current section; "sheet" for a sheet
    size_t sheetsOfSection = 0;        // sheets the current [sheet] header opened
    size_t layoutsOfLine = 0;          // layouts the last file line of [layouts] named
    int number = 0;
    // `number` is captured by reference, so each message carries the line being read at that
    // moment.
    auto error = [&](const std::string& why) { list.errors.push_back("line " + std::to_string(number) + ": " + why); };
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> names;
        std::string why;
        if (line.front() == '[') {
            if (line.back() != ']') {
                error("section header without ']'");
                // With no section set, the entries that follow are reported as outside any section
                // instead of joining the previous one.
                kind.clear();
                continue;
            }
            const std::string inside = trimmed(line.substr(1, line.size() - 2));
            const size_t space = inside.find_first_of(" \t");
            kind = inside.substr(0, space);
            // Both counters restart at each well-formed header. If a sheet header then fails, its
            // entries find zero sheets and are dropped without further errors.
            sheetsOfSection = 0;
            layoutsOfLine = 0;
            if (kind.empty()) {
                error("empty section name");
            } else if (kind == "sheet") {
                if (space == std::string::npos) {
                    error("a sheet section needs the sheet's path");
                } else if (!expandEntry(inside.substr(space + 1), names, why)) {
                    error(why);
                } else {
                    for (const std::string& plist : names) list.sheets.push_back({plist, {}});
                    sheetsOfSection = names.size();
                }
            } else if (space != std::string::npos) {
                // `kind` stays set, so the entries below are still collected under that name.
                error("section '" + kind + "' takes no arguments");
            } else {
                // The lookup alone creates the key, so a section without entries still appears in
                // the result.
                list.files[kind];
            }
            continue;
        }
        if (kind.empty()) {
            error("entry outside any section");
            continue;
        }
        if (!expandEntry(line, names, why)) {
            error(why);
            continue;
        }
        if (kind == "layouts") {
            addLayoutEntry(list, line, names, layoutsOfLine, error);
        } else if (kind == "sheet") {
            // Each sheet opened by the header receives the full set of names: with 2 sheets and 3
            // frames, both get all 3.
            for (size_t s = list.sheets.size() - sheetsOfSection; s < list.sheets.size(); ++s) {
                list.sheets[s].frames.insert(list.sheets[s].frames.end(), names.begin(), names.end());
            }
        } else {
            std::vector<std::string>& files = list.files[kind];
            files.insert(files.end(), names.begin(), names.end());
        }
    }
    return list;
}
