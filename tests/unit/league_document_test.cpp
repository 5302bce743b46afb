// The league's files: the envelope's shape, the document's plausibility bounds, the order of
// the league's top ten and the bulletins drawn from it.
#include <gtest/gtest.h>

#include <string>

#include "data/top_ten_pages.h"
#include "league/bulletins.h"
#include "league/document.h"
#include "league/exchange.h"
#include "league/inbox.h"
#include "league/signing.h"
#include "league/standings.h"

namespace {

using namespace league;

// The valid document the other tests start from. They depend on its values: the refusal test
// searches the JSON for league 7, season 2, sequence 3 and the name Al, and the judging test
// varies board and sequence. Its players cover an accented name with markup characters, a negative
// amount and an empty date.
LeagueDocument snapshot(const std::string& board = "alpha", uint64_t sequence = 3) {
    LeagueDocument d;
    d.kind = DocumentKind::kSnapshot;
    d.league = 7;
    d.season = 2;
    d.board = board;
    d.sequence = sequence;
    d.bbsName = "Alpha BBS";
    d.players = {{"Zo\xc3\xa9 <&>", 5000, "Dec 22 2026"}, {"Al", -3, ""}};
    return d;
}

TEST(LeagueDocument, ASnapshotAndATableReadBackAsWritten) {
    LeagueDocument s = snapshot(), back;
    std::string why;
    ASSERT_TRUE(parse_document(document_json(s), back, why)) << why;
    EXPECT_EQ(back.board, "alpha");
    EXPECT_EQ(back.sequence, 3u);
    EXPECT_EQ(back.season, 2u);
    ASSERT_EQ(back.players.size(), 2u);
    EXPECT_EQ(back.players[0].nickname, "Zo\xc3\xa9 <&>");
    EXPECT_EQ(back.players[1].money, -3);

    LeagueDocument t;
    t.kind = DocumentKind::kTable;
    t.league = 7;
    t.board = "hub";
    t.sequence = 9;
    t.boards = {{"alpha", "Alpha BBS", 3, 15, 2, true}};
    t.top = {{{"Al", 10, ""}, "alpha", "Alpha BBS"}};
    ASSERT_TRUE(parse_document(document_json(t), back, why)) << why;
    EXPECT_EQ(back.kind, DocumentKind::kTable);
    ASSERT_EQ(back.boards.size(), 1u);
    EXPECT_TRUE(back.boards[0].quiet);
    EXPECT_EQ(back.boards[0].ageDays, 15);
    ASSERT_EQ(back.top.size(), 1u);
    EXPECT_EQ(back.top[0].bbsName, "Alpha BBS");
}

// Each replaces one piece of a valid snapshot's JSON; every one must be refused.
TEST(LeagueDocument, ImplausibleDocumentsAreRefusedWithAReason) {
    const std::string good = document_json(snapshot());
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"\"league\":7", "\"league\":0"},
        {"\"league\":7", "\"league\":65536"},
        {"\"league\":7", "\"league\":\"7\""},
        {"\"season\":2", "\"season\":0"},
        {"\"sequence\":3", "\"sequence\":0"},
        {"\"sequence\":3", "\"sequence\":9007199254740992"},
        {"\"board\":\"alpha\"", "\"board\":\"../etc\""},
        {"\"board\":\"alpha\"", "\"board\":\"abcdefghijklmnopq\""},
        {"\"money\":5000", "\"money\":2147483648"},
        {"\"money\":5000", "\"money\":5000.5"},
        {"\"Al\"", "\"\""},
        {"\"Al\"", "\"\\u001b[2J\""},
        {"\"Al\"", "\"\\u009b2J\""},
        {"\"Al\"", "\"12345678901234567890123456789012\""},
        {"\"lastPlay\":\"Dec 22 2026\"", "\"lastPlay\":\"22/12/2026\""},
        {"\"kind\":\"snapshot\"", "\"kind\":\"other\""},
        {"\"format\":1", "\"format\":2"},
        {"\"players\":[", "\"players\":{\"a\":["},
    };
    for (const Case& c : cases) {
        std::string text = good;
        size_t at = text.find(c.from);
        // The search text must match document_json's spelling exactly, with no blank after the
        // colon. Without this stop, a change in that spelling would leave nothing to replace.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        LeagueDocument doc;
        std::string why;
        EXPECT_FALSE(parse_document(text, doc, why)) << c.to;
        EXPECT_FALSE(why.empty()) << c.to;
    }
    LeagueDocument doc;
    std::string why;
    // 100000 open brackets must give a plain refusal instead of exhausting the stack; the next
    // text simply ends too early.
    EXPECT_FALSE(parse_document(std::string(100000, '['), doc, why));
    EXPECT_FALSE(parse_document("{\"format\":1", doc, why));
}

