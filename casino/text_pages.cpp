// The text pages of the start-up.
#include "casino/text_pages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "casino/door_state.h"
#include "casino/start_prompts.h"
#include "casino/typed_words.h"
#include "data/casino_config.h"
#include "data/data_state.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "games/games_state.h"
#include "platform/sysop_report.h"
#include "terminal/input.h"
#include "terminal/key_source.h"
#include "terminal/output.h"
#include "terminal/serial.h"
#include "terminal/time_routines.h"
#include "ui/screen_style.h"

using namespace terminal;
using namespace data;

namespace casino {

namespace {

constexpr int kPageLines = 21;

constexpr int kTextLine = 255;  // a line of a text file, at most 254 characters

constexpr int kPromptLength = 55;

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

bool open_text(SharedFile& file, const char* path) {
    std::snprintf(file.path, sizeof file.path, "%s", path);
    return open_shared(file, kModeRead, 1, 0).ok();
}

// Sends an open text file as stored, 21 lines a page; after each page the caller presses
// Enter, and the prompt and the answer are erased again. A line event closes the file and
// ends the program (`files` closed) in `screenStyle` handing over to `supervisor`.
void send_paged(CasinoFiles& files, VisitRecords& visit, SharedFile& file, const char* prompt,
                const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor) {
    char line[kTextLine];
    int lines = 0;
    while (shared_gets(file, line, sizeof line) != nullptr) {
        put_string(line);
        if (++lines < kPageLines) continue;
        lines = 0;
        char answer[kLineBuffer];
        put_string(prompt);
        get_line(answer);
        if (line_event(answer)) {
            close_shared(file);
            abandon(files, visit, screenStyle, supervisor);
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

// Waits up to `seconds` for a key, which is thrown away; true when one came.
bool key_within(int seconds) {
    int32_t start = seconds_now();
    for (;;) {
        if (carrier_lost() == 1) return false;  // nobody is there to look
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

}  // namespace

void show_news_and_ask_to_play(CasinoFiles& files, VisitRecords& visit, TypedWords& words,
                               const ui::ScreenStyle& screenStyle,
                               const bbs::SupervisorState& supervisor) {
    SharedFile news;
    if (open_text(news, "MIRABET.NEW")) {
        send_paged(files, visit, news, kNewPlayerPrompt, screenStyle, supervisor);
    } else {
        log_error(files, visit, false, error_text(236).c_str(),
                  platform::read_failure("MIRABET.NEW"));
    }
    char answer[kLineBuffer];
    put_string("\r\n");
    ask_or_abandon(files, visit, screenStyle, supervisor,
                   "                      Presser [ENTER] pur commencer...", answer);
    put_string("\r\n");
    ask("Voulez vous jouer ([O]/N)? ", answer);
    split_words(words, answer);
    if (std::strcmp(upper_copy_a(words, words.answerWords[0]), "N") == 0)
        abandon(files, visit, screenStyle, supervisor);
}

void documentation_menu(CasinoFiles& files, VisitRecords& visit, const ui::ScreenStyle& screenStyle,
                        const bbs::SupervisorState& supervisor) {
    const CasinoConfig& casinoConfig = files.casinoConfig;
    for (;;) {
        char answer[kLineBuffer];
        ask_menu_or_abandon(files, visit, screenStyle, supervisor, kDocumentationMenu, answer);
        int choice = answer_number(answer);
        if (choice == 3) return;
        if (choice != 1 && choice != 2) continue;
        clear_screen();
        SharedFile doc;
        if (!open_text(doc, casinoConfig.docFilePath)) {
            log_error(files, visit, false, error_text(choice == 1 ? 237 : 238).c_str(),
                      platform::read_failure(casinoConfig.docFilePath));
            return;
        }
        if (choice == 1) {
            send_paged(files, visit, doc, kDocumentPrompt, screenStyle, supervisor);
            ask_or_abandon(files, visit, screenStyle, supervisor,
                           "Document completer! Pressez [ENTER] pour continuer...", answer);
            return;
        }
        ask("Partez votre capture, Et pressez [ENTER]...", answer);
        if (line_event(answer)) {
            close_shared(doc);
            abandon(files, visit, screenStyle, supervisor);
        }
        send_whole(doc);
        ask_or_abandon(files, visit, screenStyle, supervisor,
                       "Document completer!  Arretez votre capture, Et pressez [ENTER]...", answer);
        return;
    }
}

void show_title(const CasinoFiles& files, const VisitRecords& visit, ui::ScreenStyle& screenStyle) {
    const PlayerRecord& currentPlayer = visit.currentPlayer;
    int mode = currentPlayer.graphicsMode;
    SharedFile title;
    if (mode < 0 || mode > 3 || !open_text(title, kTitleFiles[mode])) {
        log_error(files, visit, false, error_text(239).c_str(),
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
    ui::load_screen_style(screenStyle, currentPlayer.graphicsMode);
}

}  // namespace casino
