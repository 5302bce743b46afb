// The league's log, miraleague/league.log: one line per event, dated by this machine's clock,
// also shown on standard output. Texts that came from outside (file names, board ids) are
// passed through printable() first.
#pragma once

#include <string>

namespace league {

class Journal {
  public:
    explicit Journal(const std::string& casino, bool echo = true);
    void note(const std::string& line);

  private:
    std::string path_;
    bool echo_;
};

// Bytes 32-126 kept, anything else as "?", at most `most` characters.
std::string printable(const std::string& text, size_t most = 80);
// "yyyy-mm-dd hh:mm:ss" of `t` in local time.
std::string local_time_text(long long t);

}  // namespace league
