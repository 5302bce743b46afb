/*
 * Splits the caller's stream into data and commands with a state machine that receive steps one
 * byte at a time. Its state lives in parse_ and verb_ between calls, so a command may be cut
 * anywhere between two reads. command chooses what follows an IAC, and negotiate updates us_ or
 * him_ and appends any answer to the reply. On the way out encode holds back only the decision
 * about a NUL after CR, which the next byte or finish settles. Nothing is sent from here: the
 * bytes are appended to the strings passed in.
 */
#include "platform/telnet.h"

namespace platform {

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kNul = 0;

void append_command(std::string& out, uint8_t verb, uint8_t option) {
    out += char(TelnetCodec::kIac);
    out += char(verb);
    out += char(option);
}

}  // namespace

bool TelnetCodec::local_wanted(uint8_t option) {
    return option == kEcho || option == kSga || option == kBinary;
}

bool TelnetCodec::remote_wanted(uint8_t option) {
    return option == kSga || option == kBinary;
}

void TelnetCodec::start(std::string& out) {
    for (uint8_t option : {kEcho, kSga}) {
        // An offer still unanswered is skipped as well as an agreed one. Once it is marked
        // kWantYes, the caller's DO is taken as the acceptance: 255 251 1 goes out, 255 253 1
        // comes back, and nothing more is sent.
        if (us_[option] != State::kNo) continue;
        us_[option] = State::kWantYes;
        append_command(out, kWill, option);
    }
}

// RFC 1143, without the queue (the door never changes its mind about an option).
void TelnetCodec::negotiate(uint8_t verb, uint8_t option, std::string& reply) {
    // DO and DONT speak of the door's side, WILL and WONT of the caller's; the answer uses the
    // opposite pair.
    const bool ours = verb == kDo || verb == kDont;
    const bool enable = verb == kDo || verb == kWill;
    State& s = ours ? us_[option] : him_[option];
    const bool wanted = ours ? local_wanted(option) : remote_wanted(option);
    const uint8_t yes = ours ? kWill : kDo;
    const uint8_t no = ours ? kWont : kDont;
    if (enable) {
        switch (s) {
            case State::kNo:
                if (wanted) {
                    s = State::kYes;
                    append_command(reply, yes, option);
                } else {
                    append_command(reply, no, option);
                }
                break;
            // Already on: an answer here could start an endless exchange of agreements.
            case State::kYes:
                break;
            case State::kWantNo:  // the other end answered a refusal with an agreement
                s = State::kNo;
                break;
            case State::kWantYes:
                s = State::kYes;
                break;
        }
    } else {
        switch (s) {
            case State::kNo:
                break;
            case State::kYes:
                s = State::kNo;
                append_command(reply, no, option);
                break;
            case State::kWantNo:
            // The caller turned down an offer from start; the option is off and no answer is due.
            case State::kWantYes:
                s = State::kNo;
                break;
        }
    }
}

// The byte after an IAC (outside the option verbs, which wait for their option).
void TelnetCodec::command(uint8_t byte) {
    if (byte >= kWill && byte <= kDont) {
        verb_ = byte;
        parse_ = Parse::kVerb;
    } else if (byte == kSb) {
        parse_ = Parse::kSub;
    } else {
        parse_ = Parse::kData;  // NOP, AYT, GA, BRK, IP, AO, EC, EL, DM, a stray SE
    }
}

void TelnetCodec::receive(const uint8_t* bytes, size_t n, std::string& data, std::string& reply) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        switch (parse_) {
            case Parse::kCr:
                // The CR itself went to the data when it came, so only its NUL or LF is dropped
                // here: 13 10 65 gives 13 65. The state is reset first because another byte falls
                // through as ordinary data and may itself be an IAC or a new CR.
                parse_ = Parse::kData;
                if (b == kNul || b == kLf) break;
                [[fallthrough]];
            case Parse::kData:
                if (b == kIac) {
                    parse_ = Parse::kIac;
                } else {
                    data += char(b);
                    if (b == kCr) parse_ = Parse::kCr;
                }
                break;
            case Parse::kIac:
                if (b == kIac) {
                    data += char(kIac);
                    parse_ = Parse::kData;
                } else {
                    command(b);
                }
                break;
            case Parse::kVerb:
                negotiate(verb_, b, reply);
                parse_ = Parse::kData;
                break;
            case Parse::kSub:
                if (b == kIac) parse_ = Parse::kSubIac;
                break;
            case Parse::kSubIac:
                if (b == kSe) {
                    parse_ = Parse::kData;
                } else if (b == kIac) {
                    parse_ = Parse::kSub;  // a data byte 255 inside the subnegotiation
                } else {
                    // The byte is acted on, not dropped, so a DO that cuts in still gets its
                    // option read and negotiated.
                    command(b);  // a subnegotiation cut short by another command
                }
                break;
        }
    }
}

void TelnetCodec::encode(uint8_t ch, std::string& out) {
    if (pendingCr_) {
        pendingCr_ = false;
        // The CR has already gone out: 13 10 stays as it is, while 13 65 becomes 13 0 65.
        if (ch != kLf) out += char(kNul);
    }
    out += char(ch);
    if (ch == kIac) {
        out += char(kIac);
    } else if (ch == kCr && !local_enabled(kBinary)) {
        pendingCr_ = true;
    }
}

// After this an LF no longer joins the CR before it: 13, finish, 10 goes out as 13 0 10. Hence it
// belongs where the bytes leave, not after each byte.
void TelnetCodec::finish(std::string& out) {
    if (!pendingCr_) return;
    pendingCr_ = false;
    out += char(kNul);
}

}  // namespace platform
