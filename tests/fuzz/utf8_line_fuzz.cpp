// The caller's line in UTF-8: whatever bytes come, every push gives a CP437 byte or
// nothing, and after a reset any character the door sends (a byte of the input) comes back
// as itself when it is printable ASCII or above 127. The input is the caller's bytes, then
// after "\n#FILE#\n" the door's.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/utf8_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzzing::split_files(data, size, 2);
    platform::Utf8Decoder decoder;
    for (char c : parts[0]) {
        const int got = decoder.push(uint8_t(c));
        FUZZ_CHECK(got >= -1 && got <= 255);
        if (uint8_t(c) < 0x80 && got >= 0) FUZZ_CHECK(got == uint8_t(c));
    }
    decoder.reset();
    for (char c : parts[1]) {
        const uint8_t b = uint8_t(c);
        std::string utf8;
        platform::cp437_append_utf8(b, utf8);
        FUZZ_CHECK(!utf8.empty() && utf8.size() <= 3);
        int got = -1;
        for (char u : utf8) got = decoder.push(uint8_t(u));
        if ((b >= 32 && b < 127) || b >= 128) FUZZ_CHECK(got == b);
    }
    return 0;
}