TEST(LeagueDocument, TooManyPlayersAreRefused) {
    LeagueDocument s = snapshot();
    // document_json writes the extra player without complaint, so the limit is the reader's to
    // enforce. At exactly kMaxPlayers the document passes, which also shows that players with the
    // same nickname are accepted.
    s.players.assign(kMaxPlayers + 1, {"X", 1, ""});
    LeagueDocument back;
    std::string why;
    EXPECT_FALSE(parse_document(document_json(s), back, why));
    s.players.resize(kMaxPlayers);
    EXPECT_TRUE(parse_document(document_json(s), back, why)) << why;
}

TEST(LeagueEnvelope, WholeCutOrForeign) {
    std::string head = envelope_head("{}");
    // envelope_head already contains the document, and the signature follows it. Only the shape is
    // judged here, so a row of "s" will do as a signature.
    std::string whole = head + std::string(kSignatureSize, 's');
    Envelope e;
    std::string why;
    EXPECT_EQ(open_envelope(whole, e, why), EnvelopeState::kWhole);
    EXPECT_EQ(e.document, "{}");
    EXPECT_EQ(e.signedPart, head);
    // Each shorter prefix, the empty one included, is incomplete and not foreign, since the rest
    // may still arrive. envelope_shape must reach the same answer from the first kEnvelopeHead
    // bytes and the total size alone.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::string cut = whole.substr(0, n);
        EXPECT_EQ(open_envelope(cut, e, why), EnvelopeState::kIncomplete) << n;
        EXPECT_EQ(envelope_shape(cut.substr(0, kEnvelopeHead), cut.size(), why),
                  EnvelopeState::kIncomplete)
            << n;
    }
    // One byte too many or a wrong opening mark cannot be mended by waiting, so both are
    // kNotLeague. The foreign text changes the first eight bytes only and keeps the length.
    std::string longer = whole + "x", foreign = "MIRALG0X" + whole.substr(8);
    EXPECT_EQ(open_envelope(longer, e, why), EnvelopeState::kNotLeague);
    EXPECT_EQ(open_envelope(foreign, e, why), EnvelopeState::kNotLeague);
    EXPECT_EQ(envelope_shape(whole.substr(0, kEnvelopeHead), whole.size(), why),
              EnvelopeState::kWhole);
    std::string huge = whole;
    // The length's high byte: 0x7f here makes it at least 0x7f000000, or 2,130,706,432. Calling
    // such a file incomplete would mean waiting for bytes that never come.
    huge[11] = '\x7f';  // a length of about 2 GB
    EXPECT_EQ(open_envelope(huge, e, why), EnvelopeState::kNotLeague);
}

TEST(LeagueSigning, OnlyTheSignersKeyVerifies) {
    ASSERT_TRUE(signing_start());
    KeyPair a = make_key_pair(), b = make_key_pair();
    std::string sig = sign("message", a.secretKey);
    EXPECT_TRUE(verify("message", sig, a.publicKey));
    // One letter differs from the signed text; the next check keeps the text and changes the key.
    EXPECT_FALSE(verify("messagf", sig, a.publicKey));
    EXPECT_FALSE(verify("message", sig, b.publicKey));
    std::string bytes;
    EXPECT_TRUE(from_hex(to_hex(a.publicKey), kPublicKeySize, bytes));
    EXPECT_EQ(bytes, a.publicKey);
    // Without its first digit the text has an odd count and is one short; the other text is made
    // of "g", which is no hex digit.
    EXPECT_FALSE(from_hex(to_hex(a.publicKey).substr(1), kPublicKeySize, bytes));
    EXPECT_FALSE(from_hex(std::string(64, 'g'), kPublicKeySize, bytes));
}

