// Where the program finds its host: the installed one (a test's fake) or the real machine.
#include "platform/host.h"

#include <cstdio>

namespace platform {

namespace {

Host* installedHost = nullptr;

}  // namespace

Host& host() {
    return installedHost ? *installedHost : linux_host();
}

void set_host(Host* h) {
    installedHost = h;
}

void exit_program(int code) {
    host().flush();
    std::fflush(nullptr);
    throw ProgramExit{code};
}

}  // namespace platform
