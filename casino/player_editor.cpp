// The sysop's player editor: the password asked at the first Ctrl-E of a run, then a
// full-screen walk through CSPLAYER.DAT that edits, deletes and saves records.
#include "casino/player_editor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "casino/door_state.h"
#include "casino/sysop_status.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/player_slot.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "terminal/event_token.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"
#include "ui/header.h"
#include "ui/line_events.h"
#include "ui/marker_loop.h"
#include "ui/message_line.h"
#include "ui/screen_style.h"

using namespace terminal;
using namespace data;

namespace casino {

using namespace ui;

namespace {

constexpr int kLineLength = 80;  // line input holds at most 80 characters
constexpr int kNameLength = 31;
constexpr int kNicknameMax = 31;
constexpr int kDateLength = 11;
constexpr int kMessageSeconds = 3;
constexpr int kEditorColour = 3;
// A wrong editor password costs this long, as a login's does: guessing the password at the
// speed a line can carry keys is out of reach (the attempts themselves are not counted).
constexpr int kWrongPasswordMs = 3000;

// Wipes a buffer that held a secret, in a way the compiler keeps.
void wipe(char* buffer, size_t size) {
    volatile char* p = buffer;
    while (size-- > 0) *p++ = 0;
}

// The password check: exact, case counts, and an empty password opens nothing.
bool password_matches(const CasinoConfig& casinoConfig, const char* typed) {
    const char* expected = casinoConfig.editorPassword;
    size_t expectedLength = strnlen(expected, sizeof casinoConfig.editorPassword);
    if (expectedLength == 0) return false;
    if (std::strlen(typed) != expectedLength) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < expectedLength; ++i) diff |= uint8_t(typed[i] ^ expected[i]);
    return diff == 0;
}

// --- The editor screen ---

enum EditorLine : int {
    kLineName,
    kLineNickname,
    kLineDate,
    kLineMoney,
    kLineGraphics,
    kLinePause,
    kLinePrevious,
    kLineNext,
    kLineDelete,
    kLineSave,
    kLineReturn,
    kLineCount
};

constexpr int kFieldCount = 6;
constexpr int kItemColumn = 16;
constexpr int kFirstRow = 8;

const char* const kLineTexts[kLineCount] = {
    "[ ]  Nom du joueur       : ", "[ ]  Surnom du joueur    : ", "[ ]  Derniere date jouer : ",
    "[ ]  Votre reste d'argent: ", "[ ]  Votre graphique     : ", "[ ]  Votre pause         : ",
    "[ ]  Joueur precedent",       "[ ]  Joueur suivant",         "[ ]  Joueur detruit",
    "[ ]  Sauvegarder Joueur",     "[ ]  Retourner au Casino",
};

const char* const kModeNames[4] = {" (Sans Graphique)", " (Graphique MacIntosh)",
                                   " (Graphique IBM)", " (Graphique IBM Couleur)"};

// What the editor draws again before it reads the next key.
enum class Redraw {
    kNone,
    kField,   // one field line (Editor::redrawField_)
    kFields,  // the six field lines
    kAll,     // the whole screen
};

// What one field line asks for and how the entry is checked.
struct FieldEntry {
    const char* prompt;
    const char* error;
};

const FieldEntry kFieldEntries[kFieldCount] = {
    {"Entrer le nouveau nom: ", "Erreur - Nom trop long!\a"},
    {"Entrer le nouveau surnom: ", "Erreur - Surnom trop long!\a"},
    {"Entrer la nouvelle date: ", "Erreur - Le format doit etre 'MMM JJ AAAA'\a"},
    {"Entrer le nouveau credit: ", "Erreur - Credit ilegal!\a"},
    {"Entrer le mode graphique (0-3): ", "Erreur - Mode graphique ilegal!\a"},
    {"Entrer le nouveau delais (1-5): ", "Erreur - Delais illegal!\a"},
};

const char* const kFreeRecordText = "<Joueur Effacer>";
const char* const kEditFreeError = "Erreur - Vous ne pouvez pas editer un joueur effacer!\a";
const char* const kDeleteFreeError = "Erreur - Vous pouvez pas effacer un joueur effacer!\a";
const char* const kDeleteSelfError = "Erreur - Vous pouvez pas effacer ton record du joueur!\a";
const char* const kSaveFreeError = "Erreur - Vous ne pouvez pas sauvegarder un joueur effacer!\a";
const char* const kSavedMessage = "Record du joueur sauvegarder!";
const char* const kFirstRecordMessage = "Depart du joueur!\a";
const char* const kLastRecordMessage = "Fin du joueur!\a";

// Puts at most `limit` characters of a record's text field, which may lack its NUL.
void put_field_text(const char* text, size_t limit) {
    char copy[kLineLength + 1];
    size_t length = strnlen(text, limit);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    put_outside_text(copy);
}

void draw_field(const PlayerRecord& editedPlayer, int line) {
    goto_xy(kItemColumn, kFirstRow + line);
    put_string(kLineTexts[line]);
    const PlayerRecord& p = editedPlayer;
    if (p.recordNumber == 0) {
        if (line == kLineName) put_string(kFreeRecordText);
    } else {
        char text[48];
        switch (line) {
            case kLineName:
                put_field_text(p.name, kNameLength);
                break;
            case kLineNickname:
                put_field_text(p.nickname, kNicknameMax);
                break;
            case kLineDate:
                put_field_text(p.lastPlayDate, kDateLength);
                break;
            case kLineMoney:
                std::snprintf(text, sizeof text, "$%ld", long(p.money));
                put_string(text);
                break;
            case kLineGraphics:
                std::snprintf(text, sizeof text, "%d", int(p.graphicsMode));
                put_string(text);
                if (p.graphicsMode >= 0 && p.graphicsMode <= 3)
                    put_string(kModeNames[p.graphicsMode]);
                break;
            case kLinePause:
                std::snprintf(text, sizeof text, "%d", p.pauseIndex + 1);
                put_string(text);
                break;
            default:
                break;
        }
    }
    clear_to_eol();
}

void draw_editor_screen(const VisitRecords& visit, const ScreenStyle& style) {
    const PlayerRecord& currentPlayer = visit.currentPlayer;
    if (currentPlayer.graphicsMode == kModeIbmColour) {
        draw_game_screen(style, currentPlayer.graphicsMode, kEditorColour);
    } else {
        clear_play_area(style);
    }
    goto_xy(15, 6);
    put_string("S E L E C T I O N   D E   L ' E D I T E U R");
    char rule = 0;
    if (currentPlayer.graphicsMode == kModePlain || currentPlayer.graphicsMode == kModeMac)
        rule = '=';
    if (currentPlayer.graphicsMode == kModeIbm || currentPlayer.graphicsMode == kModeIbmColour)
        rule = char(205);
    if (rule != 0) {
        char line[44];
        std::memset(line, rule, 43);
        line[43] = '\0';
        goto_xy(15, 7);
        put_string(line);
    }
    for (int line = 0; line < kFieldCount; ++line) draw_field(visit.editedPlayer, line);
    for (int line = kFieldCount; line < kLineCount; ++line) {
        goto_xy(kItemColumn, kFirstRow + line);
        put_string(kLineTexts[line]);
    }
}

void redraw(const VisitRecords& visit, const ScreenStyle& style, Redraw what, int field) {
    switch (what) {
        case Redraw::kAll:
            draw_editor_screen(visit, style);
            break;
        case Redraw::kFields:
            for (int line = 0; line < kFieldCount; ++line) draw_field(visit.editedPlayer, line);
            break;
        case Redraw::kField:
            if (field >= 0 && field < kFieldCount) draw_field(visit.editedPlayer, field);
            break;
        case Redraw::kNone:
            break;
    }
}

// A message on row 22 for three seconds, then the row is blank again.
void show_message(const char* text) {
    show_message_seconds(text, kMessageSeconds);
}

// A decimal number as the sysop typed it: blanks, a sign, digits; anything else ends it
// (no digits at all gives 0). False when the value does not fit in 32 bits.
bool parse_number(const char* text, int32_t& value) {
    int64_t number = 0;
    if (!platform::decimal_refusing(text, platform::kDecimalSigned, INT32_MIN, INT32_MAX, number)) {
        return false;
    }
    value = int32_t(number);
    return true;
}

class Editor {
  public:
    Editor(CasinoFiles& files, VisitRecords& visit, ScreenStyle& style)
        : files_(files), visit_(visit), config_(files.casinoConfig), style_(style) {}

