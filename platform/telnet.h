// Telnet on the caller's line: the commands and option negotiation of a raw telnet stream
// taken out of what the caller types, and the door's bytes made safe for it.
//
// Invariants: what comes out of `receive` as data never holds a byte of a command (IAC
// sequences, subnegotiations); IAC IAC is the data byte 255; CR NUL and CR LF are one CR.
// A subnegotiation is discarded whole, however long, up to its IAC SE (or another command
// that cuts it short): the door keeps none of its bytes, so a long one costs no memory,
// and none of them is ever taken for a key.
// Options follow the Q method of RFC 1143: an answer is sent only when an option's state
// changes, so two ends can never answer each other forever. The door wants ECHO and
// SUPPRESS-GO-AHEAD on its side (offered at the start), takes SUPPRESS-GO-AHEAD and BINARY
// from the caller's side, allows BINARY on its own, and refuses every other option.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class TelnetCodec {
  public:
    static constexpr uint8_t kIac = 255;
    static constexpr uint8_t kDont = 254;
    static constexpr uint8_t kDo = 253;
    static constexpr uint8_t kWont = 252;
    static constexpr uint8_t kWill = 251;
    static constexpr uint8_t kSb = 250;
    static constexpr uint8_t kSe = 240;
    static constexpr uint8_t kBinary = 0;
    static constexpr uint8_t kEcho = 1;
    static constexpr uint8_t kSga = 3;

    // The door's offer at the start of a session (IAC WILL ECHO, IAC WILL SGA), appended
    // to `out`. Options already agreed are not offered again.
    void start(std::string& out);

    // Takes `n` bytes from the line: the caller's data goes to `data`, the answers the
    // negotiation needs go to `reply` (to be sent to the caller as they are).
    void receive(const uint8_t* bytes, size_t n, std::string& data, std::string& reply);

    // Appends the door's byte `ch` as it goes on the line: 255 doubled, and a CR that is
    // not followed by LF followed by NUL (outside binary mode).
    void encode(uint8_t ch, std::string& out);
    // Ends what `encode` has sent so far (before the bytes leave): a CR at the end gets
    // its NUL now.
    void finish(std::string& out);

    // The option is enabled on the door's side / on the caller's side.
    bool local_enabled(uint8_t option) const { return us_[option] == State::kYes; }
    bool remote_enabled(uint8_t option) const { return him_[option] == State::kYes; }

  private:
    enum class State : uint8_t { kNo, kYes, kWantNo, kWantYes };
    enum class Parse : uint8_t { kData, kCr, kIac, kVerb, kSub, kSubIac };

    static bool local_wanted(uint8_t option);
    static bool remote_wanted(uint8_t option);
    void negotiate(uint8_t verb, uint8_t option, std::string& reply);
    void command(uint8_t byte);

    State us_[256] = {};
    State him_[256] = {};
    Parse parse_ = Parse::kData;
    uint8_t verb_ = 0;
    bool pendingCr_ = false;
};

}  // namespace platform
