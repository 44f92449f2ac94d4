// The libFuzzer entry of one target program: ZEMBRAK_FUZZ_NAME names the target (of those in the source
// file linked with it) that gets every input.

#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Entry entry = [] {
        const fuzz::Target* target = fuzz::findTarget(ZEMBRAK_FUZZ_NAME);
        if (!target) {
            std::fprintf(stderr, "no fuzz target named %s is linked into this program\n", ZEMBRAK_FUZZ_NAME);
            std::abort();
        }
        return target->entry;
    }();
    entry(data, size);
    return 0;
}