    // True when the line went (the visit ends).
    bool run() {
        read_edited_player(files_, visit_, true, 1, "EDT01");
        while (result_ == State::kRunning) {
            redraw(visit_, style_, redraw_, redrawField_);
            redraw_ = Redraw::kNone;
            cursor_loop();
        }
        return result_ == State::kLineGone;
    }

  private:
    // How the editor stands: running, left with "Retourner" (back to the menu), or left
    // because the line went (the visit ends).
    enum class State { kRunning, kReturn, kLineGone };

    // Reads keys until one acts on a line, asks for a redraw or ends the editor.
    void cursor_loop() {
        MarkerLoop loop{nullptr, kLineCount, kOptionMenu, kConfirmNormalColour};
        loop.column = kItemColumn;
        loop.firstRow = kFirstRow;
        loop.eventAtMessageLine = false;
        int16_t marked = int16_t(cursor_);
        MarkerResult result = run_marker_loop(style_, loop, &marked);
        cursor_ = marked;
        if (result == kMarkerChosen) {
            act();
        } else if (result == kMarkerRedraw) {
            redraw_ = Redraw::kAll;
        } else {
            result_ = State::kLineGone;
        }
    }

    void act() {
        if (cursor_ < kFieldCount) {
            edit_field(cursor_);
            return;
        }
        switch (cursor_) {
            case kLinePrevious:
                previous_record();
                break;
            case kLineNext:
                next_record();
                break;
            case kLineDelete:
                delete_record();
                break;
            case kLineSave:
                save_record();
                break;
            case kLineReturn:
                result_ = State::kReturn;
                break;
            default:
                break;
        }
    }

