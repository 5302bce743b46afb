/*
 * Reads and writes the league's documents, snapshots and tables in JSON, and the signed envelope
 * that carries them between boards. Incoming bytes go through open_envelope, which splits them by
 * the length in their head, and then its document part goes to parse_document, which checks the
 * JSON and fills a LeagueDocument. Parsing runs on Fields objects that share one `why` string: it
 * is both the message and the stop flag, so the first fault makes later reads return defaults.
 * Outgoing data takes the opposite path through document_json and envelope_head. Signatures are
 * only cut out here, not verified.
 */
#include "league/document.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "league/json_reader.h"
#include "platform/little_endian.h"

namespace league {

using nlohmann::json;

namespace {

constexpr uint64_t kMaxSequence = (uint64_t(1) << 53) - 1;  // exact in every JSON reader

// Code points of valid UTF-8 without control characters (C0, DEL, C1), or -1.
long text_length(const std::string& s) {
    long count = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t extra;
        // The high bits of the lead byte tell how many continuation bytes follow. A stray
        // continuation byte such as 0x80 matches none of the patterns and is refused.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return -1;
        }
        // The last byte needed is at i + extra, so it must lie inside the string. With a lone C3
        // at the end of a 2-byte string, 1 + 1 >= 2 refuses it before s[i + k] reads past the end.
        if (i + extra >= s.size()) return -1;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return -1;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // The least code point that needs each length. C0 80 decodes to 0, below 0x80, and is
        // refused as an overlong form; surrogates and values past 0x10FFFF go the same way.
        static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        // This must look at the decoded value, since C1 controls come as two bytes: C2 85 is 0x85.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return -1;
        i += extra + 1;
        ++count;
    }
    return count;
}

}  // namespace

// Accepts an empty text, for no date, or the form "Mar 07 1998": an English month, two digits and
// four digits. It checks the form alone and does not compare the day with the length of the month.
bool valid_date_text(const std::string& s) {
    if (s.empty()) return true;
    if (s.size() != 11 || s[3] != ' ' || s[6] != ' ') return false;
    static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    bool month = false;
    // Steps by three through the joined names, so only whole months match and "anF" does not.
    for (int m = 0; m < 12; ++m) month = month || s.compare(0, 3, kMonths + 3 * m, 3) == 0;
    auto digits = [&](size_t from, size_t n) {
        for (size_t k = from; k < from + n; ++k)
            if (s[k] < '0' || s[k] > '9') return false;
        return true;
    };
    return month && digits(4, 2) && digits(7, 4);
}

namespace {

// The members of one object of the document, by name, recording the first fault in `why`.
// Faults are reported in the order the reader asks for the members, whatever their order
// in the text.
class Fields {
  public:
    // Looks up all the named members once, so that the getters can then ask for them in any order.
    // It does not clear `why`: an object opened after a fault elsewhere is not ok from the start.
    Fields(const JsonValue& object, const char* const* names, size_t count, std::string& why,
           const char* where)
        : names_(names), count_(count), why_(why), where_(where) {
        if (!object.is_object()) {
            fail("is not an object");
        } else if (!json_members(object, names, count, values_)) {
            fail("has a member twice");
        }
    }
    // `why` is shared with the objects nested in this one, so a fault in one player also makes the
    // whole document not ok.
    bool ok() const { return why_.empty(); }

