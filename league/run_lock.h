// One run at a time per casino: miraleague/run.lock, held with flock(2) for the whole run
// (cron and the mailer's event may start two at once). The holder writes its process id
// into the file, so a second run says whom it waits for before it waits.
#pragma once

#include <string>

namespace league {

class RunLock {
  public:
    // Opens and locks `path`; when another run holds it, says so on standard error and
    // waits until it is let go.
    explicit RunLock(const std::string& path);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }  // errno of the failed open

  private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace league
