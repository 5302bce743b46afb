// Start-up: the way of running, the banner, the daily maintenance, the login by name, the
// registration of new and broke players, the title screen, the sysop and the status bar.
#include "casino/start_visit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bbs/bbs_failure.h"
#include "bbs/bbs_info.h"
#include "casino/admission.h"
#include "casino/exits.h"
#include "casino/typed_words.h"
#include "casino/visit_guard.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "data/shared_file.h"
#include "platform/host.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"
#include "terminal/input.h"
#include "terminal/key_source.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/header.h"
#include "ui/line_events.h"
#include "ui/screen_style.h"

int16_t editorAllowed = 0;

namespace {

constexpr int kNameLength = 31;
constexpr int kPageLines = 21;
constexpr int kTextLine = 255;  // a line of a text file, at most 254 characters
constexpr int kLineBuffer = 81;
constexpr int kPromptLength = 55;
constexpr int kBrokeColour = 6;

// What start-up says when the drop-file dispatch fails; any other code is error 235.
struct BbsFailure {
    int code;
    bool shown;
    const char* text;
};
const BbsFailure kBbsFailures[] = {
    {-1, false, "Erreur (201) - Peut pas ouvrir la node."},
    {-2, false, "Erreur (202) - Numero de la node invalide."},
    {-3, false, "Erreur (203) - Nom de port invalide."},
    {-11, true, "Erreur (204) - Peut pas ouvrir BBS MESSAGES."},
    {-12, true, "Erreur (205) - Peut pas lire BBS MESSAGES."},
    {-13, true, "Erreur (206) - Peut pas ouvrir BBS USERS."},
    {-14, true, "Erreur (207) - Peut pas localiser les usagers dans BBS USERS."},
    {-15, true, "Erreur (208) - Peut pas ouvrir BBS PASSWRDS."},
    {-16, true, "Erreur (209) - La securite ne coordonne pas dans BBS PASSWRDS."},
    {-21, true, "Erreur (210) - Peut pas ouvrir BBS MESSAGES."},
    {-22, true, "Erreur (211) - Peut pas lire BBS MESSAGES."},
    {-23, true, "Erreur (212) - Peut pas ouvrir DORINFOx.DEF"},
    {-24, true, "Erreur (213) - Peut pas lire DORINFOx.DEF"},
    {-31, true, "Erreur (214) - Peut pas ouvrir PCBOARD.SYS"},
    {-32, true, "Erreur (215) - Peut pas lire PCBOARD.SYS"},
    {-41, true, "Erreur (216) - Peut pas ouvrir CALLINFO.BBS"},
    {-42, true, "Erreur (217) - Peut pas lire CALLINFO.BBS"},
    {-51, true, "Erreur (218) - Peut pas ouvrir DORINFOx.DEF"},
    {-52, true, "Erreur (219) - Peut pas lire DORINFOx.DEF"},
    {-61, true, "Erreur (220) - Peut pas ouvrir DOOR.SYS"},
    {-62, true, "Erreur (221) - Peut pas lire DOOR.SYS"},
    {-71, true, "Erreur (222) - Peut pas ouvrir CHAIN.TXT"},
    {-72, true, "Erreur (223) - Peut pas lire CHAIN.TXT"},
    {-81, true, "Erreur (224) - Peut pas ouvrir SFDOORS.DAT"},
    {-82, true, "Erreur (225) - Peut pas lire SFDOORS.DAT"},
    {-83, true, "Erreur (226) - Peut pas ouvrir SFMAIN.DAT"},
    {-84, true, "Erreur (227) - Peut pas lire SFMAIN.DAT"},
    {-85, true, "Erreur (228) - Peut pas ouvrir SFMESS.DAT"},
    {-86, true, "Erreur (229) - Peut pas lire SFMESS.DAT"},
    {-87, true, "Erreur (230) - Peut pas ouvrir SFFILE.DAT"},
    {-88, true, "Erreur (231) - Peut pas lire SFFILE.DAT"},
    {-101, true, "Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR."},
    {-102, true, "Erreur (233) - Peut pas trouver le record dans NAMES.DOR."},
    {1, true, "Erreur (234) - Sorte de BBS inconnue."},
    {-91, true, "Erreur (242) - Peut pas ouvrir DOOR32.SYS"},
    {-92, true, "Erreur (243) - Peut pas lire DOOR32.SYS"},
    {-93, true, "Erreur (244) - Peut pas comprendre DOOR32.SYS"},
    {kNoCallerLine, true, "Erreur (245) - Peut pas trouver la ligne de l'appelant."},
};

const char* const kBanner[] = {
    "\r\n\n",
    "Le Casino de Tolvane\r\n",
    "Edition 1.30 - 11/30/89\r\n",
    "Ecrit par l'equipe du Casino de Tolvane\r\n",
    "Fabrique pour les BBS de la region, sous DOS comme sous Linux\r\n",
    "Traduit en francais par l'equipe du Casino\r\n",
    "\r\n",
    "Le systeme supporte le ANSI/VT100\r\n",
    "Vous devez installer votre touche [Num Lock]...\r\n",
    "\r\n",
};

const char* const kGraphicsMenu[] = {
    "\r\n\n",
    "Entrez votre mode graphique\r\n\n",
    "  1 = Sans graphique\r\n",
    "  2 = Graphique MacIntosh\r\n",
    "  3 = Graphique IBM\r\n",
    "  4 = Graphique IBM couleur\r\n\n",
    "Entrez votre selection (1-4): ",
};

const char* const kDocumentationMenu[] = {
    "\r\n\n",
    "Acces a la Documentation\r\n\r\n",
    "  1 = Voir la documentation\r\n",
    "  2 = Capturer la documentation\r\n",
    "  3 = Sans documentation\r\n\n",
    "Entrez votre selection (1-3): ",
};

const char* const kTitleFiles[] = {"MIRABET.TTN", "MIRABET.TTM", "MIRABET.TTI", "MIRABET.TTC"};

const char* const kNewPlayerPrompt = "                      Pressez [ENTER] pour continuer...";
const char* const kDocumentPrompt = "                         Pressez [ENTER] pour continuer...";

void put_lines(const char* const* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) put_string(lines[i]);
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The decimal value of a text (leading blanks, a sign and digits), held to 16 bits.
int decimal(const char* text) {
    long v = std::strtol(text, nullptr, 10);
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return int(v);
}

// Two texts of at most `size` characters equal but for the case of "a" to "z".
bool same_text(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

bool same_name(const char* a, const char* b) {
    return same_player_name(a, b);
}

bool is_event_token(const char* text) {
    return std::strcmp(text, kTokenNoCarrier) == 0 || std::strcmp(text, kTokenNotActive) == 0 ||
           std::strcmp(text, kTokenTimeWarning) == 0 || std::strcmp(text, kTokenTimeout) == 0;
}

// Shows the message of a line event typed in place of an answer: -1 when the visit ends.
int16_t line_event(const char* answer) {
    return is_event_token(answer) ? show_line_event(answer) : 0;
}

// A line event at a prompt of the registration ends the program without saving.
[[noreturn]] void abandon() {
    wait_seconds(2);
    fatal_exit();
}

void ask(const char* prompt, char* answer) {
    put_string(prompt);
    get_line_crlf(answer);
}

void ask_or_abandon(const char* prompt, char* answer) {
    ask(prompt, answer);
    if (line_event(answer) == -1) abandon();
}

// The same for a menu of lines in place of the prompt.
template <size_t N>
void ask_menu_or_abandon(const char* const (&menu)[N], char* answer) {
    put_lines(menu, N);
    get_line_crlf(answer);
    if (line_event(answer) == -1) abandon();
}

bool open_text(SharedFile& file, const char* path) {
    std::snprintf(file.path, sizeof file.path, "%s", path);
    return open_shared(file, kModeRead, 1, 0) == 0;
}

// Sends an open text file as stored, 21 lines a page; after each page the caller presses
// Enter, and the prompt and the answer are erased again.
void send_paged(SharedFile& file, const char* prompt) {
    char line[kTextLine];
    int lines = 0;
    while (shared_gets(file, line, sizeof line) != nullptr) {
        put_string(line);
        if (++lines < kPageLines) continue;
        lines = 0;
        char answer[kLineBuffer];
        put_string(prompt);
        get_line(answer);
        if (line_event(answer) == -1) {
            close_shared(file);
            abandon();
        }
        put_backspaces(kPromptLength + int(std::strlen(answer)));
    }
    close_shared(file);
}

void send_whole(SharedFile& file) {
    char line[kTextLine];
    while (shared_gets(file, line, sizeof line) != nullptr) put_string(line);
    close_shared(file);
}

void run_daily_maintenance() {
    if (std::strncmp(casinoInfo.lastMaintenanceDate, startDate, sizeof startDate) == 0) return;
    lock_casino_info("MNT02");
    if (std::strncmp(casinoInfo.lastMaintenanceDate, startDate, sizeof startDate) == 0) {
        // Another node has just run it: give the record up without writing.
        restore_shared_mode(infoFile);
        return;
    }
    put_string("Compilation de vos informations, Un instant S.V.P....\r\n");
    std::memcpy(casinoInfo.lastMaintenanceDate, startDate, sizeof casinoInfo.lastMaintenanceDate);
    write_casino_info("MNT03");
    purge_players();
}

// The name the sysop plays under at the console, in upper case and padded to 31.
void ask_local_name() {
    char line[kLineBuffer];
    do {
        ask("Entrez votre nom: ", line);
        if (line_event(line) == -1) abandon();
    } while (line[0] == '\0' || is_event_token(line));
    std::memset(callerInfo.callerName, ' ', kNameLength);
    for (int i = 0; i < kNameLength && line[i] != '\0'; ++i)
        callerInfo.callerName[i] = upper(line[i]);
    callerInfo.callerName[kNameLength] = '\0';
}

struct Search {
    int found = 0;      // slot of the caller's record, 0 = none
    int firstFree = 0;  // first free slot, 0 = none
    int end = 0;        // the first number past the last record
};

Search find_caller(const char* name) {
    Search s;
    int n = 1;
    for (; read_player(0, n, "MNT04") == 0; ++n) {
        if (currentPlayer.recordNumber == 0) {
            if (s.firstFree == 0) s.firstFree = n;
            continue;
        }
        if (same_name(currentPlayer.name, name)) {
            s.found = n;
            return s;
        }
    }
    s.end = n;
    return s;
}

void show_news_and_ask_to_play() {
    SharedFile news;
    if (open_text(news, "MIRABET.NEW")) {
        send_paged(news, kNewPlayerPrompt);
    } else {
        log_error(0, "Erreur (236) - Peut pas trouver dans le fichier.",
                  platform::read_failure("MIRABET.NEW"));
    }
    char answer[kLineBuffer];
    put_string("\r\n");
    ask_or_abandon("                      Presser [ENTER] pur commencer...", answer);
    put_string("\r\n");
    ask("Voulez vous jouer ([O]/N)? ", answer);
    split_words(answer);
    if (std::strcmp(upper_copy_a(wordTable[0]), "N") == 0) abandon();
}

void announce_new_player_again() {
    load_screen_style(currentPlayer.graphicsMode);
    clear_screen();
    draw_header(kBrokeColour);
    const char* text = "Notez, vous etes ...PATATES. Creation du nouveau joueur...";
    put_string(text);
    wait_seconds(5);
    put_backspaces(int(std::strlen(text)));
}

bool nickname_taken(const char* nickname, const char* name) {
    for (int m = 1; read_edited_player(0, m, "MNT06") == 0; ++m) {
        if (editedPlayer.recordNumber != 0 &&
            same_text(editedPlayer.nickname, nickname, sizeof editedPlayer.nickname) &&
            !same_name(editedPlayer.name, name)) {
            return true;
        }
    }
    return false;
}

void choose_nickname(const char* name) {
    for (;;) {
        char answer[kLineBuffer];
        ask_or_abandon("Entrez votre Surnom : ", answer);
        if (std::strcmp(answer, kTokenTimeWarning) == 0) continue;
        if (answer[0] == '\0') {
            // The caller's name without its trailing blanks; its first character stays.
            int length = kNameLength;
            while (length > 1 && (name[length - 1] == ' ' || name[length - 1] == '\0')) --length;
            std::memset(currentPlayer.nickname, 0, sizeof currentPlayer.nickname);
            std::memcpy(currentPlayer.nickname, name, size_t(length));
            return;
        }
        if (std::strlen(answer) > size_t(kNameLength)) {
            put_string("Votre Surnom est trop long.\r\n");
            continue;
        }
        std::memset(currentPlayer.nickname, 0, sizeof currentPlayer.nickname);
        std::memcpy(currentPlayer.nickname, answer, std::strlen(answer));
        if (!nickname_taken(answer, name)) return;
        put_string("Votre Surnon est deja utilizer par un autre.\r\n");
    }
}

void choose_graphics_mode() {
    for (;;) {
        char answer[kLineBuffer];
        ask_menu_or_abandon(kGraphicsMenu, answer);
        if (answer[0] >= '1' && answer[0] <= '4') {
            currentPlayer.graphicsMode = int16_t(answer[0] - '1');
            break;
        }
        put_string(" Erreur - Mauvaise reponse\r\n\r\n");
    }
    load_screen_style(currentPlayer.graphicsMode);
}

void set_up_record(bool newPlayer, const Search& s, const char* name) {
    if (newPlayer) {
        if (s.firstFree != 0) {
            currentPlayer.recordNumber = int16_t(s.firstFree);
        } else {
            set_current_player(s.end);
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

void documentation_menu() {
    for (;;) {
        char answer[kLineBuffer];
        ask_menu_or_abandon(kDocumentationMenu, answer);
        int choice = decimal(answer);
        if (choice == 3) return;
        if (choice != 1 && choice != 2) continue;
        clear_screen();
        SharedFile doc;
        if (!open_text(doc, casinoConfig.docFilePath)) {
            log_error(0,
                      choice == 1 ? "Erreur (237) - Peut pas trouver la documentation."
                                  : "Erreur (238) - Peut pas trouver la documentation.",
                      platform::read_failure(casinoConfig.docFilePath));
            return;
        }
        if (choice == 1) {
            send_paged(doc, kDocumentPrompt);
            ask_or_abandon("Document completer! Pressez [ENTER] pour continuer...", answer);
            return;
        }
        ask("Partez votre capture, Et pressez [ENTER]...", answer);
        if (line_event(answer) == -1) {
            close_shared(doc);
            abandon();
        }
        send_whole(doc);
        ask_or_abandon("Document completer!  Arretez votre capture, Et pressez [ENTER]...", answer);
        return;
    }
}

// Waits up to `seconds` for a key, which is thrown away; true when one came.
bool key_within(int seconds) {
    int32_t start = seconds_now();
    for (;;) {
        if (poll_key_source() != 0) {
            get_key();
            return true;
        }
        int32_t now = seconds_now();
        if (now < start) now += 86400;
        if (now - start >= seconds) return false;
        wait_for_key_source();
    }
}

// The title screen of a returning player; a key stops it and the pause after it.
void show_title() {
    int mode = currentPlayer.graphicsMode;
    SharedFile title;
    if (mode < 0 || mode > 3 || !open_text(title, kTitleFiles[mode])) {
        log_error(0, "Erreur (239) - Peut pas localiser les titres.",
                  mode < 0 || mode > 3 ? "graphics mode " + std::to_string(mode) + " has none"
                                       : platform::read_failure(kTitleFiles[mode]));
    } else {
        clear_screen();
        bool stopped = false;
        char line[kTextLine];
        while (!stopped && shared_gets(title, line, sizeof line) != nullptr) {
            put_string(line);
            if (poll_key_source() != 0) {
                get_key();
                stopped = true;
            }
        }
        close_shared(title);
        if (!stopped) key_within(8);
    }
    load_screen_style(currentPlayer.graphicsMode);
}

void recognise_sysop() {
    if (!same_name(currentPlayer.name, casinoConfig.sysopName)) return;
    editorAllowed = 1;
    put_string("Acces a l'editeur accorder...\r\n");
    put_string("Entrez CTRL E dans le MENU PRINCIPAL pour entrer dans l'EDITEUR.");
    wait_seconds(6);
}

void draw_status_bar() {
    char text[81];
    if (callerInfo.comPort != 0) {
        std::snprintf(text, sizeof text, "%29sCasino de Tolvane%22sEdition 1.30", "", "");
        for (int i = 0; i < 18 && currentPlayer.name[i] != '\0'; ++i)
            text[i] = currentPlayer.name[i];
    } else {
        std::snprintf(text, sizeof text, "Casino de Tolvane%51sEdition 1.30", "");
    }
    set_status_line(text, 15, 6);
    draw_status_line();
}

}  // namespace

std::string bbs_failure_text(int code, bool* shown) {
    for (const BbsFailure& f : kBbsFailures) {
        if (f.code == code) {
            if (shown != nullptr) *shown = f.shown;
            return f.text;
        }
    }
    if (shown != nullptr) *shown = false;
    char text[80];
    std::snprintf(text, sizeof text, "Error (235) - Code retour inconnue [%d] de read_bbs_info().",
                  code);
    return text;
}

void report_bbs_failure(int code, const std::string& context) {
    bool shown = false;
    const std::string text = bbs_failure_text(code, &shown);
    log_error(shown ? 1 : 0, text.c_str(), context);
}

int16_t purge_players() {
    int32_t today = date_to_days(startDate);
    for (int n = 1; read_edited_player(0, n, "MNT07") == 0; ++n) {
        // The record is read again under the lock, so that a player saved by another node
        // since the first read is not overwritten with the old copy.
        if (lock_edited_player(0, "MNT08") == 0 && read_edited_player(0, n, "MNT07") != 0) {
            restore_shared_mode(playerFile);
            break;
        }
        if (editedPlayer.recordNumber < 0) {
            char text[80];
            std::snprintf(text, sizeof text, "Erreur (241) - Corruption du joueur #%d.", n);
            log_error(
                0, text,
                "record " + std::to_string(n) + " of " + platform::absolute_path(playerFile.path));
            editedPlayer = PlayerRecord{};
        } else if (date_to_days(editedPlayer.lastPlayDate) + 30 < today) {
            editedPlayer.recordNumber = 0;
        }
        write_edited_player("MNT09");
    }
    return 0;
}

int16_t start_visit(int argc, char** argv) {
    std::snprintf(currentPlayer.name, sizeof currentPlayer.name, "CASINO");
    date_stamp(startDate);
    bool maintenance = argc > 1 && std::strlen(argv[1]) == std::strlen("MAINTENANCE") &&
                       same_text(argv[1], "MAINTENANCE", std::strlen("MAINTENANCE"));

    if (argc > 1 && !maintenance) {
        const char* type = argc > 3 ? argv[3] : "";
        int r = read_bbs_info(decimal(argv[1]), argc > 2 ? argv[2] : "", type);
        if (r != 0) {
            report_bbs_failure(r, bbs_failure_context(r, decimal(argv[1]), type));
            platform::exit_program(1);
        }
    } else {
        callerInfo.comPort = 0;
    }

    put_lines(kBanner, sizeof kBanner / sizeof *kBanner);
    wait_seconds(2);

    open_casino_files("MNT01");
    guard_casino_can_save();
    if (argc > 1 && !maintenance && decimal(argv[1]) != -1) guard_node(decimal(argv[1]));
    run_daily_maintenance();
    if (maintenance) return -1;

    // Local play (no argument) and node -1 (no drop file) play under a typed name; a local
    // caller of a drop file (WWIV "KB", Spitfire at speed 0) keeps the name the file gives.
    const bool noDropFile = argc <= 1 || decimal(argv[1]) == -1;
    if (noDropFile) ask_local_name();
    if (callerInfo.comPort == 0) callerInfo.timeEntered = seconds_now();
    callerInfo.graphicsLevel = 2;

    char name[kNameLength + 1];
    std::memcpy(name, callerInfo.callerName, sizeof name);
    name[kNameLength] = '\0';
    Search s = find_caller(name);
    bool newPlayer = s.found == 0;
    if (!newPlayer) {
        guard_player(s.found);
    } else {
        // The slot is the visit's from now on: another node registering takes another.
        const int slot = guard_new_player_slot(s.firstFree, s.end);
        if (slot < s.end) {
            s.firstFree = slot;
        } else {
            s.firstFree = 0;
            s.end = slot;
        }
    }
    bool returning = !newPlayer && currentPlayer.brokeFlag >= 0;
    if (newPlayer) {
        // Not the last record of the scan: the log names the caller from here on.
        currentPlayer = PlayerRecord{};
        std::memcpy(currentPlayer.name, name, sizeof currentPlayer.name);
    }

    if (returning) {
        show_title();
    } else {
        if (newPlayer) {
            show_news_and_ask_to_play();
            if (s.firstFree != 0) read_player(1, s.firstFree, "MNT05");
        } else {
            announce_new_player_again();
        }
        choose_nickname(name);
        choose_graphics_mode();
        set_up_record(newPlayer, s, name);
        documentation_menu();
    }

    recognise_sysop();
    if (callerInfo.comPort != 0) apply_time_control();
    draw_status_bar();
    return 0;
}