    void edit_field(int line) {
        PlayerRecord& editedPlayer = visit_.editedPlayer;
        if (editedPlayer.recordNumber == 0) {
            show_message(kEditFreeError);
            return;
        }
        char entry[kLineLength + 1];
        goto_xy(kMessageColumn, kMessageRow);
        put_string(kFieldEntries[line].prompt);
        get_line(entry);
        goto_xy(kMessageColumn, kMessageRow);
        clear_to_eol();
        if (show_line_event(entry)) {
            result_ = State::kLineGone;
            return;
        }
        // The five-minute warning arriving at the prompt ends the entry: nothing typed.
        if (is_line_event_token(entry)) return;
        size_t length = std::strlen(entry);
        if (length == 0 && line != kLineDate) return;
        if (!check_and_store(line, entry, length)) {
            show_message(kFieldEntries[line].error);
            return;
        }
        redraw_ = Redraw::kField;
        redrawField_ = line;
    }

    // Stores a checked entry in the edited copy; false when it breaks the field's rule.
    bool check_and_store(int line, const char* entry, size_t length) {
        PlayerRecord& editedPlayer = visit_.editedPlayer;
        PlayerRecord& p = editedPlayer;
        int32_t number = 0;
        switch (line) {
            case kLineName:
                if (length > size_t(kNameLength)) return false;
                for (int i = 0; i < kNameLength; ++i) {
                    char c = size_t(i) < length ? entry[i] : ' ';
                    p.name[i] = platform::ascii_upper(c);
                }
                p.name[kNameLength] = '\0';
                p.brokeFlag = 0;
                return true;
            case kLineNickname:
                if (length > size_t(kNicknameMax)) return false;
                std::memset(p.nickname, 0, sizeof p.nickname);
                std::memcpy(p.nickname, entry, length);
                return true;
            case kLineDate:
                if (length != size_t(kDateLength)) return false;
                std::memset(p.lastPlayDate, 0, sizeof p.lastPlayDate);
                std::memcpy(p.lastPlayDate, entry, length);
                return true;
            case kLineMoney:
                if (!parse_number(entry, number) || number < 0) return false;
                p.money = number;
                return true;
            case kLineGraphics:
                if (!parse_number(entry, number) || number < 0 || number > 3) return false;
                p.graphicsMode = int16_t(number);
                p.brokeFlag = number == 0 ? -1 : 0;
                return true;
            case kLinePause:
                if (!parse_number(entry, number) || number < 1 || number > 5) return false;
                p.pauseIndex = int16_t(number - 1);
                return true;
            default:
                return false;
        }
    }

    void previous_record() {
        int16_t& editedRecord = visit_.editedRecord;
        if (editedRecord > 1) {
            read_edited_player(files_, visit_, true, editedRecord - 1, "EDT02");
            redraw_ = Redraw::kFields;
        } else {
            show_message(kFirstRecordMessage);
        }
    }

