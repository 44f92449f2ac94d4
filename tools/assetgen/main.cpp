// assetgen: writes the generated content of the asset tree.
//
//   assetgen --out DIR [--source DIR] [--avatars N] [--jobs N] [--only FAMILY[,FAMILY...]] [--verbose]
//
// --out     the asset tree to write (the build's resource root)
// --source  the source content folder; a file it already holds is never generated (an artist's wins)
// --avatars how many avatar skins "skinPlayer%i" to draw (default kDefaultAvatars)
// --jobs    worker threads (default: the machine's cores); the output does not depend on it
// --only    run only the named families ("art", "audio"), e.g. for a quick determinism check
//
// Every generator draws from fixed seeds, so the same program writes the same bytes on every run.
// Quiet unless something fails (or --verbose); the exit status is 1 when any file failed.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "Output.h"

namespace {

constexpr int kDefaultAvatars = assetgen::art::kMaxAvatars;

struct Options {
    std::string out;
    std::string source;
    int avatars = kDefaultAvatars;
    int jobs = 0;
    std::set<std::string> only;
    bool verbose = false;
};

struct Task {
    std::string family;
    std::string name;
    std::function<void()> run;
};

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--source DIR] [--avatars N] [--jobs N] [--only FAMILY,...] [--verbose]\n");
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--source" && hasValue) {
            o.source = argv[++i];
        } else if (arg == "--avatars" && hasValue) {
            o.avatars = std::clamp(std::atoi(argv[++i]), 0, assetgen::art::kMaxAvatars);
        } else if (arg == "--jobs" && hasValue) {
            o.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && hasValue) {
            std::stringstream list(argv[++i]);
            for (std::string family; std::getline(list, family, ',');) o.only.insert(family);
        } else {
            return false;
        }
    }
    return !o.out.empty();
}

/// Runs the tasks on `jobs` threads; each task writes its own files, so no ordering is needed.
void runAll(const std::vector<Task>& tasks, int jobs, bool verbose) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            const auto start = std::chrono::steady_clock::now();
            tasks[i].run();
            if (verbose) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "assetgen: %-24s %8.1f ms\n", tasks[i].name.c_str(), ms);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace assetgen;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    Output out(options.out, options.source);

    // One line per generator. The slowest come first so that the threads finish together.
    std::vector<Task> tasks;
    auto add = [&](const char* family, std::string name, std::function<void()> run) {
        if (options.only.empty() || options.only.count(family)) tasks.push_back({family, std::move(name), std::move(run)});
    };
    add("audio", "music", [&] { generateMusic(out); });  // the longest task; renders its tracks in parallel
    for (int i = 0; i < options.avatars; ++i) {
        add("art", "skinPlayer" + std::to_string(i + 1), [&out, i] { generateAvatarSheet(out, i); });
    }
    add("art", "bots", [&] { generateBotSheets(out); });
    add("art", "FX", [&] { generateEffectsSheet(out); });
    add("art", "level effects", [&] { generateLevelEffectsSheet(out); });
    add("art", "bot vision", [&] { generateBotVision(out); });
    add("art", "interface sheets", [&] { generateInterfaceSheets(out); });
    add("art", "tileset", [&] { generateTileset(out); });
    add("art", "network tileset", [&] { generateNetworkTileset(out); });
    add("art", "particles", [&] { generateParticles(out); });
    add("audio", "sounds", [&] { generateSounds(out); });
    add("art", "fonts", [&] { generateFonts(out); });

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    runAll(tasks, options.jobs > 0 ? options.jobs : static_cast<int>(cores), options.verbose);
    if (options.verbose) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "assetgen: %d written, %d unchanged, %d left to the source tree, %.2f s\n", out.written(),
                     out.unchanged(), out.skipped(), s);
    }
    return out.failures() > 0 ? 1 : 0;
}
