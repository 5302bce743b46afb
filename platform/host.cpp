// The installed Host: the real machine unless a test put a fake in its place.
#include "platform/host.h"

#include <cstdlib>

namespace platform {

namespace {
Host* installed = nullptr;
}

Host& host() { return installed != nullptr ? *installed : linux_host(); }

void set_host(Host* h) { installed = h; }

void exit_program(int code) {
    host().flush();
    std::exit(code);  // terminal modes are restored by their owners' destructors and atexit
}

}  // namespace platform
