// DOS names to Linux paths: whatever the name, the result has no backslash, and a name that
// matches one of the files below without regard to case (DOS separators, doubled
// separators) resolves to that file. ("." and ".." are taken as the directory holds them:
// past a file they name nothing.)
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/dos_file.h"

namespace {

const char* const kFiles[] = {"Door.Sys", "BBS/NODES.bbs", "BBS/Node1/dorinfo1.def",
                              "Casino/CSPLAYER.DAT", "x"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool made = false;
    if (!made) {
        fuzzing::start();
        for (const char* f : kFiles) {
            std::filesystem::create_directories(std::filesystem::path(f).parent_path().empty()
                                                    ? std::filesystem::path(".")
                                                    : std::filesystem::path(f).parent_path());
            fuzzing::write_file(f, "");
        }
        made = true;
    }
    const std::string name(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
    const std::string resolved = platform::resolve_dos_path(name.c_str());
    FUZZ_CHECK(resolved.find('\\') == std::string::npos);

    std::string slashes = name.c_str();  // up to a NUL, as the program passes it
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    if (slashes.empty() || slashes[0] == '/' || slashes.back() == '/') return 0;
    for (const auto& part : std::filesystem::path(slashes)) {
        if (part == "." || part == "..") return 0;
    }
    const std::string wanted = lower(std::filesystem::path(slashes).lexically_normal().string());
    for (const char* f : kFiles) {
        if (lower(f) == wanted) FUZZ_CHECK(std::filesystem::is_regular_file(resolved));
    }
    return 0;
}
