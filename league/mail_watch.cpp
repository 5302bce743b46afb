/*
 * Judges from the folders and the times kept in State whether mail to and from each peer moves.
 * watch_outboxes updates a peer's MailWatch just before new files are written: it settles what
 * became of the earlier ones, then records the new sequence and time. watch_table notes how far an
 * arriving table counts this board. mail_report only reads that state, looks at the folders again
 * and puts the findings into words.
 */
#include "league/mail_watch.h"

#include <dirent.h>

#include "league/inbox.h"

namespace league {

namespace {

std::string count_text(int64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// The start of the names of one board's files, l<league>-<board in lower case>-: "l7-alpha-".
std::string name_prefix(uint32_t league, const std::string& board) {
    return "l" + std::to_string(league) + "-" + lower_case(board) + "-";
}

// Whether `folder` holds a file named <prefix><digits>.<ext>, in any case.
bool holds_file_of(const std::string& folder, const std::string& prefix, const char* ext) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::string tail = std::string(".") + ext;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
        std::string name = lower_case(e->d_name);
        // The size test comes first and demands at least one character between prefix and tail,
        // which keeps the subtraction below from wrapping. With "l7-alpha-" (9) and ".mls" (4),
        // "l7-alpha-12.mls" (15) leaves "12".
        if (name.size() <= prefix.size() + tail.size() || name.compare(0, prefix.size(), prefix) ||
            name.compare(name.size() - tail.size(), tail.size(), tail))
            continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - tail.size());
        if (digits.find_first_not_of("0123456789") == std::string::npos) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// When this board last took a file of `id`: the coordinator a member's snapshot, a member
// the coordinator's table.
int64_t heard_from(const State& state, const Settings& settings, const std::string& id) {
    // A member hears from its coordinator alone, so one time serves and `id` is not used. For the
    // coordinator, 0 means the board was never heard from.
    if (!settings.hub) return state.tableReceivedAt;
    auto it = state.boards.find(id);
    return it == state.boards.end() ? 0 : it->second.receivedAt;
}

const char* own_kind(const Settings& settings) {
    return settings.hub ? "mlt" : "mls";
}

}  // namespace

std::string duration_text(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 3600) return count_text(seconds / 60, "minute");
    // Hours run up to 47, then days begin: 273600 seconds (76 hours) give 3 days and a rest of
    // 14400 seconds, "3 days 4 hours". A rest below one hour is dropped, so 172800 gives "2 days".
    if (seconds < 48 * 3600) return count_text(seconds / 3600, "hour");
    int64_t hours = (seconds % 86400) / 3600;
    return count_text(seconds / 86400, "day") + (hours ? " " + count_text(hours, "hour") : "");
}

void watch_outboxes(State& state, const Settings& settings, int64_t now) {
    std::string prefix = name_prefix(settings.league, settings.board);
    for (const Peer& peer : settings.peers) {
        std::string id = lower_case(peer.board);
        MailWatch& w = state.mail[id];
        // A writtenAt of 0 means nothing was put out for this peer before, so there is nothing to
        // judge yet.
        if (w.writtenAt != 0) {
            if (holds_file_of(peer.outbox, prefix, own_kind(settings))) {
                // An earlier start is kept, so the wait is measured over the whole blockage and
                // not from the newest file.
                if (w.waitingSince == 0) w.waitingSince = w.writtenAt;
            } else {
                w.waitingSince = 0;
                if (w.sequence > w.leftSequence) w.leftSequence = w.sequence;
                // leftSince stays at the oldest departure still unanswered. If a file written at
                // 100 left and one written at 200 leaves too, it stays 100 while the peer is
                // silent, but moves to 200 once the peer was heard from at 150.
                if (w.leftSince == 0 || heard_from(state, settings, id) >= w.leftSince)
                    w.leftSince = w.writtenAt;
            }
        }
        // Must follow the judgement above, which needs the old values. The start is 0 here when
        // the outbox was empty or never used, so the wait of the new file begins now.
        if (w.waitingSince == 0) w.waitingSince = now;
        w.sequence = state.sequence;
        w.writtenAt = now;
        if (!settings.hub) break;  // a member writes for its coordinator only
    }
}

