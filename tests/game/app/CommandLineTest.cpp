// The command line: every option that takes a value refuses to go without one, an empty word or a
// second time, and says which option it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandLine.h"

namespace {

// Each option that takes a value, with a value it accepts.
struct ValueOption {
    const char* name;
    std::vector<std::string> good;
};

const std::vector<ValueOption> kValueOptions = {
    {"--frames", {"30"}},           {"--assets", {"assets"}},       {"--data-dir", {"data"}},
    {"--lang", {"es"}},             {"--seed", {"7"}},              {"--screenshot", {"a.png@3"}},
    {"--input", {"script.txt"}},    {"--record", {"rec.txt"}},      {"--renderer", {"software"}},
    {"--frame-times", {"t.txt"}},   {"--trace", {"trace.txt"}},     {"--monkey", {"10"}},
    {"--start", {"level:1,1,1"}},   {"--render-map", {"m.tmx"}},    {"--out", {"m.png"}},
    {"--background", {"#000000"}},  {"--check-level", {"m.tmx"}},   {"--map-root", {"maps"}},
    {"--solve", {"level:1,1,1"}},   {"--goal", {"exit"}},           {"--loadout", {"4:1"}},
    {"--without", {"4"}},           {"--states", {"100"}},
    {"--route", {"m.tmx", "nodes0", "1,1", "2,2"}},
    {"--monkey-profile", {"fresh"}},
};

CommandLineResult parse(std::vector<std::string> args) { return parseCommandLine(args); }

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(CommandLine, AnOptionWithoutItsValueSaysSoWhateverFollows) {
    for (const ValueOption& option : kValueOptions) {
        const std::string needs = std::string(option.name) + " needs ";
        // At the end, before another option ("--start --frames 30" is not a start named "--frames"), and
        // with an empty word, which a shell gives for an unset variable.
        std::vector<std::vector<std::string>> shapes = {{option.name},
                                                        {option.name, "--frames", "30"},
                                                        {option.name, ""},
                                                        {"--headless", option.name, "--verbose"}};
        if (option.good.size() > 1) shapes.push_back({option.name, option.good[0], "--headless"});
        for (const std::vector<std::string>& args : shapes) {
            const CommandLineResult r = parse(args);
            EXPECT_FALSE(r.ok) << option.name;
            EXPECT_TRUE(startsWith(r.error, needs)) << option.name << " gave: " << r.error;
        }
    }
}

TEST(CommandLine, AnOptionGivenTwiceIsRefusedRatherThanKeepingTheLater) {
    for (const ValueOption& option : kValueOptions) {
        std::vector<std::string> args;
        for (int copy = 0; copy < 2; ++copy) {
            args.push_back(option.name);
            args.insert(args.end(), option.good.begin(), option.good.end());
        }
        const CommandLineResult r = parse(args);
        if (std::string(option.name) == "--screenshot") {
            EXPECT_EQ(r.error, "--screenshot a.png is given twice");  // the same file twice
            continue;
        }
        EXPECT_FALSE(r.ok) << option.name;
        EXPECT_EQ(r.error, std::string(option.name) + " is given twice");
    }
    // Pictures into different files, and a flag said twice, lose nothing.
    const CommandLineResult shots =
        parse({"--screenshot", "a.png@3", "--screenshot", "b.png", "--headless", "--headless"});
    ASSERT_TRUE(shots.ok) << shots.error;
    ASSERT_EQ(shots.options.run.screenshots.size(), 2u);
    EXPECT_EQ(shots.options.run.screenshots[1].file, "b.png");
    EXPECT_EQ(shots.options.run.screenshots[1].frame, -1);
}

TEST(CommandLine, GoodValuesAreTakenAsGiven) {
    const CommandLineResult good =
        parse({"--start", "jobs:2", "--frames", "30", "--route", "m.tmx", "nodes0", "1,1", "2,2"});
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.options.start, "jobs:2");
    EXPECT_EQ(good.options.run.frames, 30);
    EXPECT_EQ(good.options.route, (std::vector<std::string>{"m.tmx", "nodes0", "1,1", "2,2"}));
    // A word with one dash is a value, and judged as one.
    EXPECT_EQ(parse({"--frames", "-1"}).error, "--frames needs a count");
    EXPECT_EQ(parse({"--frames", "30", "30"}).error, "unknown option 30 (see --help)");
}

}  // namespace
