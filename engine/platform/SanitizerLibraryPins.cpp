// Compiled into every program of a sanitizer build only (see the top CMakeLists.txt).
//
// SDL unloads the GL driver when it quits, which is before the leak check at exit. The driver's global
// caches then point nowhere, and every block they held shows up as a leak "from <unknown module>", a
// report no suppression can name. Opening the driver's libraries once more with RTLD_NODELETE keeps them
// mapped to the end: what they hold stays reachable, while a leak in our code is still reported.

#include <dlfcn.h>
#include <link.h>

#include <string>

namespace {

constexpr const char* kEglVendor = "libEGL_mesa.so.0";
// Mesa's drivers are one file under many names; this one is llvmpipe's, the driver without a GPU.
constexpr const char* kDriverBesideVendor = "dri/swrast_dri.so";

/// The folder (with a trailing '/') of a loaded library, "" when unknown.
std::string folderOf(void* library) {
    link_map* map = nullptr;
    if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return "";
    const std::string path = map->l_name;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

/// A machine without Mesa has nothing to keep: every step may fail quietly.
void keepGlDriverLoaded() {
    void* vendor = ::dlopen(kEglVendor, RTLD_LAZY | RTLD_NODELETE);
    if (!vendor) return;
    const std::string folder = folderOf(vendor);
    if (!folder.empty()) ::dlopen((folder + kDriverBesideVendor).c_str(), RTLD_LAZY | RTLD_NODELETE);
}

[[maybe_unused]] const bool kPinned = (keepGlDriverLoaded(), true);

}  // namespace
