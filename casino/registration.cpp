// The registration of new and broke players.
#include "casino/registration.h"

#include <cstring>

#include "casino/start_prompts.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "games/games_state.h"
#include "platform/ascii.h"
#include "terminal/event_token.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/header.h"
#include "ui/screen_style.h"

using namespace data;

namespace casino {

namespace {

constexpr int kBrokeColour = 6;

const char* const kGraphicsMenu[] = {
    "\r\n\n",
    "Entrez votre mode graphique\r\n\n",
    "  1 = Sans graphique\r\n",
    "  2 = Graphique MacIntosh\r\n",
    "  3 = Graphique IBM\r\n",
    "  4 = Graphique IBM couleur\r\n\n",
    "Entrez votre selection (1-4): ",
};

// The records are read one by one into the visit's edited record.
bool nickname_taken(CasinoFiles& files, VisitRecords& visit, const char* nickname,
                    const char* name) {
    const PlayerRecord& editedPlayer = visit.editedPlayer;
    for (int m = 1; read_edited_player(files, visit, false, m, "MNT06"); ++m) {
        if (editedPlayer.recordNumber != 0 &&
            platform::ascii_same_text(editedPlayer.nickname, nickname,
                                      sizeof editedPlayer.nickname) &&
            !same_player_name(editedPlayer.name, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void announce_new_player_again(const PlayerRecord& currentPlayer, ui::ScreenStyle& screenStyle) {
    ui::load_screen_style(screenStyle, currentPlayer.graphicsMode);
    terminal::clear_screen();
    ui::draw_header(screenStyle, currentPlayer.graphicsMode, kBrokeColour);
    const char* text = "Notez, vous etes ...PATATES. Creation du nouveau joueur...";
    terminal::put_string(text);
    terminal::wait_seconds(5);
    terminal::put_backspaces(int(std::strlen(text)));
}

void choose_nickname(CasinoFiles& files, VisitRecords& visit, const char* name,
                     const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor) {
    PlayerRecord& currentPlayer = visit.currentPlayer;
    for (;;) {
        char answer[kLineBuffer];
        ask_or_abandon(files, visit, screenStyle, supervisor, "Entrez votre Surnom : ", answer);
        if (std::strcmp(answer, terminal::kTokenTimeWarning) == 0) continue;
        if (answer[0] == '\0') {
            // The caller's name without its trailing blanks; its first character stays.
            int length = kNameLength;
            while (length > 1 && (name[length - 1] == ' ' || name[length - 1] == '\0')) --length;
            std::memset(currentPlayer.nickname, 0, sizeof currentPlayer.nickname);
            std::memcpy(currentPlayer.nickname, name, size_t(length));
            return;
        }
        if (std::strlen(answer) > size_t(kNameLength)) {
            terminal::put_string("Votre Surnom est trop long.\r\n");
            continue;
        }
        std::memset(currentPlayer.nickname, 0, sizeof currentPlayer.nickname);
        std::memcpy(currentPlayer.nickname, answer, std::strlen(answer));
        if (!nickname_taken(files, visit, answer, name)) return;
        terminal::put_string("Votre Surnon est deja utilizer par un autre.\r\n");
    }
}

void choose_graphics_mode(CasinoFiles& files, VisitRecords& visit, ui::ScreenStyle& screenStyle,
                          const bbs::SupervisorState& supervisor) {
    PlayerRecord& currentPlayer = visit.currentPlayer;
    for (;;) {
        char answer[kLineBuffer];
        ask_menu_or_abandon(files, visit, screenStyle, supervisor, kGraphicsMenu, answer);
        if (answer[0] >= '1' && answer[0] <= '4') {
            currentPlayer.graphicsMode = int16_t(answer[0] - '1');
            break;
        }
        terminal::put_string(" Erreur - Mauvaise reponse\r\n\r\n");
    }
    ui::load_screen_style(screenStyle, currentPlayer.graphicsMode);
}

void set_up_record(VisitRecords& visit, bool newPlayer, const Search& s, const char* name) {
    PlayerRecord& currentPlayer = visit.currentPlayer;
    if (newPlayer) {
        if (s.firstFree != 0) {
            currentPlayer.recordNumber = int16_t(s.firstFree);
        } else {
            set_current_player(visit, s.end);
            currentPlayer.recordNumber = int16_t(s.end);
        }
        std::memcpy(currentPlayer.name, name, sizeof currentPlayer.name);
        std::memcpy(currentPlayer.lastPlayDate, "Jan 01 1900", sizeof currentPlayer.lastPlayDate);
        currentPlayer.secondsToday = 0;
        currentPlayer.visitsToday = 0;
        std::memset(currentPlayer.unused, 0, sizeof currentPlayer.unused);
    }
    currentPlayer.money = 10000;
    currentPlayer.brokeFlag = 0;
    currentPlayer.pauseIndex = 1;
    currentPlayer.spareWord = 1;
    std::memset(currentPlayer.spareCounters, 0, sizeof currentPlayer.spareCounters);
}

}  // namespace casino