    // Null means that a fault is recorded, either an earlier one or the absence of this member.
    // The getters therefore return their default on null without reporting anything themselves.
    const JsonValue* member(const char* key) {
        if (!ok()) return nullptr;
        for (size_t k = 0; k < count_; ++k) {
            if (std::strcmp(names_[k], key) != 0) continue;
            if (values_[k].present()) return &values_[k];
            break;
        }
        fail(std::string("has no \"") + key + "\"");
        return nullptr;
    }
    // On any fault the result is `least`, so what comes back is inside the range even then, and
    // callers may narrow it by a cast before they look at ok().
    int64_t integer(const char* key, int64_t least, int64_t most) {
        const JsonValue* v = member(key);
        if (!v) return least;
        int64_t value = 0;
        if (!v->integer(value) || value < least || value > most) return bad(key, least);
        return value;
    }
    // `least` and `most` count characters, not bytes: "é" is two bytes but counts as one.
    std::string text(const char* key, size_t least, size_t most) {
        const JsonValue* v = member(key);
        if (!v) return {};
        std::string s;
        // Each character of valid UTF-8 is at most 4 bytes.
        if (!v->string(s, 4 * most)) return bad_text(key);
        long n = text_length(s);
        // Bad UTF-8 or a control character gives -1, which is below any `least`, even 0, so this
        // one test refuses those too.
        if (n < long(least) || n > long(most)) return bad_text(key);
        return s;
    }
    bool boolean(const char* key) {
        const JsonValue* v = member(key);
        if (!v) return false;
        bool value = false;
        if (!v->boolean(value)) {
            fail(std::string("has a bad \"") + key + "\"");
            return false;
        }
        return value;
    }
    // The list `key`; an absent value when it is not one.
    JsonValue array(const char* key) {
        const JsonValue* v = member(key);
        if (!v) return JsonValue();
        if (!v->is_array()) {
            fail(std::string("has a \"") + key + "\" that is not a list");
            return JsonValue();
        }
        return *v;
    }
    // The next element of a list read by array(), while there are at most `most`.
    bool next(JsonElements& walk, JsonValue& item, const char* key, size_t most, size_t& n) {
        // False has two meanings: the list has ended, with no fault, or it is too long, with one.
        // The caller must ask ok() to tell them apart.
        if (!walk.next(item)) return false;
        if (++n <= most) return true;
        fail(std::string("has more than ") + std::to_string(most) + " \"" + key + "\"");
        return false;
    }
    // Only the first fault is kept; later ones are mostly its consequences. With `where` "the
    // document" the message reads: the document has no "kind".
    void fail(const std::string& what) {
        if (why_.empty()) why_ = std::string(where_) + " " + what;
    }

  private:
    // Bounds values_, so no list of names given to a Fields may be longer. The longest below has
    // 10.
    static constexpr size_t kMostMembers = 16;

