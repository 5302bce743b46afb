// Raw mode on a terminal, owned by an object and restored when it goes away, at exit,
// and on the fatal signals (through the registry the signal handlers read). The owners of
// the terminals (the line, the console) install the signal handlers before they take raw
// mode, so that this layer stays below the signals.
#pragma once

namespace platform {

class RawMode {
  public:
    // Puts the terminal on `fd` into raw mode (no echo, no line editing, no signals from
    // keys, no output processing, reads of at least one byte). Does nothing when `fd` is
    // not a terminal. Two objects on the same terminal share the saved mode; the last one
    // to go restores it.
    explicit RawMode(int fd);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    bool active() const { return slot_ >= 0; }

  private:
    int slot_ = -1;
};

// Restores every terminal held in raw mode, with async-signal-safe calls only.
void restore_all_terminals_from_signal();

}  // namespace platform
