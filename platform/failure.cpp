/*
 * Words a failure for the sysop: without a path a system error hides the detail; with one, the
 * path leads either.
 */
#include "platform/failure.h"

#include <cstring>

#include "platform/sysop_report.h"

namespace platform {

std::string Failure::text() const {
    if (path.empty()) return sysErrno != 0 ? std::string(std::strerror(sysErrno)) : detail;
    if (sysErrno != 0) return open_failure(path, sysErrno);
    const std::string where = absolute_path(path);
    return detail.empty() ? where : where + ": " + detail;
}

}  // namespace platform
