// Which descriptor carries the caller, decided before anything is opened.
//
// The sysop's MIRABET_COM<n> wins when it is set ("stdio", a device path, "fd:<N>" or
// "tcp:<host>:<port>"). Without it the choice follows what the BBS handed over:
//   1. a Synchronet DOOR32.SYS that names an open stream socket: that socket (Synchronet
//      gives a terminal only to its stdio doors, which it writes as 0 / -1; a terminal on
//      standard input next to a socket is the sysop's own console);
//   2. a terminal on standard input: the caller is on standard input and output (Mystic,
//      Synchronet's stdio doors, ENiGMA, WWIV, Talisman; over SSH it is the only way);
//   3. an open stream socket named by DOOR32.SYS line 2, then by DOOR_SOCKET_FD
//      (ViSiON-3); descriptors 0 to 2 are standard input and output, never taken for it;
//   4. standard input and output when they are open and standard input is neither
//      /dev/null nor a plain file;
//   5. none: the door refuses rather than talk to a stream nobody reads.
// A handle that is -1, not open, not a socket, a listening socket or not a stream is
// passed over with its reason in `notes`.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What the drop file said about the line (DOOR32.SYS); empty when the BBS wrote none.
struct LineOffer {
    bool fromDoor32 = false;  // a DOOR32.SYS was read
    int commType = -1;        // line 1: 0 local (on Linux: standard input and output),
                              // 1 serial, 2 telnet
    long long handle = -1;    // line 2: comm or socket handle, as written
    long long speed = 0;      // line 3: the caller's speed
    std::string bbsName;      // line 4: BBS software name and version
    int node = -1;            // line 11: the node the BBS ran the door on
};

enum class LineKind {
    kNone,    // no usable line: the door refuses the visit
    kStdio,   // standard input and output
    kSocket,  // an inherited, connected socket
    kDevice,  // a serial device path
    kTcp,     // a TCP connection the door makes to host:port
};

struct LineChoice {
    LineKind kind = LineKind::kNone;
    bool explicitChoice = false;  // set by MIRABET_COM<n>
    int fd = -1;                  // kSocket: the descriptor
    std::string device;           // kDevice: the path
    std::string host;             // kTcp: the numeric address
    std::string port;             // kTcp: the port
    // The socket family of the caller's descriptor (AF_UNIX, AF_INET, AF_INET6), 0 when it
    // is no socket or not known before it is opened.
    int family = 0;
    bool stdinIsTerminal = false;
    std::string reason;              // plain words: which line, and why (or why none)
    std::vector<std::string> notes;  // handles passed over, and other remarks
};

// The line of COM port `comPort` (1-9) by the rules above. Opens nothing; looks at the
// environment and at the descriptors with fstat and getsockopt.
LineChoice choose_line(int comPort, const LineOffer& offer);

// "stdio", "socket on descriptor 8 (TCP)", "serial device /dev/ttyS0", ...
std::string describe_line(const LineChoice& choice);

// For the tests and the choice: what an open descriptor is, in plain words, and whether it
// is a connected stream socket (then `family` is set).
bool is_stream_socket(int fd, int& family, std::string& what);

}  // namespace platform