    void next_record() {
        int16_t& editedRecord = visit_.editedRecord;
        int16_t current = editedRecord;
        if (current < INT16_MAX &&
            read_edited_player(files_, visit_, false, current + 1, "EDT03")) {
            redraw_ = Redraw::kFields;
            return;
        }
        read_edited_player(files_, visit_, false, current, "EDT04");
        show_message(kLastRecordMessage);
        // The copy was read again and any unsaved change is gone: the fields show the
        // record as it now stands, so that a save writes what the screen shows.
        redraw_ = Redraw::kFields;
    }

    void delete_record() {
        const CasinoConfig& casinoConfig = config_;
        PlayerRecord& editedPlayer = visit_.editedPlayer;
        if (editedPlayer.recordNumber == 0) {
            show_message(kDeleteFreeError);
            return;
        }
        if (same_player_name(editedPlayer.name, casinoConfig.sysopName)) {
            show_message(kDeleteSelfError);
            return;
        }
        editedPlayer.recordNumber = 0;
        lock_edited_player(files_, visit_, true, "EDT05");
        write_edited_player(files_, visit_, "EDT06");
        redraw_ = Redraw::kFields;
    }

    void save_record() {
        int16_t& editedRecord = visit_.editedRecord;
        PlayerRecord& editedPlayer = visit_.editedPlayer;
        int16_t& currentRecord = visit_.currentRecord;
        PlayerRecord& currentPlayer = visit_.currentPlayer;
        if (editedPlayer.recordNumber == 0) {
            show_message(kSaveFreeError);
            return;
        }
        // The sysop's own slot: the end of this visit writes currentPlayer there, so it
        // takes the saved values too. Another slot, even one given the sysop's name,
        // never replaces the visiting record.
        bool newMode = false;
        if (currentRecord != 0 && editedRecord == currentRecord) {
            newMode = currentPlayer.graphicsMode != editedPlayer.graphicsMode;
            currentPlayer = editedPlayer;
            set_log_player_name(files_, currentPlayer.name);
        }
        lock_edited_player(files_, visit_, true, "EDT07");
        write_edited_player(files_, visit_, "EDT08");
        show_message(kSavedMessage);
        if (newMode) take_new_mode();
    }

    // A new graphics mode of the sysop's own takes effect at once, as from the graphics
    // menu: the style of the mode is loaded and the whole screen, header included, is
    // drawn again in it.
    void take_new_mode() {
        PlayerRecord& currentPlayer = visit_.currentPlayer;
        int mode = currentPlayer.graphicsMode;
        load_screen_style(style_, mode);
        if (mode == kModeIbm || mode == kModeIbmColour) restore_line_drawing_rule(style_);
        if (mode != kModeIbmColour) draw_game_screen(style_, mode, kEditorColour);
        redraw_ = Redraw::kAll;
    }

    CasinoFiles& files_;
    VisitRecords& visit_;
    const CasinoConfig& config_;
    ScreenStyle& style_;
    int cursor_ = 0;
    Redraw redraw_ = Redraw::kAll;
    int redrawField_ = 0;  // with Redraw::kField
    State result_ = State::kRunning;
};

}  // namespace

EditorAccess request_editor(EditorFlags& editor, const CasinoFiles& files,
                            const VisitRecords& visit) {
    const CasinoConfig& casinoConfig = files.casinoConfig;
    if (!editor.editorAllowed) return EditorAccess::kRefused;
    if (editor.editorUnlocked) return EditorAccess::kGranted;
    char typed[kLineLength + 1];
    goto_xy(kMessageColumn, kMessageRow);
    put_string("Entrer le mot de passe: ");
    get_line(typed, '*');
    goto_xy(kMessageColumn, kMessageRow);
    clear_to_eol();
    bool visitEnds = show_line_event(typed);
    bool granted =
        !visitEnds && !is_line_event_token(typed) && password_matches(casinoConfig, typed);
    wipe(typed, sizeof typed);
    if (granted) {
        log_error(files, visit, false, logged_text(LoggedEvent::kEditorEntered));
        editor.editorUnlocked = true;
        return EditorAccess::kGranted;
    }
    log_error(files, visit, false, logged_text(LoggedEvent::kEditorRefused));
    if (visitEnds) return EditorAccess::kVisitEnds;
    // The keys typed during the pause are dropped, so guesses typed ahead cost as much.
    return wait_discarding_keys(kWrongPasswordMs) == -1 ? EditorAccess::kVisitEnds
                                                        : EditorAccess::kRefused;
}

bool run_player_editor(CasinoFiles& files, VisitRecords& visit, ScreenStyle& style) {
    Editor editor(files, visit, style);
    return editor.run();
}

}  // namespace casino
