// The telnet codec on whatever a caller's client sends: how the bytes are cut into reads
// changes nothing, the answers are whole option commands, never more bytes than came in
// (no endless negotiation), only the options the door takes get enabled, and the door's own
// bytes (without CR) come back unchanged through a second codec. The first input byte sets
// the size of the reads.
#include <string>

#include "fuzz_support.h"
#include "platform/telnet.h"

namespace {

using platform::TelnetCodec;

void check_replies(const std::string& reply) {
    FUZZ_CHECK(reply.size() % 3 == 0);
    for (size_t i = 0; i < reply.size(); i += 3) {
        const uint8_t verb = uint8_t(reply[i + 1]);
        FUZZ_CHECK(uint8_t(reply[i]) == TelnetCodec::kIac);
        FUZZ_CHECK(verb == TelnetCodec::kWill || verb == TelnetCodec::kWont ||
                   verb == TelnetCodec::kDo || verb == TelnetCodec::kDont);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t cut = 1 + data[0] % 16;
    ++data;
    --size;

    TelnetCodec whole;
    std::string offer, wholeData, wholeReply;
    whole.start(offer);
    whole.receive(data, size, wholeData, wholeReply);
    TelnetCodec pieces;
    std::string ignored, pieceData, pieceReply;
    pieces.start(ignored);
    for (size_t at = 0; at < size; at += cut) {
        pieces.receive(data + at, size - at < cut ? size - at : cut, pieceData, pieceReply);
    }
    FUZZ_CHECK(wholeData == pieceData);
    FUZZ_CHECK(wholeReply == pieceReply);
    check_replies(wholeReply);
    FUZZ_CHECK(wholeReply.size() <= size);
    FUZZ_CHECK(wholeData.size() <= size);
    for (int option = 0; option < 256; ++option) {
        const uint8_t o = uint8_t(option);
        if (whole.local_enabled(o)) {
            FUZZ_CHECK(o == TelnetCodec::kEcho || o == TelnetCodec::kSga ||
                       o == TelnetCodec::kBinary);
        }
        if (whole.remote_enabled(o))
            FUZZ_CHECK(o == TelnetCodec::kSga || o == TelnetCodec::kBinary);
    }

    // The door's bytes through the line and back.
    TelnetCodec sender, receiver;
    std::string line, back, reply;
    std::string sent;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') continue;
        sent += char(data[i]);
        sender.encode(data[i], line);
    }
    sender.finish(line);
    receiver.receive(reinterpret_cast<const uint8_t*>(line.data()), line.size(), back, reply);
    FUZZ_CHECK(back == sent);
    FUZZ_CHECK(reply.empty());
    return 0;
}
