// The caller's raw telnet stream and his UTF-8 input from any bytes: damaged negotiations,
// subnegotiations that never end, sequences cut anywhere, junk.
#include <gtest/gtest.h>

#include <string>

#include "fuzz_mutate.h"
#include "platform/telnet.h"
#include "platform/utf8_codec.h"

namespace {

// The sample stream mixes telnet commands, a doubled 255, a carriage return followed by a zero
// byte and UTF-8 text, and stops inside an unfinished subnegotiation. The test damages it, feeds
// it to a TelnetCodec in small pieces and passes the data that comes out to a Utf8Decoder. Parts
// with zero bytes are built from lists of characters, because a plain literal would end at the
// first zero.
std::string session_bytes() {
    const char iac = char(255);
    return std::string{iac,       char(253), 1,   iac,       char(253), 3,   iac,
                       char(251), 24,        iac, char(251), 31,        iac, char(250),
                       31,        0,         80,  0,         24,        iac, char(240)} +
           "Jos\xC3\xA9\r\n" + std::string{iac, iac, iac, char(241), '\r', 0} +
           "\xE2\x95\x94\xF0\x9F\x98\x80" + std::string{iac, char(246), iac, char(250), 24, 0};
}

TEST(FuzzLineCodecs, AnyStreamGivesDataAndWellFormedAnswers) {
    fuzz::Mutator m(14);
    for (const std::string& input : m.variants(session_bytes(), 3000)) {
        platform::TelnetCodec codec;
        std::string data;
        std::string reply;
        // The codec's own opening goes into the same reply string, so the checks below cover it
        // too.
        codec.start(reply);
        for (size_t at = 0; at < input.size();) {
            // Pieces of 1 to 7 bytes cut commands and characters at any point, so the codec must
            // carry its state from one call to the next. substr shortens the last piece when n
            // reaches past the end.
            const size_t n = 1 + m.below(7);
            const std::string part = input.substr(at, n);
            codec.receive(reinterpret_cast<const uint8_t*>(part.data()), part.size(), data, reply);
            at += n;
        }
        ASSERT_LE(data.size(), input.size());
        // Each answer is three bytes long: 255, a command from 251 up, and an option. A partial
        // answer would break the count.
        ASSERT_EQ(reply.size() % 3, 0u);
        for (size_t i = 0; i < reply.size(); i += 3) {
            ASSERT_EQ(uint8_t(reply[i]), 255);
            ASSERT_GE(uint8_t(reply[i + 1]), 251);
        }
        platform::Utf8Decoder decoder;
        size_t characters = 0;
        for (char c : data) {
            // push gives -1 while a character is not complete and otherwise one byte from 0 to
            // 255, so there can be no more characters than data bytes.
            const int b = decoder.push(uint8_t(c));
            ASSERT_GE(b, -1);
            ASSERT_LE(b, 255);
            if (b >= 0) ++characters;
        }
        ASSERT_LE(characters, data.size());
    }
}

}  // namespace