TEST(LeagueJudge, EachFaultHasItsVerdict) {
    ASSERT_TRUE(signing_start());
    KeyPair alpha = make_key_pair(), other = make_key_pair();
    Settings hub;
    hub.league = 7;
    hub.board = "hub";
    hub.hub = true;
    // Written "Alpha" here, "alpha" in the state and the documents, and "ALPHA" in one case below:
    // board ids must match whatever their case.
    hub.peers = {{"Alpha", alpha.publicKey, "/nowhere"}};
    State state;
    state.season = 2;
    // Sequence 3 is the last one taken from alpha, so below 2 is older, 3 a duplicate and 4 new.
    state.boards["alpha"] = {3, 0};
    // Named as its sender names it, unless `name` says otherwise.
    auto file = [](const LeagueDocument& d, const std::string& key, std::string name = "") {
        // The signature covers the whole head, document included, so changing either one breaks
        // it.
        std::string head = envelope_head(document_json(d));
        if (name.empty()) name = exchange_file_name(d.league, d.board, d.sequence, false);
        return file_in_memory(name, head + sign(head, key));
    };
    struct Case {
        LeagueDocument doc;
        const std::string* key;
        Verdict verdict;
        const char* reason;
        std::string name;
    };
    LeagueDocument older = snapshot("alpha", 2), same = snapshot("ALPHA", 3),
                   newer = snapshot("alpha", 4), stranger = snapshot("gamma", 4),
                   foreign = snapshot("alpha", 4), oldSeason = snapshot("alpha", 4),
                   future = snapshot("alpha", 4);
    foreign.league = 8;
    oldSeason.season = 1;
    future.season = 3;
    // The file name picks the key and the document is checked after the signature. A gamma
    // document signed by alpha under alpha's name therefore passes the signature and fails on its
    // board, while alpha's own document under beta's name is tested with beta's key and fails at
    // once.
    Case cases[] = {
        {newer, &alpha.secretKey, Verdict::kTake, "", ""},
        {newer, &alpha.secretKey, Verdict::kTake, "", "L7-ALPHA-4.MLS"},
        {same, &alpha.secretKey, Verdict::kDrop, "a duplicate of sequence 3", ""},
        {older, &alpha.secretKey, Verdict::kDrop, "older: sequence 2", ""},
        {newer, &other.secretKey, Verdict::kSetAside, "a bad signature", ""},
        {stranger, &other.secretKey, Verdict::kSetAside, "from board gamma, which is unknown", ""},
        {foreign, &alpha.secretKey, Verdict::kSetAside, "a file of league 8", ""},
        // The name chooses the key only: the signed document decides the rest.
        {foreign, &alpha.secretKey, Verdict::kSetAside, "a file of league 8", "l7-alpha-4.mls"},
        {stranger, &alpha.secretKey, Verdict::kSetAside,
         "signed by board Alpha, but its document is of board gamma", "l7-alpha-4.mls"},
        {newer, &alpha.secretKey, Verdict::kSetAside, "a bad signature", "l7-beta-4.mls"},
        {newer, &alpha.secretKey, Verdict::kSetAside, "a league table from board alpha",
         "l7-alpha-4.mlt"},
        {newer, &alpha.secretKey, Verdict::kSetAside, "does not say which board signed it",
         "x.mls"},
        {newer, &alpha.secretKey, Verdict::kSetAside, "does not say which board signed it",
         "l7-alpha.mls"},
        {oldSeason, &alpha.secretKey, Verdict::kSetAside, "of season 1, older", ""},
        {future, &alpha.secretKey, Verdict::kSetAside, "has not opened", ""},
    };
    // Beta must be known before the loop runs: otherwise the l7-beta-4.mls case would be refused
    // for an unknown board, not for its signature.
    hub.peers.push_back({"beta", other.publicKey, "/nowhere"});
    for (const Case& c : cases) {
        // One state serves all the cases. `newer` is taken twice with sequence 4, so judging does
        // not record the sequence; if it did, the second would be a duplicate.
        Judgement j = judge_file(file(c.doc, *c.key, c.name), hub, state);
        EXPECT_EQ(j.verdict, c.verdict) << c.reason << ": " << j.reason;
        // An empty expected reason is found in any text, so the kTake rows check the verdict
        // alone.
        EXPECT_NE(j.reason.find(c.reason), std::string::npos) << j.reason;
    }
    InboxFile cut = file(newer, alpha.secretKey);
    // One byte short is enough for kWait: the file may still be arriving, so it is neither refused
    // nor dropped.
    cut.bytes.resize(cut.bytes.size() - 1);
    EXPECT_EQ(judge_file(std::move(cut), hub, state).verdict, Verdict::kWait);
    // A file nobody signed is never parsed, however it is built: the verdict is the
    // signature's, and unknown names are refused before the document is read.
    std::string bomb = envelope_head(std::string(1 << 20, '[')) + std::string(kSignatureSize, 's');
    // The document is 1,048,576 open brackets. A reason about the signature, and not about the
    // JSON, shows which check came first.
    EXPECT_NE(judge_file(file_in_memory("l7-alpha-9.mls", bomb), hub, state).reason.find(
                  "a bad signature"),
              std::string::npos);
    EXPECT_NE(judge_file(file_in_memory("l7-gamma-9.mls", bomb), hub, state).reason.find(
                  "which is unknown"),
              std::string::npos);
    // A member takes tables from its coordinator only.
    Settings member = hub;
    // The same file is taken by the hub above, so the role alone makes the difference.
    member.hub = false;
    EXPECT_NE(judge_file(file(newer, alpha.secretKey), member, state).reason.find("tables only"),
              std::string::npos);
}

