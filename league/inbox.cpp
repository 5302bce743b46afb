#include "league/inbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "league/signing.h"

namespace league {

namespace {

constexpr size_t kLongestFile = kEnvelopeHead + kMaxDocument + kSignatureSize;

bool ends_with(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::string lower_case(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool list_inbox(const std::string& inbox, InboxListing& listing, std::string& error) {
    listing.files.clear();
    std::string why;
    listing.folder = platform::Directory::open(inbox, why);
    if (!listing.folder.valid()) {
        struct stat st;
        if (::stat(inbox.c_str(), &st) != 0 && errno == ENOENT) return true;
        error = why;
        return false;
    }
    std::vector<std::string> names;
    int err = 0;
    if (!listing.folder.names(names, err)) {
        error = "cannot read the inbox " + inbox + ": " + std::strerror(err);
        return false;
    }
    for (std::string& name : names) {
        std::string lower = lower_case(name);
        if (name[0] == '.' || !(ends_with(lower, ".mls") || ends_with(lower, ".mlt"))) continue;
        InboxFile f;
        f.path = listing.folder.path_of(name);
        f.name = std::move(name);
        listing.files.push_back(std::move(f));
    }
    std::sort(listing.files.begin(), listing.files.end(),
              [](const InboxFile& a, const InboxFile& b) { return a.name < b.name; });
    return true;
}

void read_inbox_file(const platform::Directory& folder, InboxFile& f) {
    int fd = folder.open_for_reading(f.name);
    if (fd < 0) {
        f.unreadable = true;
        f.problem = "cannot be opened (a link, or no read permission)";
        struct stat entry = {};
        if (folder.status(f.name, entry)) {  // the entry itself, to be set aside as it is
            f.dev = entry.st_dev;
            f.ino = entry.st_ino;
        }
        return;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.unreadable = true;
        f.problem = "is not a plain file";
    } else if (size_t(st.st_size) > kLongestFile) {
        f.unreadable = true;
        f.problem = "is longer than any league file (" + std::to_string(st.st_size) + " bytes)";
    } else {
        f.bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < f.bytes.size()) {
            ssize_t n = ::read(fd, &f.bytes[done], f.bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        f.bytes.resize(done);  // a file cut meanwhile reads as what it holds
    }
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    ::close(fd);
}

std::vector<InboxFile> read_inbox(const std::string& inbox) {
    InboxListing listing;
    std::string error;
    if (!list_inbox(inbox, listing, error)) return {};
    for (InboxFile& f : listing.files) read_inbox_file(listing.folder, f);
    return std::move(listing.files);
}

Judgement judge_file(const InboxFile& file, const Settings& settings, const State& state) {
    Judgement j;
    if (file.unreadable) {
        j.reason = "the file " + file.problem;
        return j;
    }
    Envelope envelope;
    std::string why;
    EnvelopeState shape = open_envelope(file.bytes, envelope, why);
    if (shape == EnvelopeState::kIncomplete) {
        j.verdict = Verdict::kWait;
        j.reason = why;
        return j;
    }
    if (shape == EnvelopeState::kNotLeague) {
        j.reason = why;
        return j;
    }
    LeagueDocument& doc = j.doc;
    if (!parse_document(envelope.document, doc, why)) {
        j.reason = "not a league document: " + why;
        return j;
    }
    if (doc.league != settings.league) {
        j.reason = "a file of league " + std::to_string(doc.league) + ", not of this league (" +
                   std::to_string(settings.league) + ")";
        return j;
    }
    bool snapshot = doc.kind == DocumentKind::kSnapshot;
    if (settings.hub && !snapshot) {
        j.reason = "a league table from board " + doc.board + ", but this board is the coordinator";
        return j;
    }
    if (!settings.hub && snapshot) {
        j.reason = "a snapshot from board " + doc.board + ", but a member takes tables only";
        return j;
    }
    const Peer* peer = settings.peer(doc.board);
    if (!peer) {
        j.reason = "from board " + doc.board + ", which is unknown here" +
                   (settings.hub ? std::string(" (not named with miraleague peer)")
                                 : " (not this board's coordinator)");
        return j;
    }
    if (!verify(envelope.signedPart, envelope.signature, peer->publicKey)) {
        j.reason = "a bad signature: not signed with the key of board " + peer->board;
        return j;
    }
    if (doc.season < state.season) {
        j.reason = "of season " + std::to_string(doc.season) + ", older than the season now (" +
                   std::to_string(state.season) + ")";
        return j;
    }
    if (settings.hub && doc.season > state.season) {
        j.reason = "of season " + std::to_string(doc.season) +
                   ", which this coordinator has not opened (now " + std::to_string(state.season) +
                   ")";
        return j;
    }
    uint64_t held = 0;
    if (settings.hub) {
        auto it = state.boards.find(lower_case(doc.board));
        if (it != state.boards.end()) held = it->second.sequence;
    } else {
        held = state.tableSequence;
    }
    if (doc.sequence <= held) {
        j.verdict = Verdict::kDrop;
        j.reason = (doc.sequence == held ? "a duplicate of sequence " : "older: sequence ") +
                   std::to_string(doc.sequence) + " of board " + doc.board + ", which holds " +
                   std::to_string(held);
        return j;
    }
    j.verdict = Verdict::kTake;
    return j;
}

}  // namespace league