    int64_t bad(const char* key, int64_t least) {
        fail(std::string("has a \"") + key + "\" out of range");
        return least;
    }
    std::string bad_text(const char* key) {
        fail(std::string("has an implausible \"") + key + "\"");
        return {};
    }
    const char* const* names_;
    size_t count_;
    JsonValue values_[kMostMembers];
    std::string& why_;
    const char* where_;
};

// The names of both kinds together. A snapshot without "boards" or "top" is no fault, because a
// member is missed only when a reader asks for it.
const char* const kDocumentMembers[] = {"format", "kind",    "league", "season", "board",
                                        "sequence", "bbs", "players", "boards", "top"};
const char* const kPlayerMembers[] = {"nickname", "money", "lastPlay"};
const char* const kEntryMembers[] = {"nickname", "money", "lastPlay", "board", "bbs"};
const char* const kBoardMembers[] = {"board", "bbs", "sequence", "ageDays", "players", "quiet"};

// Takes the count from the array itself, so a name added to a list above cannot leave the count
// behind.
template <size_t N>
Fields fields(const JsonValue& object, const char* const (&names)[N], std::string& why,
              const char* where) {
    return Fields(object, names, N, why, where);
}

LeaguePlayer read_player(Fields& f) {
    LeaguePlayer p;
    p.nickname = f.text("nickname", 1, kMaxNickname);
    p.money = int32_t(f.integer("money", INT32_MIN, INT32_MAX));
    p.lastPlay = f.text("lastPlay", 0, 11);
    if (f.ok() && !valid_date_text(p.lastPlay)) f.fail("has a bad \"lastPlay\"");
    return p;
}

// The counterpart of read_player: a member name changed in one must change in the other and in the
// name lists.
json player_json(const LeaguePlayer& p) {
    return json{{"nickname", p.nickname}, {"money", p.money}, {"lastPlay", p.lastPlay}};
}

// The document's one value: past a byte order mark and white space.
JsonValue document_root(std::string_view text) {
    // The mark is three bytes. A text shorter than that compares unequal and starts at 0.
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return JsonValue(text.substr(at));
}

// The members every document has: its format, kind, league, season, sender and sequence.
void read_heading(Fields& f, LeagueDocument& doc) {
    // With both limits equal, only this very format number passes. The value itself is not needed.
    f.integer("format", kFormat, kFormat);
    const JsonValue* kind = f.member("kind");
    if (kind && kind->string_equals("snapshot")) {
        doc.kind = DocumentKind::kSnapshot;
    } else if (kind && kind->string_equals("table")) {
        doc.kind = DocumentKind::kTable;
    } else if (f.ok()) {
        // Reached without a fault only when "kind" is there but names something else; a missing
        // one was already reported by member().
        f.fail("is neither a snapshot nor a table");
    }
    doc.league = uint32_t(f.integer("league", 1, 65535));
    doc.season = uint32_t(f.integer("season", 1, UINT32_MAX));
    doc.board = f.text("board", 1, 16);
    if (f.ok() && !valid_board_id(doc.board)) f.fail("has a bad \"board\"");
    doc.sequence = uint64_t(f.integer("sequence", 1, int64_t(kMaxSequence)));
    doc.bbsName = f.text("bbs", 0, kMaxBbsName);
}

// Each element of the list `key` of `f`, at most `most` of them, handed to `read`, which
// says whether it was sound; false at the first fault.
template <class ReadElement>
bool read_list(Fields& f, const char* key, size_t most, ReadElement read) {
    JsonValue list = f.array(key);
    if (!f.ok()) return false;
    size_t n = 0;
    JsonValue item;
    // n is counted by next(), which refuses element most + 1 before it is read, so an overlong
    // list cannot grow the document past its limit.
    for (JsonElements walk(list); f.next(walk, item, key, most, n);)
        if (!read(item)) return false;
    return f.ok();
}

TableBoard read_table_board(Fields& f) {
    TableBoard board;
    board.board = f.text("board", 1, 16);
    if (f.ok() && !valid_board_id(board.board)) f.fail("has a bad \"board\"");
    board.bbsName = f.text("bbs", 0, kMaxBbsName);
    board.sequence = uint64_t(f.integer("sequence", 1, int64_t(kMaxSequence)));
    board.ageDays = f.integer("ageDays", 0, 1000000);
    board.players = uint32_t(f.integer("players", 0, kMaxPlayers));
    board.quiet = f.boolean("quiet");
    return board;
}

TableEntry read_table_entry(Fields& f) {
    TableEntry entry;
    entry.player = read_player(f);
    entry.board = f.text("board", 1, 16);
    if (f.ok() && !valid_board_id(entry.board)) f.fail("has a bad \"board\"");
    entry.bbsName = f.text("bbs", 0, kMaxBbsName);
    return entry;
}

// A snapshot's players; a player with a fault is kept last, as read so far.
bool read_snapshot(Fields& f, LeagueDocument& doc, std::string& why) {
    return read_list(f, "players", kMaxPlayers, [&](const JsonValue& item) {
        Fields pf = fields(item, kPlayerMembers, why, "a player");
        doc.players.push_back(read_player(pf));
        return pf.ok();
    });
}

// A table's boards and its best players.
bool read_table(Fields& f, LeagueDocument& doc, std::string& why) {
    auto board = [&](const JsonValue& item) {
        Fields bf = fields(item, kBoardMembers, why, "a board of the table");
        TableBoard read = read_table_board(bf);
        // Only sound boards are added, unlike the players of a snapshot, where the faulty one
        // stays at the end.
        if (bf.ok()) doc.boards.push_back(std::move(read));
        return bf.ok();
    };
    auto entry = [&](const JsonValue& item) {
        Fields ef = fields(item, kEntryMembers, why, "an entry of the table");
        TableEntry read = read_table_entry(ef);
        if (ef.ok()) doc.top.push_back(std::move(read));
        return ef.ok();
    };
    // The boards are read first, and a fault among them leaves "top" unread.
    return read_list(f, "boards", kMaxBoards, board) && read_list(f, "top", kMaxTop, entry);
}

}  // namespace