TEST(LeagueStandings, RichestFirstTiesByBoardIdThenFileOrder) {
    // Three players hold 500. Alpha's two come first although beta is passed first, and b1's later
    // date does not help him; a1 precedes a2 as in the file. With b2's 900 at the head, the limit
    // of 3 leaves b1 out.
    BoardData beta{"beta", "B", {{"b1", 500, "Dec 31 2099"}, {"b2", 900, ""}}};
    BoardData alpha{"Alpha", "A", {{"a1", 500, "Jan 01 1990"}, {"a2", 500, ""}}};
    std::vector<TableEntry> top = league_top({&beta, &alpha}, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].player.nickname, "b2");
    EXPECT_EQ(top[1].player.nickname, "a1");
    EXPECT_EQ(top[2].player.nickname, "a2");
    EXPECT_EQ(league_top({}, 10).size(), 0u);
}

TEST(LeagueBulletins, TheTextBulletinInTheDoorsStyle) {
    LeagueStanding s;
    s.league = 7;
    s.season = 1;
    s.boards = 2;
    s.top = {{{"Zo\xc3\xa9 <&>", 10000, ""}, "alpha", "Alpha BBS"},
             {{"\xe2\x98\xba Esc", -5, ""}, "beta", "Beta"}};
    std::string text = league_text_bulletin(s, "Tue Dec 22 12:00:00 2026");
    EXPECT_EQ(text.rfind("\r\n\r\n          C A S I N O   d e   T O L V A N E\r\n", 0), 0u);
    EXPECT_NE(text.find("      Derniere date: Tue Dec 22 12:00:00 2026\r\n\r\n"),
              std::string::npos);
    // CP437 e acute; a smiley has no printable CP437 byte outside the controls: "?".
    EXPECT_NE(text.find("  Zo\x82 <&>" + std::string(29, ' ') + "$    10000  Alpha BBS\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("  ? Esc" + std::string(31, ' ') + "$       -5  Beta\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Ligue 7, saison 1, 2 BBS\r\n\r\n\r\n"), std::string::npos);
    // The cast matters: where char is signed, a byte such as 0x82 is negative and would fail the
    // comparison.
    for (char c : text) EXPECT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 32);
}

TEST(TopTenPages, AnsiArtEndsInASauceRecordAndHtmlIsEscaped) {
    data::PageText text{"Les 10 Meilleurs Gamblers", "Tue Dec 22 12:00:00 2026", "", false};
    std::vector<data::PageRow> rows = {{"<b>&\"x'", 7, ""}};
    std::string ans = data::top_ten_ansi(text, rows);
    // The lines below count back 129 bytes from the end, so a shorter text must stop the test
    // here.
    ASSERT_GT(ans.size(), 129u);
    // SAUCE is a fixed record of 128 bytes at the very end, with the end-of-file mark 0x1a just
    // before it. Readers find it by counting back, so nothing may be written after it.
    std::string sauce = ans.substr(ans.size() - 128);
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
    EXPECT_EQ(ans[ans.size() - 129], '\x1a');
    // The record keeps the file size at offset 90, low byte first, and it counts the art alone:
    // the total less the record's 128 bytes and the mark.
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= uint32_t(static_cast<unsigned char>(sauce[90 + i])) << (8 * i);
    EXPECT_EQ(size, ans.size() - 129);
    EXPECT_EQ(sauce[94], 1);  // character
    EXPECT_EQ(sauce[95], 1);  // ANSi
    EXPECT_EQ(static_cast<unsigned char>(sauce[96]), 80);
    std::string page = data::top_ten_html_page(text, rows, "BULLET.CSS");
    // The name holds all five characters that HTML needs escaped: both angle brackets, the
    // ampersand and both kinds of quote.
    EXPECT_NE(page.find("&lt;b&gt;&amp;&quot;x&#39;"), std::string::npos);
    EXPECT_EQ(page.find("<b>&"), std::string::npos);
    EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"BULLET.CSS\">"), std::string::npos);
}

