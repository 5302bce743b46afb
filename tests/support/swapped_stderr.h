// Standard error put in place of another descriptor for the length of a test.
#pragma once

#include <unistd.h>

namespace testio {

class SwappedStderr {
  public:
    explicit SwappedStderr(int fd) : saved_(::dup(STDERR_FILENO)) { ::dup2(fd, STDERR_FILENO); }
    ~SwappedStderr() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    SwappedStderr(const SwappedStderr&) = delete;
    SwappedStderr& operator=(const SwappedStderr&) = delete;

  private:
    int saved_;
};

}  // namespace testio
