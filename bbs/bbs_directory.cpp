#include "bbs/bbs_directory.h"

#include "terminal/caller_info.h"

namespace bbs {

namespace {

// The characters the caller's record keeps of the directory, its backslash included.
constexpr size_t kDirectoryChars = sizeof terminal::CallerInfo{}.bbsDirectory - 1;

}  // namespace

BbsDirectory::BbsDirectory(const char* given) : given_(given == nullptr ? "" : given) {
    if (given_.empty()) return;
    const bool slash = given_.back() != '\\';
    if (given_.size() + (slash ? 1 : 0) > kDirectoryChars) {
        fits_ = false;
        return;
    }
    text_ = given_ + (slash ? "\\" : "");
}

}  // namespace bbs