TEST(TopTenPages, TheSauceTitleHoldsWholeWords) {
    // A shorter heading is padded. The third, cut at 35, ends exactly on "Gamblers"; the fourth
    // reaches that word's end at 34 and gets one blank. A single long word has no blank to stop at
    // and is cut at 35.
    struct Case {
        const char* heading;
        const char* title;  // the 35 bytes, blank-padded
    } cases[] = {
        {"La Ligue: les 10 Meilleurs Gamblers", "La Ligue: les 10 Meilleurs Gamblers"},
        {"Les 10 Meilleurs Gamblers", "Les 10 Meilleurs Gamblers          "},
        {"La Ligue: les 10 Meilleurs Gamblers de Tolvane", "La Ligue: les 10 Meilleurs Gamblers"},
        {"La Ligue des 10 Meilleurs Gamblers du monde", "La Ligue des 10 Meilleurs Gamblers "},
        {"Averyveryveryveryverylongwordwithoutblanks", "Averyveryveryveryverylongwordwithou"},
    };
    for (const Case& c : cases) {
        std::string ans =
            data::top_ten_ansi(data::PageText{c.heading, "Tue Dec 22 12:00:00 2026", "", true}, {});
        // The title follows the seven bytes of "SAUCE00". The page has no rows, so the record is
        // written for an empty table too.
        EXPECT_EQ(ans.substr(ans.size() - 128 + 7, 35), c.title) << c.heading;
    }
}

TEST(TopTenPages, TheBulletinsSiblingsReplaceItsExtension) {
    // Only a dot after the last separator, "\" or "/", starts an extension; otherwise
    // BBS.DIR\BULLET would lose part of its folder's name. The rest of the path keeps its case, so
    // bullet.txt becomes bullet.ANS.
    struct Case {
        const char* path;
        const char* ans;
    } cases[] = {
        {"BULLET", "BULLET.ANS"},
        {"BULLET.TXT", "BULLET.ANS"},
        {"C:\\BBS\\GEN\\BULLET5.BBS", "C:\\BBS\\GEN\\BULLET5.ANS"},
        {"C:\\BBS.DIR\\BULLET", "C:\\BBS.DIR\\BULLET.ANS"},
        {"/srv/bbs.d/text/bullet.txt", "/srv/bbs.d/text/bullet.ANS"},
        {"/srv/bbs.d/bullet", "/srv/bbs.d/bullet.ANS"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::bulletin_sibling(c.path, ".ANS"), c.ans) << c.path;
}

}  // namespace