// The ranges are spelled out in ASCII, so the locale has no say in which letters count. The
// readers above apply this to each board id they take from a document.
bool valid_board_id(const std::string& id) {
    if (id.empty() || id.size() > 16) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Writes the members that parse_document asks for, with the lists chosen by the kind. It checks no
// limits, so a document filled beyond them is written but will not be read back.
std::string document_json(const LeagueDocument& doc) {
    json j = {{"format", kFormat},
              {"kind", doc.kind == DocumentKind::kSnapshot ? "snapshot" : "table"},
              {"league", doc.league},
              {"season", doc.season},
              {"board", doc.board},
              {"sequence", doc.sequence},
              {"bbs", doc.bbsName}};
    if (doc.kind == DocumentKind::kSnapshot) {
        json players = json::array();
        for (const LeaguePlayer& p : doc.players) players.push_back(player_json(p));
        j["players"] = std::move(players);
    } else {
        json boards = json::array();
        for (const TableBoard& b : doc.boards)
            boards.push_back({{"board", b.board},
                              {"bbs", b.bbsName},
                              {"sequence", b.sequence},
                              {"ageDays", b.ageDays},
                              {"players", b.players},
                              {"quiet", b.quiet}});
        json top = json::array();
        for (const TableEntry& e : doc.top) {
            json entry = player_json(e.player);
            entry["board"] = e.board;
            entry["bbs"] = e.bbsName;
            top.push_back(std::move(entry));
        }
        j["boards"] = std::move(boards);
        j["top"] = std::move(top);
    }
    // The library keeps object members sorted by name, so the text begins with "bbs" or "board",
    // not "format". The reader goes by name and does not mind. dump() throws on a string that is
    // not valid UTF-8.
    return j.dump();
}

// Goes from the cheapest check to the dearest: length, JSON syntax, heading, then the lists of the
// kind found. When it returns false, `doc` may be partly filled and `why` holds the first fault.
bool parse_document(std::string_view text, LeagueDocument& doc, std::string& why) {
    // Needed for more than tidiness: Fields takes a text left here by an earlier call for a fault,
    // and would refuse a sound document.
    why.clear();
    doc = LeagueDocument();
    if (text.size() > kMaxDocument) {
        why = "the document is too long";
        return false;
    }
    if (!json_well_formed(text)) {
        why = "the document is not JSON";
        return false;
    }
    Fields f = fields(document_root(text), kDocumentMembers, why, "the document");
    read_heading(f, doc);
    if (!f.ok()) return false;
    return doc.kind == DocumentKind::kSnapshot ? read_snapshot(f, doc, why)
                                               : read_table(f, doc, why);
}

// Judges a file from its first bytes and its full size, without its content. kIncomplete is for a
// file that more bytes could still complete, kNotLeague for one that no further bytes can mend.
EnvelopeState envelope_shape(std::string_view head, uint64_t size, std::string& why) {
    size_t magicLength = sizeof kEnvelopeMagic - 1;
    // Compares only as many bytes as there are, so an empty file or one cut inside the magic
    // passes here and is called incomplete below.
    size_t compared = head.size() < magicLength ? head.size() : magicLength;
    if (head.compare(0, compared, std::string_view(kEnvelopeMagic, compared)) != 0) {
        why = "not a league file (its first bytes are wrong)";
        return EnvelopeState::kNotLeague;
    }
    if (size < kEnvelopeHead || head.size() < kEnvelopeHead) {
        why = "incomplete (" + std::to_string(size) + " bytes, no whole head)";
        return EnvelopeState::kIncomplete;
    }
    // Unsigned, so that length bytes FF FF FF FF are compared with the limit as 4294967295 and not
    // as -1.
    uint32_t n = uint32_t(platform::le_get32(reinterpret_cast<const uint8_t*>(head.data() + 8)));
    // Must come before the size test: otherwise an absurd length would make the file look
    // incomplete, as if the rest were still on its way.
    if (n > kMaxDocument) {
        why = "not a league file (its document is longer than allowed)";
        return EnvelopeState::kNotLeague;
    }
    // Summed in 64 bits, so the length cannot wrap the total round to a small number.
    uint64_t whole = kEnvelopeHead + uint64_t(n) + kSignatureSize;
    if (size < whole) {
        why = "incomplete (" + std::to_string(size) + " of " + std::to_string(whole) + " bytes)";
        return EnvelopeState::kIncomplete;
    }
    if (size > whole) {
        why = "not a league file (" + std::to_string(size - whole) + " bytes past its end)";
        return EnvelopeState::kNotLeague;
    }
    return EnvelopeState::kWhole;
}

EnvelopeState open_envelope(std::string_view bytes, Envelope& out, std::string& why) {
    EnvelopeState shape = envelope_shape(bytes.substr(0, kEnvelopeHead), bytes.size(), why);
    if (shape != EnvelopeState::kWhole) return shape;
    // Cannot go below zero, as kWhole means that the size is exactly head, document and signature.
    // The result is the length named in the head.
    size_t n = bytes.size() - kEnvelopeHead - kSignatureSize;
    // The signed part takes in the head, so the magic and the length are covered by the signature
    // as well as the document.
    out.signedPart = bytes.substr(0, kEnvelopeHead + n);
    out.document = bytes.substr(kEnvelopeHead, n);
    out.signature = bytes.substr(kEnvelopeHead + n);
    return EnvelopeState::kWhole;
}

// Returns the head followed by the document, the same bytes that open_envelope gives as
// signedPart. The signature over them has to be appended to make a whole envelope.
std::string envelope_head(const std::string& document) {
    // A document over the limit ends the program, since envelope_shape would refuse it on arrival.
    // Callers must keep within kMaxDocument.
    if (document.size() > kMaxDocument) std::abort();
    std::string head(kEnvelopeMagic, sizeof kEnvelopeMagic - 1);
    uint8_t length[4];
    platform::le_put32(length, int32_t(uint32_t(document.size())));
    head.append(reinterpret_cast<const char*>(length), sizeof length);
    return head + document;
}

}  // namespace league
