/*
 * Checks language detection, URL opening and the random generator against the process state they
 * depend on. The language and opener tests change environment variables through ScopedEnv, which
 * restores them, and a script found through PATH takes the place of the real URL opener. The
 * random tests share one generator, so each of them seeds it before drawing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "support/TempDir.h"
#include "engine/platform/Device.h"

namespace {

/// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // An empty optional means the variable was not set before, so it is unset again and not left
    // as an empty string.
    ~ScopedEnv() {
        for (const auto& [name, old] : saved_) {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable.
    void set(const std::string& name, const char* value) {
        // Only the first change of a name saves its old value. PATH may be set twice in one test
        // and still returns to what it was before the first change.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguage, FollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first variable that names a language wins, in the order of the columns, and "en" is the
    // default. "C" and "POSIX" name none, so the fifth row falls through to pt_BR and gives "pt".
    // For ":fr" the empty first entry rules out the whole LANGUAGE variable, so LANG decides and
    // the result is "de".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {"es:en", nullptr, nullptr, "fr_FR.UTF-8", "es"},
        {"", "de_DE.UTF-8", nullptr, "fr_FR", "de"},
        {nullptr, nullptr, "it_IT", "fr_FR", "it"},
        {nullptr, nullptr, nullptr, "ES_es.UTF-8", "es"},
        {nullptr, "C", "POSIX", "pt_BR", "pt"},
        {nullptr, "C.UTF-8", nullptr, "es_ES", "es"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "POSIX", "en"},
        {":fr", nullptr, nullptr, "de_DE", "de"},
        {nullptr, nullptr, nullptr, "9x", "en"},
    };
    // An override left by another test would hide the variables.
    engine::setDeviceLanguageOverride("");
    for (const Case& c : cases) {
        // Created inside the loop, so each row starts from the original environment.
        ScopedEnv env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(engine::deviceLanguageCode(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.lcAll ? c.lcAll : "-") << ' '
            << (c.lcMessages ? c.lcMessages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
}

TEST(DeviceLanguage, AnOverrideWinsUntilCleared) {
    ScopedEnv env;
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "fr_FR");
    // The override is given in upper case and comes back in lower case. Clearing it lets LANG
    // decide again, the other three variables being unset.
    engine::setDeviceLanguageOverride("ES");
    EXPECT_EQ(engine::deviceLanguageCode(), "es");
    engine::setDeviceLanguageOverride("");
    EXPECT_EQ(engine::deviceLanguageCode(), "fr");
}

TEST(OpenURL, RefusesAnythingButPlainWebAddresses) {
    // The scheme must be http or https at the very start, with something after it. A leading space
    // or letter, a space further on and control characters such as tab, newline or 0x7f are enough
    // for a refusal.
    const char* refused[] = {
        "",
        "http://",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--version",
        "https://example.com/\t",
        "https://example.com/\x7f",
        "xhttps://example.com",
    };
    for (const char* url : refused) EXPECT_FALSE(engine::openURL(url)) << url;
}

class OpenURLWithFakeOpener : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bin.path().empty()); }
    /// Puts an "xdg-open" on PATH that writes its arguments, one per line, to `out`.
    void installFakeOpener(const std::string& out) {
        // "$@" prints one line per argument, so a URL that was split would show as several lines.
        // The script writes to a .part file and renames it, so the waiting test never reads a
        // half-written result.
        const std::string script = bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + ".part'\n"
                                                         "mv '" + out + ".part' '" + out + "'\n");
        ::chmod(script.c_str(), 0755);
        // The fake comes first and hides an installed xdg-open. The system folders stay on the
        // path because the script needs mv.
        env.set("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
    }
    // The opener runs as its own process and may finish after openURL has returned. The wait ends
    // after 200 * 10 ms, about two seconds.
    static std::string waitForFile(const std::string& path) {
        for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return TempDir::read(path);
    }
    TempDir bin;
    TempDir work;
    // Declared last and so destroyed first: PATH is restored before the folder objects go.
    ScopedEnv env;
};

TEST_F(OpenURLWithFakeOpener, PassesTheURLAsOneArgumentWithoutAShell) {
    const std::string out = work.path() + "args.txt";
    installFakeOpener(out);
    // A shell would run the touch command and split the line at the semicolon, the ampersand and
    // the pipe. ${IFS} stands for a space, which openURL would refuse.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + work.path() + "pwned);a=1&b=`id`|x";
    ASSERT_TRUE(engine::openURL(url));
    EXPECT_EQ(waitForFile(out), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(work.path() + "pwned"));
}

TEST_F(OpenURLWithFakeOpener, ReportsFalseWhenNoOpenerCanStart) {
    env.set("PATH", bin.path().c_str());  // an empty folder
    EXPECT_FALSE(engine::openURL("https://example.com/"));
}

TEST(Random, ASeedGivesTheSameNumbersAndCountsDraws) {
    auto& random = engine::Random::instance();
    // 50 integers and one float, which makes the 51 draws checked below. The float is scaled to an
    // integer so that one vector holds the whole sample.
    auto sample = [&random] {
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(random.uniformInt(0, 6));
        values.push_back(static_cast<int>(random.uniform01() * 1e6f));
        return values;
    };
    random.seed(1234);
    const std::vector<int> first = sample();
    EXPECT_EQ(random.draws(), 51u);
    // Seeding restarts the counter as well as the sequence.
    random.seed(1234);
    EXPECT_EQ(random.draws(), 0u);
    EXPECT_EQ(sample(), first);
    random.seed(1235);
    EXPECT_NE(sample(), first);
}

TEST(Random, ReplaysOfOldRecordingsKeepTheirNumbers) {
    // Recorded runs replay only if this mapping never changes. For a span of 256 no raw draw is
    // rejected, so the values are the low bytes of the first ten 64-bit Mersenne Twister outputs for
    // seed 42, worked out apart from this code.
    auto& random = engine::Random::instance();
    // 256 divides 2^64 without a remainder, which is why no raw draw has to be rejected.
    random.seed(42);
    std::vector<int> values;
    for (int i = 0; i < 10; ++i) values.push_back(random.uniformInt(0, 255));
    EXPECT_EQ(values, (std::vector<int>{214, 168, 10, 78, 85, 124, 32, 0, 182, 97}));
}

TEST(Random, StaysInsideTheBoundsAndReachesBothEnds) {
    auto& random = engine::Random::instance();
    random.seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.uniformInt(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    for (int i = 0; i < 1000; ++i) {
        const float f = random.uniform01();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
    }
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, and INT_MAX - INT_MIN does not fit in an int, so the span
        // needs a wider type. Seeing both signs shows that the range did not collapse.
        const int value = random.uniformInt(INT_MIN, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, DegenerateRangesNeedNoDraw) {
    auto& random = engine::Random::instance();
    random.seed(3);
    // With the bounds reversed the lower argument comes back, and the sequence does not move on.
    EXPECT_EQ(random.uniformInt(5, 2), 5);
    EXPECT_EQ(random.draws(), 0u);
    EXPECT_EQ(random.uniformInt(4, 4), 4);
    EXPECT_EQ(random.uniformInt(INT_MAX, INT_MAX), INT_MAX);
}

TEST(Random, SmallRangesAreEvenlySpread) {
    auto& random = engine::Random::instance();
    random.seed(99);
    constexpr int kBuckets = 7, kDraws = 70000;
    int counts[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[random.uniformInt(0, kBuckets - 1)];
    double chiSquare = 0;
    const double expected = double(kDraws) / kBuckets;
    // Each bucket expects 10000 hits. A bucket with 10100 adds 100 * 100 / 10000 = 1 to the sum.
    // The seed is fixed, so the result is the same on each run.
    for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 22.5);  // p = 0.001 for 6 degrees of freedom
}

}  // namespace
