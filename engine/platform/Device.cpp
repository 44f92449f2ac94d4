#include "engine/platform/Device.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kDefaultLanguage = "en";
/// Locale variables in the order the C library itself consults them for messages.
constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr const char* kUrlOpener = "xdg-open";
constexpr const char* kAllowedSchemes[] = {"http://", "https://"};

std::string g_languageOverride;

/// The language part of a locale name: "es_ES.UTF-8@euro" -> "es"; LANGUAGE lists ("es:en") give the first.
std::string languagePart(const std::string& locale) {
    return locale.substr(0, locale.find_first_of(":_.@"));
}

/// The lower-cased first two letters, or "" when the value does not start with two letters or names
/// the portable locale ("C", "POSIX"), which says nothing about the user's language.
std::string twoLetterCode(const std::string& locale) {
    const std::string language = languagePart(locale);
    if (language == "C" || language == "POSIX" || language.size() < 2) return "";
    std::string code;
    for (size_t i = 0; i < 2; ++i) {
        const unsigned char c = static_cast<unsigned char>(language[i]);
        if (!std::isalpha(c)) return "";
        code += static_cast<char>(std::tolower(c));
    }
    return code;
}

bool hasAllowedScheme(const std::string& url) {
    for (const char* scheme : kAllowedSchemes) {
        const std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

/// Spaces and control characters could split the argument or smuggle options into the opener.
bool hasOnlyUrlCharacters(const std::string& url) {
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

/// In the intermediate child: forks the grandchild that execs the opener, then exits at once so the
/// parent can reap it. A failed fork or exec writes its errno to the status pipe.
[[noreturn]] void runOpenerGrandchild(const int status[2], char* const argv[]) {
    ::close(status[0]);
    const pid_t grandchild = ::fork();
    if (grandchild > 0) ::_exit(0);
    if (grandchild == 0) {
        ::setsid();
        ::execvp(argv[0], argv);
    }
    const int error = errno;
    (void)!::write(status[1], &error, sizeof error);
    ::_exit(127);
}

/// Starts the opener detached (double fork, so no zombie is left and nothing waits for the browser).
/// A close-on-exec pipe tells whether the exec succeeded: it closes empty on success and carries
/// the errno on failure.
bool spawnDetached(const char* program, const std::string& argument) {
    // Everything the children need is prepared before fork: between fork and exec only plain system
    // calls run, as other threads (the audio mixer) may hold locks in the child's copy of the process.
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()), nullptr};
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) runOpenerGrandchild(status, argv);
    ::close(status[1]);
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    do {
        got = ::read(status[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    return got == 0;
}

}  // namespace

std::string deviceLanguageCode() {
    if (!g_languageOverride.empty()) {
        const std::string code = twoLetterCode(g_languageOverride);
        return code.empty() ? kDefaultLanguage : code;
    }
    for (const char* variable : kLanguageVariables) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string code = twoLetterCode(value);
        if (!code.empty()) return code;
    }
    return kDefaultLanguage;
}

void setDeviceLanguageOverride(const std::string& code) { g_languageOverride = code; }

bool openURL(const std::string& url) {
    if (!hasAllowedScheme(url) || !hasOnlyUrlCharacters(url)) return false;
    return spawnDetached(kUrlOpener, url);
}

Random& Random::instance() {
    static Random random;
    return random;
}

void Random::seed(uint64_t seed) {
    engine_.seed(seed);
    draws_ = 0;
}

int Random::uniformInt(int low, int high) {
    if (high < low) return low;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;  // 1 .. 2^32
    // Rejection sampling: 2^64 mod span raw values at the bottom are dropped so that every residue is
    // equally likely. The mapping is ours, so a seed gives the same numbers with every standard library.
    const uint64_t rejectBelow = (0 - span) % span;
    uint64_t raw = 0;
    do {
        raw = engine_();
        ++draws_;
    } while (raw < rejectBelow);
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(raw % span));
}

float Random::uniform01() {
    ++draws_;
    // The top 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    constexpr float kScale = 1.f / static_cast<float>(1u << 24);
    return static_cast<float>(engine_() >> 40) * kScale;
}

}  // namespace engine
