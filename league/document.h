// The files boards exchange: a board's snapshot (member to coordinator) and the league table
// (coordinator to members), each one signed envelope around one JSON document.
//
// Envelope, little-endian, explicit offsets:
//   0   8  magic "MIRALG01"
//   8   4  n, the length of the document, at most kMaxDocument
//   12  n  the document: UTF-8 JSON, one object (below)
//   12+n 64 the Ed25519 signature (libsodium, detached) of bytes 0 to 12+n
// A file is whole when it is exactly 12 + n + 64 bytes long. A shorter one that starts like
// an envelope may still be arriving; anything else is not a league file.
//
// Document (every key required unless said; unknown keys are ignored):
//   "format": 1, "kind": "snapshot" | "table", "league": 1-65535, "season": >= 1,
//   "board": the sender's id (1-16 of A-Za-z0-9._-), "sequence": >= 1, rising with every
//   file the sender writes, "bbs": the sender's BBS name (line 1 of MIRABET.CFG),
//   snapshot: "players": [{"nickname", "money", "lastPlay"}] as they stand in CSPLAYER.DAT;
//   table:    "boards": [{"board", "bbs", "sequence", "ageDays", "players", "quiet"}],
//             "top": [{"nickname", "money", "lastPlay", "board", "bbs"}], best first.
// Invariants that parse_document enforces on everything it accepts, since files come from
// other machines: texts are valid UTF-8 without control characters, a nickname is 1 to 31
// characters, a BBS name at most 79, a last play date empty or "Mmm dd yyyy"; money fits the
// player record's signed 32 bits; at most kMaxPlayers players, kMaxBoards boards and kMaxTop
// entries. No field is ever used as a path or sent to a terminal as it stands, and no date in
// a document orders anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace league {

constexpr char kEnvelopeMagic[9] = "MIRALG01";
constexpr size_t kEnvelopeHead = 12;
constexpr size_t kSignatureSize = 64;
constexpr size_t kMaxDocument = 16u << 20;
constexpr size_t kMaxPlayers = 32767;  // record numbers are 16-bit
constexpr size_t kMaxBoards = 4096;
constexpr size_t kMaxTop = 100;
constexpr size_t kMaxNickname = 31;
constexpr size_t kMaxBbsName = 79;
constexpr int kFormat = 1;

enum class DocumentKind { kSnapshot, kTable };

struct LeaguePlayer {
    std::string nickname;  // UTF-8
    int32_t money = 0;
    std::string lastPlay;  // "Mmm dd yyyy" or empty
};

struct TableBoard {
    std::string board;
    std::string bbsName;
    uint64_t sequence = 0;
    int64_t ageDays = 0;  // by the coordinator's clock, since it took the board's data
    uint32_t players = 0;
    bool quiet = false;
};

struct TableEntry {
    LeaguePlayer player;
    std::string board;
    std::string bbsName;
};

struct LeagueDocument {
    DocumentKind kind = DocumentKind::kSnapshot;
    uint32_t league = 0;
    uint32_t season = 1;
    std::string board;
    uint64_t sequence = 0;
    std::string bbsName;
    std::vector<LeaguePlayer> players;  // a snapshot's
    std::vector<TableBoard> boards;     // a table's
    std::vector<TableEntry> top;        // a table's
};

// 1 to 16 of A-Za-z0-9._-
bool valid_board_id(const std::string& id);
// "Mmm dd yyyy" (a DateStamp's text) or empty.
bool valid_date_text(const std::string& s);

std::string document_json(const LeagueDocument& doc);
// False with the reason in plain words when `json` is not a plausible league document.
// Read with the strict reader of json_reader.h; a member named twice is refused.
bool parse_document(std::string_view json, LeagueDocument& doc, std::string& why);

enum class EnvelopeState { kWhole, kIncomplete, kNotLeague };

// Parts of a file's bytes, which must outlive it.
struct Envelope {
    std::string_view document;    // the JSON
    std::string_view signature;   // 64 bytes
    std::string_view signedPart;  // bytes 0 to 12 + n
};

// What a file of `size` bytes is, from its first bytes (`head`, up to kEnvelopeHead of them):
// whole, still arriving or not a league file; `why` says what is wrong when not whole.
EnvelopeState envelope_shape(std::string_view head, uint64_t size, std::string& why);
// Splits a file's bytes; `why` says what is wrong when not whole.
EnvelopeState open_envelope(std::string_view bytes, Envelope& out, std::string& why);
EnvelopeState open_envelope(std::string&& bytes, Envelope& out, std::string& why) = delete;
// The head and the document, to be signed; the signature is appended to make the file.
std::string envelope_head(const std::string& document);

}  // namespace league