void watch_table(State& state, const Settings& settings, const LeagueDocument& table) {
    // Cleared first, so a table of another season, or one without this board, leaves no counts of
    // an earlier table behind.
    state.tableCounted = 0;
    state.sentBeforeTable = 0;
    if (settings.peers.empty() || table.season != state.season) return;
    auto it = state.mail.find(lower_case(settings.peers.front().board));
    // Takes the highest sequence known to have left the outbox, not the last one written, which
    // may still be waiting there.
    if (it != state.mail.end()) state.sentBeforeTable = it->second.leftSequence;
    for (const TableBoard& b : table.boards)
        if (lower_case(b.board) == lower_case(settings.board)) state.tableCounted = b.sequence;
}

MailReport mail_report(const State& state, const Settings& settings, const Peer& peer,
                       int64_t now) {
    MailReport r;
    std::string id = lower_case(peer.board);
    const char* what = settings.hub ? "table" : "snapshot";
    auto it = state.mail.find(id);
    if (it == state.mail.end() || it->second.writtenAt == 0) {
        r.lines.push_back(std::string("no ") + what + " written for it yet");
        r.missing.push_back(std::string("this board has written no ") + what + " for " +
                            peer.board + " yet (miraleague run writes one)");
        return r;
    }
    const MailWatch& w = it->second;
    int64_t limit = int64_t(settings.mailMinutes) * 60;
    int64_t heard = heard_from(state, settings, id);
    bool inOutbox = holds_file_of(peer.outbox, name_prefix(settings.league, settings.board),
                                  own_kind(settings));
    // A file of the peer's waiting in the inbox for the next run is an answer too.
    bool answerWaiting =
        holds_file_of(settings.inbox, name_prefix(settings.league, peer.board),
                      settings.hub ? "mls" : "mlt");
    int64_t left = w.leftSince;
    // The file may have left after the last run, before watch_outboxes could note it. The same
    // rule is applied here without touching the state: an unanswered older departure stays,
    // otherwise the time of the last file counts.
    if (!inOutbox && (left == 0 || heard >= left)) left = w.writtenAt;
    if (inOutbox) {
        int64_t waited = now - (w.waitingSince ? w.waitingSince : w.writtenAt);
        r.lines.push_back(std::string("this board's ") + what + " " + std::to_string(w.sequence) +
                          " waits in the outbox for the mailer (files of this board have "
                          "waited there for " +
                          duration_text(waited) + ")");
        // With mailMinutes at 45 the limit is 2700 seconds: a wait of 2699 gives only the line
        // above, 2700 adds the fault.
        if (waited >= limit)
            r.faults.push_back(
                "the mailer has not taken this board's files for " + peer.board + " from " +
                peer.outbox + " for " + duration_text(waited) + ": no session with " +
                peer.board +
                " has worked since. The mailer's log says why (a wrong session password, an "
                "outbox it does not know, no poll)");
    } else {
        r.lines.push_back(std::string("this board's ") + what + " " +
                          std::to_string(w.sequence) + " has left the outbox");
    }
    // This can apply while a newer file still waits in the outbox, so one report can hold both
    // faults.
    if (left != 0 && heard < left && !answerWaiting) {
        int64_t since = now - left;
        r.lines.push_back("nothing taken from it since this board's file of " +
                          duration_text(since) + " ago left");
        if (since >= limit)
            r.faults.push_back(
                "this board's files for " + peer.board + " have left the outbox, and nothing " +
                "has come from " + peer.board + " since, for " + duration_text(since) +
                ": its files do not reach the inbox " + settings.inbox +
                " (is it the folder the mailer receives into?), or they are set aside");
    }
    return r;
}

}  // namespace league
