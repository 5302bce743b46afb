// The league's own JSON reader (json_reader.h) against nlohmann-json on the same text, the
// input being a document as a board signed it: the reader finds a text well-formed exactly
// when nlohmann-json does, but for nesting past the reader's bound and for a NUL byte (which
// ends nlohmann-json's text, and is no JSON); and a document it
// accepts holds, field by field, what nlohmann-json reads in the same text.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "league/document.h"
#include "league/json_reader.h"

namespace {

using namespace league;
using nlohmann::json;

// The deepest nesting of arrays and objects of a well-formed text.
int nesting(const std::string& text) {
    int depth = 0, most = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return most;
}

void same_player(const LeaguePlayer& p, const json& j) {
    FUZZ_CHECK(j.at("nickname").get<std::string>() == p.nickname);
    FUZZ_CHECK(j.at("money").get<int64_t>() == p.money);
    FUZZ_CHECK(j.at("lastPlay").get<std::string>() == p.lastPlay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ours = json_well_formed(text);
    bool theirs = json::accept(text);
    if (ours) FUZZ_CHECK(theirs);
    if (theirs && !ours)
        FUZZ_CHECK(nesting(text) > kMaxJsonDepth || text.find('\0') != std::string::npos);

    LeagueDocument doc;
    std::string why;
    if (!parse_document(text, doc, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(theirs);
    json j = json::parse(text);
    FUZZ_CHECK(j.at("league").get<int64_t>() == doc.league);
    FUZZ_CHECK(j.at("season").get<int64_t>() == doc.season);
    FUZZ_CHECK(j.at("sequence").get<uint64_t>() == doc.sequence);
    FUZZ_CHECK(j.at("board").get<std::string>() == doc.board);
    FUZZ_CHECK(j.at("bbs").get<std::string>() == doc.bbsName);
    if (doc.kind == DocumentKind::kSnapshot) {
        FUZZ_CHECK(j.at("kind") == "snapshot" && j.at("players").size() == doc.players.size());
        for (size_t i = 0; i < doc.players.size(); ++i)
            same_player(doc.players[i], j["players"][i]);
    } else {
        FUZZ_CHECK(j.at("kind") == "table" && j.at("boards").size() == doc.boards.size() &&
                   j.at("top").size() == doc.top.size());
        for (size_t i = 0; i < doc.boards.size(); ++i) {
            const json& b = j["boards"][i];
            FUZZ_CHECK(b.at("board").get<std::string>() == doc.boards[i].board);
            FUZZ_CHECK(b.at("sequence").get<uint64_t>() == doc.boards[i].sequence);
            FUZZ_CHECK(b.at("players").get<int64_t>() == doc.boards[i].players);
            FUZZ_CHECK(b.at("quiet").get<bool>() == doc.boards[i].quiet);
        }
        for (size_t i = 0; i < doc.top.size(); ++i) {
            same_player(doc.top[i].player, j["top"][i]);
            FUZZ_CHECK(j["top"][i].at("board").get<std::string>() == doc.top[i].board);
        }
    }
    return 0;
}
