#include "league/inbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "league/league_failure.h"
#include "league/signing.h"

namespace league {

namespace {

constexpr uint64_t kLongestFile = kEnvelopeHead + kMaxDocument + kSignatureSize;

bool ends_with(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool all_digits(const std::string& s, size_t most) {
    return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string lower_case(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

platform::Result<InboxListing> list_inbox(const std::string& inbox) {
    InboxListing listing;
    std::string why;
    listing.folder = platform::Directory::open(inbox, why);
    if (!listing.folder.valid()) {
        struct stat st;
        if (::stat(inbox.c_str(), &st) != 0 && errno == ENOENT) return listing;
        return league_failure(why);
    }
    std::vector<std::string> names;
    int err = 0;
    if (!listing.folder.names(names, err))
        return league_failure("cannot read the inbox " + inbox + ": " + std::strerror(err));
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
    return listing;
}

InboxFile file_in_memory(const std::string& name, const std::string& bytes) {
    InboxFile f;
    f.name = name;
    f.size = bytes.size();
    f.bytes = bytes;
    f.inMemory = true;
    return f;
}

bool parse_file_name(const std::string& name, LeagueFileName& out) {
    std::string lower = lower_case(name);
    if (lower.size() < 4 || lower[0] != 'l') return false;
    bool table = ends_with(lower, ".mlt");
    if (!table && !ends_with(lower, ".mls")) return false;
    std::string stem = name.substr(1, name.size() - 5);
    size_t first = stem.find('-'), last = stem.rfind('-');
    if (first == std::string::npos || first == last) return false;
    std::string league = stem.substr(0, first), board = stem.substr(first + 1, last - first - 1),
                sequence = stem.substr(last + 1);
    if (!all_digits(league, 5) || !all_digits(sequence, 16) || !valid_board_id(board))
        return false;
    unsigned long number = std::stoul(league);
    if (number < 1 || number > 65535) return false;
    out.league = uint32_t(number);
    out.board = board;
    out.sequence = std::stoull(sequence);
    out.table = table;
    return true;
}

std::vector<InboxFile> read_inbox(const std::string& inbox) {
    platform::Result<InboxListing> listed = list_inbox(inbox);
    if (!listed) return {};
    InboxListing& listing = listed.value();
    for (InboxFile& f : listing.files) {
        struct stat st = {};
        if (listing.folder.status(f.name, st) && S_ISREG(st.st_mode)) f.size = uint64_t(st.st_size);
    }
    return std::move(listing.files);
}

void read_up_to(int fd, std::string& bytes, size_t size) {
    size_t done = bytes.size();
    bytes.resize(size);
    while (done < size) {
        ssize_t n = ::read(fd, &bytes[done], size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
}

namespace {

// An inbox file open for reading, closed when it goes.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The refusals that whatever names the board tells: its file's name, then its document.
bool refused_for_role(const Settings& settings, bool table, const std::string& board,
                      Judgement& j) {
    if (settings.hub && table) {
        j.reason = "a league table from board " + board + ", but this board is the coordinator";
        return true;
    }
    if (!settings.hub && !table) {
        j.reason = "a snapshot from board " + board + ", but a member takes tables only";
        return true;
    }
    return false;
}

bool refused_for_league(const Settings& settings, uint32_t league, Judgement& j) {
    if (league == settings.league) return false;
    j.reason = "a file of league " + std::to_string(league) + ", not of this league (" +
               std::to_string(settings.league) + ")";
    return true;
}

// What the entry is: the file opened (never through a link) and a plain file, its length
// now in `size`. True once `j` holds the verdict.
bool refused_as_entry(const platform::Directory& folder, const OpenFile& open, InboxFile& file,
                      uint64_t& size, Judgement& j) {
    file.bytes.clear();
    struct stat st = {};
    if (open.fd() < 0) {
        j.reason = "the file cannot be opened (a link, or no read permission)";
        if (folder.status(file.name, st)) {  // the entry itself, to be set aside as it is
            file.dev = st.st_dev;
            file.ino = st.st_ino;
        }
        return true;
    }
    bool plain = ::fstat(open.fd(), &st) == 0 && S_ISREG(st.st_mode);
    file.dev = st.st_dev;
    file.ino = st.st_ino;
    if (!plain) {
        j.reason = "the file is not a plain file";
        return true;
    }
    size = uint64_t(st.st_size);
    return false;
}

// What the file is: of a league file's length, whole or still arriving; its head read into
// `file.bytes` from `fd` (-1: the file is in memory). True once `j` holds the verdict.
bool judged_by_shape(int fd, InboxFile& file, uint64_t size, Judgement& j) {
    if (size > kLongestFile) {
        j.reason = "the file is longer than any league file (" + std::to_string(size) + " bytes)";
        return true;
    }
    if (fd >= 0 && size > file.size) {
        j.verdict = Verdict::kWait;
        j.reason = "still arriving (" + std::to_string(file.size) + " bytes when listed, " +
                   std::to_string(size) + " now)";
        return true;
    }
    if (fd >= 0) read_up_to(fd, file.bytes, size_t(std::min<uint64_t>(size, kEnvelopeHead)));
    std::string why;
    EnvelopeState shape =
        envelope_shape(std::string_view(file.bytes).substr(0, kEnvelopeHead), size, why);
    if (shape == EnvelopeState::kIncomplete) {
        j.verdict = Verdict::kWait;
        j.reason = why;
        return true;
    }
    if (shape == EnvelopeState::kNotLeague) {
        j.reason = why;
        return true;
    }
    return false;
}

// Its signer, named by its name, before anything else is read: the peer whose key it must
// verify with, or none with the reason in `j`.
const Peer* signer_named(const std::string& name, const Settings& settings, Judgement& j) {
    LeagueFileName named;
    if (!parse_file_name(name, named)) {
        j.reason =
            "a name that does not say which board signed it (the league's files are named "
            "l<league>-<board>-<sequence>.mls or .mlt)";
        return nullptr;
    }
    if (refused_for_league(settings, named.league, j) ||
        refused_for_role(settings, named.table, named.board, j))
        return nullptr;
    const Peer* peer = settings.peer(named.board);
    if (!peer) {
        j.reason = "from board " + named.board + ", which is unknown here" +
                   (settings.hub ? std::string(" (not named with miraleague peer)")
                                 : " (not this board's coordinator)");
    }
    return peer;
}

// Every byte before the signature, read on from `fd` (-1: the file is in memory) and
// verified with the signer's key; `envelope` then holds the parts of `file.bytes`. True once
// `j` holds the verdict.
bool judged_by_signature(int fd, InboxFile& file, uint64_t size, const Peer& peer,
                         Envelope& envelope, Judgement& j) {
    if (fd >= 0) read_up_to(fd, file.bytes, size_t(size));
    std::string why;
    if (open_envelope(file.bytes, envelope, why) != EnvelopeState::kWhole) {
        j.verdict = Verdict::kWait;  // cut while it was read
        j.reason = why;
        return true;
    }
    if (!verify(envelope.signedPart, envelope.signature, peer.publicKey)) {
        j.reason = "a bad signature: not signed with the key of board " + peer.board;
        return true;
    }
    return false;
}

// Only now the document, read into `j.doc`, which must be the signer's own, of this league
// and of a season this board plays. True once `j` holds the verdict.
bool refused_by_document(const Envelope& envelope, const Peer& peer, const Settings& settings,
                         const State& state, Judgement& j) {
    LeagueDocument& doc = j.doc;
    std::string why;
    if (!parse_document(envelope.document, doc, why)) {
        j.reason = "not a league document: " + why;
        return true;
    }
    if (refused_for_league(settings, doc.league, j) ||
        refused_for_role(settings, doc.kind == DocumentKind::kTable, doc.board, j))
        return true;
    if (lower_case(doc.board) != lower_case(peer.board)) {
        j.reason = "signed by board " + peer.board + ", but its document is of board " + doc.board;
        return true;
    }
    if (doc.season < state.season) {
        j.reason = "of season " + std::to_string(doc.season) + ", older than the season now (" +
                   std::to_string(state.season) + ")";
        return true;
    }
    if (settings.hub && doc.season > state.season) {
        j.reason = "of season " + std::to_string(doc.season) +
                   ", which this coordinator has not opened (now " + std::to_string(state.season) +
                   ")";
        return true;
    }
    return false;
}

// A verified document is taken when it is newer than what the board holds, dropped if not.
void judge_sequence(const Settings& settings, const State& state, Judgement& j) {
    const LeagueDocument& doc = j.doc;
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
        return;
    }
    j.verdict = Verdict::kTake;
}

// The steps in their order, each reading no more of the file than it needs.
Judgement judge(const platform::Directory* folder, InboxFile& file, const Settings& settings,
                const State& state) {
    Judgement j;
    OpenFile open(folder ? folder->open_for_reading(file.name) : -1);
    uint64_t size = file.bytes.size();
    if (folder && refused_as_entry(*folder, open, file, size, j)) return j;
    const int fd = folder ? open.fd() : -1;
    if (judged_by_shape(fd, file, size, j)) return j;
    const Peer* peer = signer_named(file.name, settings, j);
    if (!peer) return j;
    Envelope envelope;
    if (judged_by_signature(fd, file, size, *peer, envelope, j) ||
        refused_by_document(envelope, *peer, settings, state, j))
        return j;
    judge_sequence(settings, state, j);
    return j;
}

}  // namespace

Judgement judge_file(const platform::Directory& folder, InboxFile& file, const Settings& settings,
                     const State& state) {
    return judge(&folder, file, settings, state);
}

Judgement judge_file(InboxFile&& file, const Settings& settings, const State& state) {
    return judge(nullptr, file, settings, state);
}

}  // namespace league
