#include "platform/failure.h"

#include <cstring>

#include "platform/sysop_report.h"

namespace platform {

std::string Failure::text() const {
    std::string why = sysErrno != 0 ? std::string(std::strerror(sysErrno)) : detail;
    if (path.empty()) return why;
    const std::string where = absolute_path(path);
    return why.empty() ? where : where + ": " + why;
}

}  // namespace platform
