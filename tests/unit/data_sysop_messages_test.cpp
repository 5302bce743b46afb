// The sysop's English report of a logged text: the number and site tag read from the French
// text, the meaning from the table, the context and whether the log could be written.
#include <gtest/gtest.h>

#include <string>

#include "data/sysop_messages.h"

namespace {

// The checks drive three functions that each take the logged text itself: logged_error_number gets
// the number out of the parentheses, sysop_message_for finds the table entry with its meaning and
// kind, and sysop_report_line joins these to the context and to the reason a log write failed. A
// number of 0 stands for a text with no readable number, which covers both missing parentheses and
// "(x)". Such a text can still have a table entry, found by its wording.
TEST(SysopMessages, NumbersAreReadFromBothWordings) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"Erreur (201) - Peut pas ouvrir la node.", 201},
        {"Error (235) - Code retour inconnue [-9] de read_bbs_info().", 235},
        {"Erreur - Mauvais chois de jeu.\a", 0},
        {"Erreur (x) - rien", 0},
        {"-> Entre du Editeur!", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(data::logged_error_number(c.text), c.number) << c.text;
}

TEST(SysopMessages, EveryNumberTheDoorLogsHasItsMeaning) {
    const int numbers[] = {100, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                           112, 113, 116, 117, 118, 119, 120, 121, 122, 128,
                           129, 130, 133, 134, 240, 241, 250, 251, 252};
    for (int n : numbers) {
        // The wording after the number is a mere "x", so the entry has to be found by the number
        // alone.
        const std::string text = "Erreur (" + std::to_string(n) + ") - x";
        EXPECT_NE(data::sysop_message_for(text.c_str()), nullptr) << n;
    }
    for (int n = 201; n <= 239; ++n) {
        const std::string text = "Erreur (" + std::to_string(n) + ") - x";
        EXPECT_NE(data::sysop_message_for(text.c_str()), nullptr) << n;
    }
}

TEST(SysopMessages, TheLineCarriesTheTagTheContextAndALostLogEntry) {
    EXPECT_EQ(
        data::sysop_report_line("Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]",
                                "/c/CSPLAYER.DAT: Permission denied", ""),
        "error 110 [MNT01]: cannot open the player file CSPLAYER.DAT: "
        "/c/CSPLAYER.DAT: Permission denied");
    // An empty context adds nothing after the meaning, not even a colon, and a text without a tag
    // gets no brackets. The third argument is empty when the log was written; otherwise it goes in
    // the closing parentheses.
    EXPECT_EQ(data::sysop_report_line("Erreur (201) - Peut pas ouvrir la node.", "",
                                      "/c/MIRABET.ERR: Read-only file system"),
              "error 201: cannot open the BBS's node list NODES.BBS (not in MIRABET.ERR, which "
              "cannot be written: /c/MIRABET.ERR: Read-only file system)");
    EXPECT_EQ(data::sysop_report_line("-> Entre du Editeur!", "", ""),
              "the sysop entered the player editor");
    // A text the table does not know is passed on as it stands, made printable.
    EXPECT_EQ(data::sysop_report_line("Quelque chose\x1b[2J", "", ""), "Quelque chose\\x1B[2J");
}

TEST(SysopMessages, RefusalsAndEventsAreNotErrors) {
    EXPECT_EQ(data::sysop_message_for("Erreur (250) - x")->kind, platform::ReportKind::kRefusal);
    // This text has no number, so its entry and its kind come from the wording.
    EXPECT_EQ(data::sysop_message_for("-> Entre du Editeur!")->kind, platform::ReportKind::kEvent);
    EXPECT_EQ(data::sysop_message_for("Erreur (113) - x")->kind, platform::ReportKind::kError);
}

}  // namespace
