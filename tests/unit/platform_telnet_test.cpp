#include <gtest/gtest.h>

#include <string>

#include "platform/telnet.h"

namespace {

using platform::TelnetCodec;

constexpr char kIac = char(255);
constexpr char kDo = char(253);
constexpr char kDont = char(254);
constexpr char kWill = char(251);
constexpr char kWont = char(252);

std::string cmd(char verb, int option) {
    return std::string{kIac, verb, char(option)};
}

struct Received {
    std::string data;
    std::string reply;
};

Received push(TelnetCodec& codec, const std::string& bytes) {
    Received r;
    codec.receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r.data, r.reply);
    return r;
}

TEST(Telnet, CommandsNeverReachTheData) {
    struct {
        const char* what;
        std::string in;
        std::string data;
    } const cases[] = {
        {"plain keys", "ab1\x08", "ab1\x08"},
        {"IAC IAC is 255", std::string("x") + kIac + kIac + "y", "x\xFFy"},
        {"NOP and AYT", std::string("1") + kIac + char(241) + "2" + kIac + char(246), "12"},
        {"GA, IP, BRK, DM",
         std::string{kIac, char(249), kIac, char(244), kIac, char(243), kIac, char(242), 'z'}, "z"},
        {"subnegotiation",
         std::string("a") + kIac + char(250) + char(24) + char(0) + "xterm" + kIac + char(240) +
             "b",
         "ab"},
        {"255 inside a subnegotiation",
         std::string{kIac, char(250), char(31), kIac, kIac, char(80), kIac, char(240), 'c'}, "c"},
        {"subnegotiation cut by a command",
         std::string{kIac, char(250), char(31), char(1), kIac, char(241), 'd'}, "d"},
        {"CR LF and CR NUL are one CR", std::string("a\r\nb\r") + '\0' + "c", "a\rb\rc"},
        {"CR CR LF", "\r\r\n", "\r\r"},
        {"LF alone stays", "a\nb", "a\nb"},
        {"CR then IAC IAC", std::string("\r") + kIac + kIac, "\r\xFF"},
    };
    for (const auto& c : cases) {
        TelnetCodec codec;
        EXPECT_EQ(push(codec, c.in).data, c.data) << c.what;
    }
}

TEST(Telnet, SequencesCutBetweenReadsAreFinishedByTheNext) {
    const std::string stream = std::string("k") + kIac + kIac + "\r\n" + cmd(kDo, 1) + kIac +
                               char(250) + "abc" + kIac + char(240) + kIac + char(241) + "q\r" +
                               '\0' + "z";
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        TelnetCodec codec;
        std::string first;
        codec.start(first);
        Received a = push(codec, stream.substr(0, cut));
        Received b = push(codec, stream.substr(cut));
        EXPECT_EQ(a.data + b.data, "k\xFF\rq\rz") << cut;
        EXPECT_EQ(a.reply + b.reply, "") << cut;  // DO ECHO answers our offer
        EXPECT_TRUE(codec.local_enabled(TelnetCodec::kEcho)) << cut;
    }
}

TEST(Telnet, TheDoorOffersEchoAndSuppressGoAheadOnce) {
    TelnetCodec codec;
    std::string out;
    codec.start(out);
    EXPECT_EQ(out, cmd(kWill, 1) + cmd(kWill, 3));
    // The client agrees: no answer to an answer.
    Received r = push(codec, cmd(kDo, 1) + cmd(kDo, 3));
    EXPECT_EQ(r.reply, "");
    EXPECT_TRUE(codec.local_enabled(TelnetCodec::kEcho));
    EXPECT_TRUE(codec.local_enabled(TelnetCodec::kSga));
    // Asked again, an enabled option is not answered again (no loop).
    EXPECT_EQ(push(codec, cmd(kDo, 1)).reply, "");
    out.clear();
    codec.start(out);
    EXPECT_EQ(out, "");
}

