/*
 * Reads and writes the two files that make up a board's identity: settings.json and the secret
 * key, kept as a line of hex. load_settings gives back either settings that passed its checks or a
 * failure worded for the sysop, never a half-filled value. save_settings writes the field names
 * that load_settings looks up, so the two must change together. The settings can be saved again
 * and again, while the key file is only ever created new.
 */
#include "league/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "league/document.h"
#include "league/json_numbers.h"
#include "league/league_user.h"
#include "league/signing.h"
#include "league/whole_files.h"

namespace league {

using nlohmann::json;

namespace {

// Folds only A to Z, whatever the locale: "Alpha" equals "ALPHA", and other bytes must match
// exactly.
bool same_id(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// An empty file counts as read and gives empty text. The stream tells no reason for a failure, so
// callers clear errno before the call and look at it afterwards.
bool read_text(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

const Peer* Settings::peer(const std::string& id) const {
    for (const Peer& p : peers)
        if (same_id(p.board, id)) return &p;
    return nullptr;
}

// An empty name gives the league folder itself, without a slash at the end.
std::string league_path(const std::string& casino, const std::string& name) {
    return casino + "/" + kLeagueFolder + (name.empty() ? "" : "/" + name);
}

platform::Result<Settings> load_settings(const std::string& casino) {
    std::string path = league_path(casino, "settings.json");
    std::string text;
    errno = 0;
    if (!read_text(path, text)) {
        // Saved at once, because lstat and the lookups behind ownership_hint can overwrite errno.
        int err = errno;
        struct stat st;
        // A file that is there but cannot be read is a matter of ownership; only when none is
        // found is the sysop sent to init.
        if (::lstat(path.c_str(), &st) == 0)
            return league_failure("cannot read the league settings " + path + ": " +
                                  (err ? std::strerror(err) : "unreadable") + "; " +
                                  ownership_hint(casino, path));
        return league_failure("no league settings in " + casino + " (" + path +
                              " is missing): run miraleague init first");
    }
    // With exceptions switched off, bad JSON gives a discarded value. It is thrown as an error
    // inside the try, so that syntax errors, missing fields, wrong types and bad values all end in
    // the one message below.
    json j = json::parse(text, nullptr, false);
    Settings s;
    try {
        if (j.is_discarded()) throw std::runtime_error("not JSON");
        s.league = uint32_t(unsigned_field(j, "league", UINT32_MAX));
        s.board = j.at("board").get<std::string>();
        s.inbox = j.at("inbox").get<std::string>();
        s.hub = j.at("hub").get<bool>();
        s.quietDays = int(optional_signed_field(j, "quietDays", 14, INT_MIN, INT_MAX));
        s.dropDays = int(optional_signed_field(j, "dropDays", 30, INT_MIN, INT_MAX));
        s.pendingMinutes = int(optional_signed_field(j, "pendingMinutes", 60, INT_MIN, INT_MAX));
        s.mailMinutes = int(optional_signed_field(j, "mailMinutes", 45, INT_MIN, INT_MAX));
        s.filesPerRun = int(optional_signed_field(j, "filesPerRun", 1000, INT_MIN, INT_MAX));
        if (!from_hex(j.at("publicKey").get<std::string>(), kPublicKeySize, s.publicKey))
            throw std::runtime_error("bad publicKey");
        for (const json& p : j.at("peers")) {
            Peer peer;
            peer.board = p.at("board").get<std::string>();
            peer.outbox = p.at("outbox").get<std::string>();
            if (!from_hex(p.at("publicKey").get<std::string>(), kPublicKeySize, peer.publicKey))
                throw std::runtime_error("bad publicKey of peer " + peer.board);
            if (!valid_board_id(peer.board)) throw std::runtime_error("bad peer id");
            s.peers.push_back(std::move(peer));
        }
        // Checks the rules between and within fields: a league of 70000 or a mailMinutes of 0 is
        // refused, and dropDays may equal quietDays but not be smaller, so 14 and 14 pass while 14
        // and 13 fail.
        if (s.league < 1 || s.league > 65535 || !valid_board_id(s.board) || s.quietDays < 1 ||
            s.dropDays < s.quietDays || s.pendingMinutes < 1 || s.mailMinutes < 1 ||
            s.filesPerRun < 1)
            throw std::runtime_error("a value out of range");
    } catch (const std::exception& e) {
        return league_failure("the league settings " + path + " are damaged (" + e.what() +
                              "): put back a copy or run miraleague init again");
    }
    return s;
}

platform::Result<void> save_settings(const std::string& casino, const Settings& s) {
    json peers = json::array();
    for (const Peer& p : s.peers)
        peers.push_back(
            {{"board", p.board}, {"publicKey", to_hex(p.publicKey)}, {"outbox", p.outbox}});
    // A new setting needs its entry here and its reading in load_settings. Reading it there with
    // at() would turn down every settings file saved without it.
    json j = {{"league", s.league},
              {"board", s.board},
              {"inbox", s.inbox},
              {"hub", s.hub},
              {"publicKey", to_hex(s.publicKey)},
              {"quietDays", s.quietDays},
              {"dropDays", s.dropDays},
              {"pendingMinutes", s.pendingMinutes},
              {"mailMinutes", s.mailMinutes},
              {"filesPerRun", s.filesPerRun},
              {"peers", peers}};
    // The `replace` handler puts a substitute character for bytes that are not UTF-8, for instance
    // in a folder name; by default dump would throw on them.
    return write_whole(league_path(casino, "settings.json"),
                       j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

platform::Result<std::string> load_secret_key(const std::string& casino) {
    std::string path = league_path(casino, "secret.key");
    std::string text;
    errno = 0;
    if (!read_text(path, text)) {
        int err = errno;
        return league_failure("cannot read this board's secret key " + path + ": " +
                              (err ? std::strerror(err) : "unreadable") + "; " +
                              ownership_hint(casino, path));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string key;
    // The failure names the path but not the text, so no part of the key reaches the screen or a
    // log.
    if (!from_hex(text, kSecretKeySize, key))
        return league_failure("this board's secret key " + path + " is damaged");
    return key;
}

// O_EXCL makes this fail when the file exists, so a key already in use is never overwritten.
platform::Result<void> save_secret_key(const std::string& casino, const std::string& key) {
    std::string path = league_path(casino, "secret.key");
    // Created with mode 0600 from the start: never readable by others, not even briefly.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return league_failure("cannot create " + path + ": " + std::strerror(errno));
    std::string text = to_hex(key) + "\n";
    // A short write counts as a failure, and fsync is tried only after a full one, so `ok` means
    // the whole key was flushed. The fchmod that follows gives back owner bits a strict umask may
    // have removed.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::fchmod(fd, 0600);
    ::close(fd);
    if (!ok) return league_failure("cannot write " + path);
    return {};
}

}  // namespace league
