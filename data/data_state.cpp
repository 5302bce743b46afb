#include "data/data_state.h"

namespace data {

namespace {

// A data file closed, with nothing kept of its last opening.
void reset_file(SharedFile& file) {
    close_shared(file);
    file.path[0] = '\0';
    file.binary = 0;
    file.savedState = 0;
    file.savedBinary = 0;
    file.savedPosition = 0;
    file.ownFileOnly = false;
}

}  // namespace

void VisitLocks::release() {
    playerLock.release();
    nodeLock.release();
    playerRecord = 0;
    lockFile.reset();
}

void DataLayer::reset() {
    terminal::TerminalLayer::reset();
    reset_file(files.infoFile);
    reset_file(files.playerFile);
    files.infoOpen = false;
    files.playerOpen = false;
    files.casinoInfo = CasinoInfo{};
    files.casinoConfig = CasinoConfig{};
    for (char& c : files.logPlayerName) c = '\0';
    files.logOwnFileOnly = false;
    files.visitLocks.release();
    visit = VisitRecords{};
}

}  // namespace data