TEST(Telnet, OptionsFollowTheQMethod) {
    struct {
        const char* what;
        std::string in;
        std::string reply;
    } const cases[] = {
        {"refused offer of ours", cmd(kDont, 1), ""},
        {"unknown option asked of us", cmd(kDo, 24), cmd(kWont, 24)},
        {"unknown option offered", cmd(kWill, 31) + cmd(kWill, 31),
         cmd(kDont, 31) + cmd(kDont, 31)},
        {"caller's SGA taken", cmd(kWill, 3) + cmd(kWill, 3), cmd(kDo, 3)},
        {"binary both ways", cmd(kDo, 0) + cmd(kWill, 0), cmd(kWill, 0) + cmd(kDo, 0)},
        {"caller's echo refused", cmd(kWill, 1), cmd(kDont, 1)},
        {"agreed then withdrawn", cmd(kWill, 3) + cmd(kWont, 3) + cmd(kWont, 3),
         cmd(kDo, 3) + cmd(kDont, 3)},
        {"our echo agreed then refused", cmd(kDo, 1) + cmd(kDont, 1) + cmd(kDont, 1),
         cmd(kWont, 1)},
        {"refused option withdrawn", cmd(kWont, 31) + cmd(kDont, 24), ""},
        {"timing mark", cmd(kDo, 6), cmd(kWont, 6)},
    };
    for (const auto& c : cases) {
        TelnetCodec codec;
        std::string offer;
        codec.start(offer);
        Received r = push(codec, c.in);
        EXPECT_EQ(r.reply, c.reply) << c.what;
        EXPECT_EQ(r.data, "") << c.what;
    }
}

TEST(Telnet, EchoAskedAgainAfterARefusalIsAgreed) {
    TelnetCodec codec;
    std::string offer;
    codec.start(offer);
    EXPECT_EQ(push(codec, cmd(kDont, 1)).reply, "");
    EXPECT_FALSE(codec.local_enabled(TelnetCodec::kEcho));
    EXPECT_EQ(push(codec, cmd(kDo, 1)).reply, cmd(kWill, 1));
    EXPECT_TRUE(codec.local_enabled(TelnetCodec::kEcho));
}

TEST(Telnet, OutputDoublesIacAndEndsALoneCr) {
    TelnetCodec codec;
    std::string out;
    for (char c : std::string("a\xFF\r\nb\rc\r")) codec.encode(uint8_t(c), out);
    codec.finish(out);
    EXPECT_EQ(out, std::string("a\xFF\xFF\r\nb\r") + '\0' + "c\r" + '\0');
    // In binary mode a CR goes alone.
    push(codec, cmd(kDo, 0));
    out.clear();
    for (char c : std::string("\rx\xFF")) codec.encode(uint8_t(c), out);
    codec.finish(out);
    EXPECT_EQ(out, "\rx\xFF\xFF");
}

TEST(Telnet, ALongSubnegotiationIsDiscardedUpToItsEnd) {
    // Far past any real terminal type or window size: nothing of it is a key, in one read
    // or cut into many, and the caller's keys come back after its IAC SE.
    const std::string body(1 << 20, 'x');
    const std::string in = std::string{kIac, char(250), char(24)} + body + "ok" + kIac +
                           char(240) + "12";
    TelnetCodec whole;
    EXPECT_EQ(push(whole, in).data, "12");
    TelnetCodec pieces;
    std::string data;
    for (size_t at = 0; at < in.size(); at += 1000) data += push(pieces, in.substr(at, 1000)).data;
    EXPECT_EQ(data, "12");
    // Still inside one that never ends: nothing comes out.
    TelnetCodec endless;
    EXPECT_EQ(push(endless, std::string{kIac, char(250), char(31)} + body).data, "");
    EXPECT_EQ(push(endless, "more keys").data, "");
    // Another command cuts it short, as before.
    EXPECT_EQ(push(endless, std::string{kIac, char(241)} + "go").data, "go");
}

}  // namespace
