// The table of errors: each row's French text is the one logged, its fields are the ones
// its text takes, and the README's table of errors is the one these rows make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/door_errors.h"
#include "data/sysop_messages.h"

using namespace data;

namespace {

// The "%d" and "%s" of a text, in order.
std::string conversions(const char* text) {
    std::string found;
    for (const char* p = text; *p != '\0'; ++p) {
        // Only a percent sign starts a conversion. A text with a value and a tag, "record %d ...
        // [%s]", gives "ds".
        if (*p != '%') continue;
        found += p[1];
        // Steps over the letter, so that the second sign of "%%" does not start another
        // conversion. At the end of the text it stays put, to let the loop see the NUL.
        if (p[1] != '\0') ++p;
    }
    return found;
}

// The letters a text must have for its fields, in the form conversions() returns them. The value
// comes before the tag.
const char* conversions_of(ErrorFields fields) {
    switch (fields) {
        case ErrorFields::kNone:
            return "";
        case ErrorFields::kTag:
            return "s";
        case ErrorFields::kValueTag:
            return "ds";
        case ErrorFields::kValue:
            return "d";
    }
    // Reached by a kind of fields without a case above. No ordinary text gives "?", so its rows
    // fail the comparison.
    return "?";
}

TEST(DoorErrors, EachRowIsWellFormed) {
    // `numbers`, `last` and `unnumbered` carry the order from row to row: numbered rows first,
    // strictly increasing, then those with number 0.
    std::set<int> numbers;
    int last = 0;
    bool unnumbered = false;
    for (const DoorError& e : door_errors()) {
        const std::string french = e.french;
        EXPECT_FALSE(std::string(e.english).empty()) << french;
        EXPECT_FALSE(std::string(e.check).empty()) << french;
        EXPECT_EQ(conversions(e.french), conversions_of(e.fields)) << french;
        if (e.number == 0) {
            unnumbered = true;
            // The checks below are about the number, so a row without one ends here.
            continue;
        }
        EXPECT_FALSE(unnumbered) << "numbered after the unnumbered: " << e.number;
        EXPECT_GT(e.number, last) << "in increasing order: " << e.number;
        last = e.number;
        EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
        // Error 235 starts with "Error" where the others have "Erreur". The text is compared as
        // logged, so the difference is kept.
        const std::string head =
            (e.number == 235 ? "Error (" : "Erreur (") + std::to_string(e.number) + ") - ";
        EXPECT_EQ(french.substr(0, head.size()), head);
        // Compares addresses: the lookup must return the table's own row, not a copy.
        EXPECT_EQ(door_error(e.number), &e);
        // The tag goes last, as " [%s]".
        if (e.fields == ErrorFields::kTag || e.fields == ErrorFields::kValueTag) {
            // The last five characters, the length of " [%s]".
            EXPECT_EQ(french.substr(french.size() - 5), " [%s]") << french;
        }
        // Each row is the report's meaning of what it logs.
        EXPECT_EQ(sysop_message_for(e.french), &e) << french;
    }
    // 0 marks the unnumbered rows and is no number to look up.
    EXPECT_EQ(door_error(0), nullptr);
    EXPECT_EQ(door_error(999), nullptr);
}

TEST(DoorErrors, TextsAreFilledAsLogged) {
    // Covers the four kinds of fields: none (201), a tag (110), a value with a tag (112) and a
    // value alone (251).
    struct Case {
        std::string got;
        const char* logged;
    } cases[] = {
        {error_text(201), "Erreur (201) - Peut pas ouvrir la node."},
        {error_text(110, "MNT01"),
         "Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]"},
        {error_text(107, "MNT01"),
         "Erreur (107) - Peut pas lire la configuration, ligne 1. [MNT01]"},
        {error_text_with(112, 32767, "CAS01"),
         "Erreur (112) - Peut pas trouver le record 32767 des joueurs. [CAS01]"},
        {error_text_with(235, -9), "Error (235) - Code retour inconnue [-9] de read_bbs_info()."},
        {error_text_with(251, 3), "Erreur (251) - La node 3 est deja en usage."},
        {error_text_with(260, 32767), "Erreur (260) - Le casino est plein: 32767 joueurs."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.logged);
    // Cut where the log's callers' 80-byte buffers cut it.
    const std::string tag(100, 'T');
    // The tag alone has 100 characters, so the text has to be cut.
    EXPECT_EQ(error_text(110, tag.c_str()).size(), kErrorTextMax);
}

TEST(DoorErrors, UnnumberedEntriesAreTheTablesOwn) {
    for (LoggedEvent e : {LoggedEvent::kEditorEntered, LoggedEvent::kEditorRefused,
                          LoggedEvent::kGameChoiceOutOfRange}) {
        const DoorError* row = sysop_message_for(logged_text(e));
        // Stops before the row is used if the table does not know the text.
        ASSERT_NE(row, nullptr) << logged_text(e);
        EXPECT_EQ(row->french, logged_text(e));
    }
}

// No message is written out of the table: no source file of the programs holds the start of
// a numbered message but the table's own.
TEST(DoorErrors, NoMessageIsWrittenOutsideTheTable) {
    namespace fs = std::filesystem;
    // A numbered message's start, or a logged entry without a number.
    const std::regex kLoggedText(R"re("(Erreur|Error) \(\d|"-> |Mauvais chois de jeu)re");
    // The folders searched, by name. A new one must be added here, or its messages go unchecked.
    for (const char* layer :
         {"platform", "terminal", "data", "bbs", "ui", "games", "casino", "init", "league"}) {
        const fs::path dir = fs::path(MIRA_SOURCE_DIR) / layer;
        // A folder that does not exist is passed over, so its absence does not fail the test.
        if (!fs::exists(dir)) continue;
        // Looks at the files directly in the folder and does not go down into subfolders.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            // The table itself is the one place allowed to hold these texts.
            if (path.filename() == "door_errors.cpp") continue;
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            std::smatch found;
            EXPECT_FALSE(std::regex_search(text, found, kLoggedText))
                << path << " writes " << found.str();
        }
    }
}

TEST(DoorErrorsDeathTest, AskingForWhatTheTableDoesNotHoldIsAFault) {
    // error_text ends the process for a number the table does not have, so a caller may pass known
    // numbers only. The empty pattern accepts whatever is printed.
    EXPECT_DEATH(error_text(999), "");
    EXPECT_DEATH(error_text(110), "");  // 110 takes its site tag
}

// The README's rows: one per meaning and check, the numbers sharing them together.
std::vector<std::string> readme_rows() {
    std::vector<std::string> rows = {"| number | meaning | what to check |", "|---|---|---|"};
    const auto errors = door_errors();
    // Marks the rows already listed under an earlier one, so each shared meaning gives one line,
    // at the place of its first number.
    std::vector<bool> done(errors.size(), false);
    for (size_t i = 0; i < errors.size(); ++i) {
        if (done[i]) continue;
        const DoorError& e = errors[i];
        std::string numbers;
        std::string meaning = e.english;
        // Rows without a number are never merged. Each shows its own logged text before the
        // meaning, without the bell characters at its end, and a dash as its number.
        if (e.number == 0) {
            std::string french = e.french;
            while (!french.empty() && french.back() == '\a') french.pop_back();
            numbers = "—";
            meaning = "\"" + french + "\": " + meaning;
        } else {
            // Starts at i itself, so the row's own number comes first. Rows 7 and 9 with the same
            // meaning and check would give "7, 9".
            for (size_t j = i; j < errors.size(); ++j) {
                const DoorError& o = errors[j];
                // Both texts must be equal: the same meaning with another check gets a line of its
                // own.
                if (o.number == 0 || std::string(o.english) != e.english ||
                    std::string(o.check) != e.check)
                    continue;
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(o.number);
                done[j] = true;
            }
        }
        rows.push_back("| " + numbers + " | " + meaning + " | " + e.check + " |");
    }
    return rows;
}

TEST(DoorErrors, TheReadmeTableIsTheDoorsTable) {
    std::ifstream readme(MIRA_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme.good());
    std::vector<std::string> table;
    std::string line;
    bool inSection = false;
    while (std::getline(readme, line)) {
        // Each "### " heading switches the section on or off, so tables under other headings are
        // not taken.
        if (line.rfind("### ", 0) == 0) inSection = line == "### The errors the door logs";
        if (!inSection) continue;
        if (line.rfind("|", 0) == 0) {
            table.push_back(line);
        } else if (!table.empty()) {
            // The table ends at the first line after it without a bar. Text between the heading
            // and the table does not stop the search.
            break;
        }
    }
    const std::vector<std::string> rows = readme_rows();
    // Builds the whole table for the failure message, ready to be put into the README when the
    // door's errors change.
    std::string expected;
    for (const std::string& row : rows) expected += row + "\n";
    EXPECT_EQ(table, rows) << "the README's table of errors should read:\n" << expected;
}

}  // namespace
