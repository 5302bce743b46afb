// The key decoder, on whatever a terminal or a caller's program sends: a key is a plain
// character or one of the extended keys the program knows (character 0 and a known scan
// code), how the bytes are cut into reads changes nothing, and a timeout leaves nothing
// pending. The first input byte picks UTF-8 or not and where the reads are cut.
#include <vector>

#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace {

bool known_scan(uint8_t scan) {
    switch (scan) {
        case platform::kScanF1:
        case platform::kScanF2:
        case platform::kScanF3:
        case platform::kScanF4:
        case platform::kScanF5:
        case platform::kScanF6:
        case platform::kScanF7:
        case platform::kScanF8:
        case platform::kScanF9:
        case platform::kScanF10:
        case platform::kScanUp:
        case platform::kScanLeft:
        case platform::kScanRight:
        case platform::kScanDown:
        case platform::kScanAltF1:
            return true;
        default:
            return false;
    }
}

std::vector<uint16_t> drain(platform::KeyDecoder& d) {
    std::vector<uint16_t> keys;
    while (d.has_key()) keys.push_back(d.next_key());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool utf8 = data[0] & 1;
    const size_t cut = 1 + (data[0] >> 1);  // bytes per read in the second decoder
    ++data;
    --size;

    platform::KeyDecoder whole(utf8);
    whole.feed(data, size);
    platform::KeyDecoder pieces(utf8);
    std::vector<uint16_t> pieceKeys;
    for (size_t at = 0; at < size; at += cut) {
        pieces.feed(data + at, size - at < cut ? size - at : cut);
        for (uint16_t k : drain(pieces)) pieceKeys.push_back(k);
    }
    std::vector<uint16_t> keys = drain(whole);
    FUZZ_CHECK(keys == pieceKeys);

    whole.timeout();
    FUZZ_CHECK(!whole.pending());
    for (uint16_t k : drain(whole)) keys.push_back(k);
    for (uint16_t k : keys) {
        const uint8_t scan = platform::key_scan(k);
        const uint8_t ch = platform::key_char(k);
        FUZZ_CHECK(scan == 0 || (ch == 0 && known_scan(scan)));
    }
    return 0;
}
