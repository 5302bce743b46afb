#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace {

using platform::KeyDecoder;
using platform::make_key;

// Feeds each chunk in turn, then (if asked) tells the decoder that nothing more came.
std::vector<uint16_t> decode(const std::vector<std::string>& chunks, bool timeout = true) {
    KeyDecoder d;
    std::vector<uint16_t> keys;
    for (const std::string& c : chunks) {
        d.feed(reinterpret_cast<const uint8_t*>(c.data()), c.size());
        while (d.has_key()) keys.push_back(d.next_key());
    }
    if (timeout) d.timeout();
    while (d.has_key()) keys.push_back(d.next_key());
    return keys;
}

uint16_t ext(uint8_t scan) {
    return make_key(scan, 0);
}

struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<uint16_t> keys;
};

TEST(KeyDecoder, Table) {
    using namespace platform;
    const Case cases[] = {
        {"printable", {"a1 *"}, {'a', '1', ' ', '*'}},
        {"enter", {"\r"}, {13}},
        {"backspace DEL", {"\x7f"}, {8}},
        {"backspace BS", {"\b"}, {8}},
        {"tab and ctrl-e", {"\t\x05"}, {9, 5}},
        {"high byte", {"\xe9"}, {0xE9}},
        {"xterm F1-F4",
         {"\033OP\033OQ\033OR\033OS"},
         {ext(kScanF1), ext(kScanF2), ext(kScanF3), ext(kScanF4)}},
        {"vt220 F1-F10",
         {"\033[11~\033[12~\033[13~\033[14~\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~"},
         {ext(kScanF1), ext(kScanF2), ext(kScanF3), ext(kScanF4), ext(kScanF5), ext(kScanF6),
          ext(kScanF7), ext(kScanF8), ext(kScanF9), ext(kScanF10)}},
        {"linux console F1-F5",
         {"\033[[A\033[[B\033[[C\033[[D\033[[E"},
         {ext(kScanF1), ext(kScanF2), ext(kScanF3), ext(kScanF4), ext(kScanF5)}},
        {"csi arrows",
         {"\033[A\033[B\033[C\033[D"},
         {ext(kScanUp), ext(kScanDown), ext(kScanRight), ext(kScanLeft)}},
        {"ss3 arrows",
         {"\033OA\033OB\033OC\033OD"},
         {ext(kScanUp), ext(kScanDown), ext(kScanRight), ext(kScanLeft)}},
        {"alt-F1 modifier form", {"\033[1;3P"}, {ext(kScanAltF1)}},
        {"alt-F1 escape prefix", {"\033\033OP"}, {ext(kScanAltF1)}},
        {"alt-F1 vt220 prefix", {"\033\033[11~"}, {ext(kScanAltF1)}},
        {"lone escape", {"\033"}, {27}},
        {"two lone escapes", {"\033\033"}, {27, 27}},
        {"escape then a letter", {"\033x"}, {27, 'x'}},
        {"sequence split across reads", {"\033", "[1", "1~"}, {ext(kScanF1)}},
        {"ss3 split", {"\033O", "S"}, {ext(kScanF4)}},
        {"unknown csi dropped whole", {"a\033[99~b"}, {'a', 'b'}},
        {"unknown ss3 dropped", {"\033OZc"}, {'c'}},
        {"unknown with parameters", {"\033[1;5A\r"}, {13}},
        {"overlong sequence dropped", {"\033[" + std::string(40, '1') + "~z"}, {'z'}},
        {"unfinished sequence at timeout", {"\033[1"}, {}},
        {"keys around a sequence", {"x\033[Ay"}, {'x', ext(kScanUp), 'y'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.chunks), c.keys) << c.name;
    }
}

TEST(KeyDecoder, Utf8TerminalGivesCp437Characters) {
    const Case cases[] = {
        {"accented", {"\xc3\xa9"}, {130}},
        {"split across reads", {"\xe2\x95", "\x94"}, {201}},
        {"ascii around",
         {"a\xc3\xa7"
          "b"},
         {'a', 135, 'b'}},
        {"not in the code page", {"\xe2\x82\xac!"}, {'!'}},
        {"cut short",
         {"\xc3"
          "a"},
         {'a'}},
        {"stray continuation", {"\xa9x"}, {'x'}},
        {"escape sequences still work", {"\xc3\xa9\033OP"}, {130, ext(platform::kScanF1)}},
    };
    for (const Case& c : cases) {
        KeyDecoder d(true);
        std::vector<uint16_t> keys;
        for (const std::string& chunk : c.chunks) {
            d.feed(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
        }
        while (d.has_key()) keys.push_back(d.next_key());
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

TEST(KeyDecoder, EscapeWaitsForWhatFollows) {
    KeyDecoder d;
    const uint8_t esc = 27;
    d.feed(&esc, 1);
    EXPECT_FALSE(d.has_key());
    EXPECT_TRUE(d.pending());
    const uint8_t rest[] = {'O', 'P'};
    d.feed(rest, 2);
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.next_key(), ext(platform::kScanF1));
    EXPECT_FALSE(d.pending());
}

}  // namespace
