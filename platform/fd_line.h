// The caller's line on Linux descriptors: a serial device, the program's standard input
// and output, or an inherited connected socket.
#pragma once

#include <memory>
#include <string>

#include "platform/line.h"
#include "platform/telnet.h"
#include "platform/unread_watch.h"
#include "platform/utf8_codec.h"

namespace platform {

// Output left unread by the caller this long is a lost carrier (platform/unread_watch.h
// says how it is counted: a trickle does not restart it).
constexpr int kLineStallMs = int(UnreadWatch::kLimitMs);

struct FdLineOptions {
    int inFd = -1;
    int outFd = -1;
    bool ownsFds = false;        // close them when the line goes away
    bool modemLines = false;     // carrier is the DCD modem line (where the device has one)
    bool telnet = false;         // a raw telnet stream: commands taken out, 255 escaped
    bool utf8 = false;           // the caller's terminal speaks UTF-8, not CP437
    int stallMs = kLineStallMs;  // output unread this long: the caller is gone
};

class FdLine : public Line {
  public:
    explicit FdLine(const FdLineOptions& options);
    ~FdLine() override;

    bool carrier() override;
    bool data_ready() override;
    int read_byte() override;
    void send(uint8_t ch) override;
    void flush() override;
    int wait_fd() const override;
    bool eight_bit_input() const override { return options_.utf8; }
    void set_time_left(int64_t ms) override;

    // Between two writes, during a wait for keys: looks whether the caller has read what
    // waits for him; the line is lost once his unread time reaches the limit.
    void watch_unread();
    // When the wait for keys must look again (ms), or -1 when nothing waits to be read.
    int unread_look_ms() const;

    // Bytes already read from the descriptor and not yet taken.
    bool has_buffered_input() const { return readPos_ < input_.size(); }

  private:
    void mark_lost();
    // Writes what is queued, waiting in poll while the descriptor is full: false once the
    // line is to be taken as lost (the caller's unread time or his time is up, a hang-up,
    // an error).
    bool write_queued();
    // What waits for the caller: `pending` bytes not yet written and what the system's
    // queue of the descriptor holds.
    int64_t queued(size_t pending) const;
    // Reads what the descriptor has without blocking. False when nothing came.
    bool fill();
    // Adds bytes read from the descriptor to the input, through the line's codecs.
    void take(const uint8_t* bytes, size_t n);

    FdLineOptions options_;
    struct Modes;
    std::unique_ptr<Modes> modes_;  // raw mode of the terminals involved
    bool lost_ = false;
    enum class QueueLook : uint8_t { kNone, kOutQueue, kPipe };
    QueueLook queueLook_ = QueueLook::kNone;  // how the system's queue is read
    UnreadWatch unread_;
    int64_t timeEnd_ = -1;  // monotonic ms at which the caller's time ends; -1 none
    // The descriptor and the modem lines were asked since the last flush. Between two
    // flushes the bytes only go into the buffer, so one look serves every byte queued;
    // the hang-up flag is still read at every test.
    bool probed_ = false;
    std::string input_;
    size_t readPos_ = 0;
    std::string output_;
    TelnetCodec telnet_;
    Utf8Decoder utf8_;
    std::string decoded_;  // scratch: the caller's data out of the telnet codec
};

// The line of a serial device path: opened, put into raw mode, carrier from DCD.
std::unique_ptr<Line> open_device_line(const std::string& path, std::string& error);

// A connection to a TCP port (a numeric address and port), made within ten seconds; the
// line owns the socket.
std::unique_ptr<Line> open_tcp_line(const std::string& host, const std::string& port,
                                    std::string& error);
// The connected socket (non-blocking), or -1 with the reason.
int connect_tcp_port(const std::string& host, const std::string& port, std::string& error);

}  // namespace platform
