// A league file as it arrives in an inbox from another board (the input is the file): the
// envelope is whole, cut or foreign; a whole one's document is plausible or refused with a
// reason; what is accepted keeps every bound of the document's header, writes back to the
// same document, and draws bulletins without a control byte or an unescaped name. The
// judgement against a coordinator's settings never takes a file without its signature.
#include <string>

#include "data/top_ten_pages.h"
#include "fuzz_support.h"
#include "league/bulletins.h"
#include "league/document.h"
#include "league/inbox.h"
#include "league/signing.h"
#include "platform/cp437_text.h"

namespace {

using namespace league;

void check_text(const std::string& text, size_t least, size_t most) {
    size_t n = platform::utf8_length(text);
    FUZZ_CHECK(n >= least && n <= most);
    for (char c : platform::utf8_to_cp437(text))
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 32 && c != 127);
    FUZZ_CHECK(data::html_escape(text).find_first_of("<>\"'") == std::string::npos);
}

void check_player(const LeaguePlayer& p) {
    check_text(p.nickname, 1, kMaxNickname);
    FUZZ_CHECK(valid_date_text(p.lastPlay));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = signing_start();
    FUZZ_CHECK(started);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Envelope envelope;
    std::string why;
    EnvelopeState shape = open_envelope(bytes, envelope, why);
    if (shape != EnvelopeState::kWhole) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(envelope.signedPart.size() + kSignatureSize == size);
    FUZZ_CHECK(envelope.document.size() + kEnvelopeHead == envelope.signedPart.size());

    LeagueDocument doc;
    if (!parse_document(envelope.document, doc, why)) {
        FUZZ_CHECK(!why.empty());
    } else {
        FUZZ_CHECK(doc.league >= 1 && doc.league <= 65535 && doc.season >= 1);
        FUZZ_CHECK(valid_board_id(doc.board) && doc.sequence >= 1);
        check_text(doc.bbsName, 0, kMaxBbsName);
        FUZZ_CHECK(doc.players.size() <= kMaxPlayers && doc.boards.size() <= kMaxBoards &&
                   doc.top.size() <= kMaxTop);
        for (const LeaguePlayer& p : doc.players) check_player(p);
        for (const TableEntry& e : doc.top) {
            check_player(e.player);
            FUZZ_CHECK(valid_board_id(e.board));
        }
        LeagueDocument again;
        FUZZ_CHECK(parse_document(document_json(doc), again, why));
        FUZZ_CHECK(document_json(again) == document_json(doc));
        LeagueStanding standing{doc.league, doc.season, doc.boards.size(), doc.top};
        for (char c : league_text_bulletin(standing, "Tue Dec 22 12:00:00 2026"))
            FUZZ_CHECK(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 32);
    }

    // A coordinator of league 7 that knows one member, whose secret key nobody has: no
    // input can be taken, whatever it holds.
    Settings hub;
    hub.league = 7;
    hub.board = "hub";
    hub.hub = true;
    hub.peers = {{"alpha", std::string(kPublicKeySize, '\x11'), "/nonexistent"}};
    State state;
    Judgement j = judge_file(file_in_memory("l7-alpha-1.mls", bytes), hub, state);
    FUZZ_CHECK(j.verdict != Verdict::kTake && j.verdict != Verdict::kDrop);
    FUZZ_CHECK(!j.reason.empty());
    return 0;
}
