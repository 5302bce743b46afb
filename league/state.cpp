#include "league/state.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
    json j = json::parse(all.str(), nullptr, false);
    try {
        if (j.is_discarded()) throw std::runtime_error("not JSON");
        state.season = j.at("season").get<uint32_t>();
        state.sequence = j.at("sequence").get<uint64_t>();
        state.tableSequence = j.at("tableSequence").get<uint64_t>();
        state.tableReceivedAt = j.at("tableReceivedAt").get<int64_t>();
        for (auto& [id, b] : j.at("boards").items())
            state.boards[id] = {b.at("sequence").get<uint64_t>(),
                                b.at("receivedAt").get<int64_t>()};
        for (auto& [name, p] : j.at("pending").items())
            state.pending[name] = {p.at("size").get<uint64_t>(), p.at("firstSeen").get<int64_t>()};
        // Kept since the mailer's work is watched; a state of before has none of these.
        if (j.contains("mail"))
            for (auto& [id, m] : j.at("mail").items()) {
                MailWatch w;
                w.sequence = m.at("sequence").get<uint64_t>();
                w.writtenAt = m.at("writtenAt").get<int64_t>();
                w.waitingSince = m.at("waitingSince").get<int64_t>();
                w.leftSince = m.at("leftSince").get<int64_t>();
                w.leftSequence = m.at("leftSequence").get<uint64_t>();
                state.mail[id] = w;
            }
        state.tableCounted = j.value("tableCounted", uint64_t(0));
        state.sentBeforeTable = j.value("sentBeforeTable", uint64_t(0));
    } catch (const std::exception& e) {
        return league_failure("the league state " + path + " is damaged (" + e.what() + ")");
    }
    return state;
}

platform::Result<void> save_state(const std::string& casino, const State& state) {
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
    return write_whole(league_path(casino, "state.json"),
                       j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

}  // namespace league
