// Interim: replaced by the Linux backends.
#include <cstdlib>

#include "platform/host.h"

namespace platform {
Host& linux_host() { std::abort(); }
}  // namespace platform
