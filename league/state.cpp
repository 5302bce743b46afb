/*
 * Turns the state into one JSON document and back. Both functions spell the same field names, so a
 * field added to one must be added to the other, and read as optional if files written earlier are
 * still to load. Loading is all or nothing: an error thrown on the way drops the half-filled state
 * and returns a failure that names the file.
 */
#include "league/state.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "league/json_numbers.h"
#include "league/settings.h"
#include "league/whole_files.h"

namespace league {

using nlohmann::json;

platform::Result<State> load_state(const std::string& casino) {
    State state;
    std::string path = league_path(casino, "state.json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return state;
    std::ostringstream all;
    all << in.rdbuf();
    // With exceptions switched off, bad syntax yields a discarded value; the throw below sends it
    // through the same handler as a missing or wrong field.
    json j = json::parse(all.str(), nullptr, false);
    try {
        if (j.is_discarded()) throw std::runtime_error("not JSON");
        // The season has 32 bits, so its upper limit goes along with the read, ahead of the
        // narrowing cast.
        state.season = uint32_t(unsigned_field(j, "season", UINT32_MAX));
        state.sequence = unsigned_field(j, "sequence");
        state.tableSequence = unsigned_field(j, "tableSequence");
        state.tableReceivedAt = signed_field(j, "tableReceivedAt");
        // at() throws when the key is missing, so "boards" and "pending" are required, even if
        // empty, unlike "mail" below.
        for (auto& [id, b] : j.at("boards").items())
            state.boards[id] = {unsigned_field(b, "sequence"), signed_field(b, "receivedAt")};
        for (auto& [name, p] : j.at("pending").items())
            state.pending[name] = {unsigned_field(p, "size"), signed_field(p, "firstSeen")};
        // Kept since the mailer's work is watched; a state of before has none of these.
        if (j.contains("mail"))
            for (auto& [id, m] : j.at("mail").items()) {
                MailWatch w;
                w.sequence = unsigned_field(m, "sequence");
                w.writtenAt = signed_field(m, "writtenAt");
                w.waitingSince = signed_field(m, "waitingSince");
                w.leftSince = signed_field(m, "leftSince");
                w.leftSequence = unsigned_field(m, "leftSequence");
                state.mail[id] = w;
            }
        // Like "mail", these two may be absent, and then count as 0.
        state.tableCounted = optional_unsigned_field(j, "tableCounted", 0);
        state.sentBeforeTable = optional_unsigned_field(j, "sentBeforeTable", 0);
    } catch (const std::exception& e) {
        return league_failure("the league state " + path + " is damaged (" + e.what() + ")");
    }
    return state;
}

platform::Result<void> save_state(const std::string& casino, const State& state) {
    // Starts as an object so that an empty map is written as {} and not as null.
    json boards = json::object();
    for (const auto& [id, b] : state.boards)
        boards[id] = {{"sequence", b.sequence}, {"receivedAt", b.receivedAt}};
    json pending = json::object();
    for (const auto& [name, p] : state.pending)
        pending[name] = {{"size", p.size}, {"firstSeen", p.firstSeen}};
    json mail = json::object();
    for (const auto& [id, w] : state.mail)
        mail[id] = {{"sequence", w.sequence},
                    {"writtenAt", w.writtenAt},
                    {"waitingSince", w.waitingSince},
                    {"leftSince", w.leftSince},
                    {"leftSequence", w.leftSequence}};
    json j = {{"season", state.season},
              {"sequence", state.sequence},
              {"tableSequence", state.tableSequence},
              {"tableReceivedAt", state.tableReceivedAt},
              {"boards", boards},
              {"pending", pending},
              {"mail", mail},
              {"tableCounted", state.tableCounted},
              {"sentBeforeTable", state.sentBeforeTable}};
    // Names come from outside and may not be valid UTF-8: dump would throw on such bytes by
    // default, but here it puts the replacement character in their place.
    return write_whole(league_path(casino, "state.json"),
                       j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

}  // namespace league
