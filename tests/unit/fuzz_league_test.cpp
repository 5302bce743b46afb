// Damaged league files from other boards: whatever their bytes, judging one never takes it
// unless it is the signed file itself, a document that parses keeps its bounds, and the
// league's text bulletin drawn from it holds no control byte.
#include <gtest/gtest.h>

#include <string>

#include "fuzz_mutate.h"
#include "league/bulletins.h"
#include "league/document.h"
#include "league/inbox.h"
#include "league/signing.h"

namespace {

using namespace league;

TEST(FuzzLeague, DamagedFilesAreNeverTakenAndDocumentsKeepTheirBounds) {
    ASSERT_TRUE(signing_start());
    KeyPair alpha = make_key_pair();
    LeagueDocument table;
    table.kind = DocumentKind::kTable;
    table.league = 7;
    table.board = "alpha";
    table.sequence = 4;
    table.bbsName = "Alpha BBS";
    table.boards = {{"alpha", "Alpha BBS", 4, 0, 2, false}, {"beta", "B", 9, 20, 1, true}};
    table.top = {{{"Zo\xc3\xa9 <&>", 5000, "Dec 22 2026"}, "alpha", "Alpha BBS"},
                 {{"Bob", -1, ""}, "beta", "B"}};
    const std::string document = document_json(table);
    const std::string head = envelope_head(document);
    const std::string file = head + sign(head, alpha.secretKey);

    Settings member;
    member.league = 7;
    member.board = "beta";
    member.peers = {{"alpha", alpha.publicKey, "/nonexistent"}};
    State state;
    fuzz::Mutator mutator(20261222);
    for (const std::string& bytes : mutator.variants(file, 3000)) {
        Judgement j = judge_file(file_in_memory("l7-alpha-4.mlt", bytes), member, state);
        if (j.verdict == Verdict::kTake) {
            EXPECT_EQ(bytes, file);  // a damage that left the bytes as they were
        } else {
            EXPECT_FALSE(j.reason.empty());
        }
    }

    for (const std::string& text : mutator.variants(document, 3000)) {
        LeagueDocument doc;
        std::string why;
        if (!parse_document(text, doc, why)) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_TRUE(valid_board_id(doc.board));
        EXPECT_LE(doc.top.size(), kMaxTop);
        LeagueStanding s{doc.league, doc.season, doc.boards.size(), doc.top};
        for (char c : league_text_bulletin(s, "Tue Dec 22 12:00:00 2026"))
            ASSERT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 32);
    }
}

}  // namespace
