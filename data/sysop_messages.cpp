/*
 * Turns a logged error text into one English line for the sysop. The number in the text's prefix
 * picks the table entry; a text without a number is matched by its opening words against the
 * unnumbered entries, and a text with no entry is quoted as it stands. The context and the reason
 * the log could not be written are then appended.
 */
#include "data/sysop_messages.h"

#include <cstdlib>
#include <cstring>

#include "data/door_errors.h"

namespace data {

namespace {

// The site tag "[XXXXX]" at the end of a data-file message, or empty.
std::string site_tag(const char* text) {
    const char* open = std::strrchr(text, '[');
    if (open == nullptr) return {};
    const char* close = std::strchr(open, ']');
    // The tag must end the text and hold five characters: in "[MNT01]" the brackets are 6 apart,
    // so 7 bytes are returned.
    if (close == nullptr || close[1] != '\0' || close - open != 6) return {};
    return std::string(open, size_t(close - open + 1));
}

}  // namespace

int logged_error_number(const char* text) {
    const char* rest = nullptr;
    if (std::strncmp(text, "Erreur (", 8) == 0) rest = text + 8;
    if (std::strncmp(text, "Error (", 7) == 0) rest = text + 7;
    if (rest == nullptr) return 0;
    char* end = nullptr;
    long n = std::strtol(rest, &end, 10);
    // Missing digits, a missing ")" and numbers outside 1 to 999 all read as 0, the value that
    // means no number.
    if (end == rest || *end != ')' || n <= 0 || n > 999) return 0;
    return int(n);
}

const DoorError* sysop_message_for(const char* text) {
    const int number = logged_error_number(text);
    // Once a number is read it decides alone; the words after it are not compared.
    if (number != 0) return door_error(number);
    for (const DoorError& m : door_errors()) {
        if (m.number != 0) continue;
        // An unnumbered entry is known by its words, whatever bell ends it.
        size_t length = std::strlen(m.french);
        while (length > 0 && m.french[length - 1] == '\a') --length;
        // Only the entry's own length is compared, so the logged text may go on after it. The
        // first match in table order wins.
        if (std::strncmp(text, m.french, length) == 0) return &m;
    }
    return nullptr;
}

std::string sysop_report_line(const char* text, const std::string& context,
                              const std::string& logFailure) {
    const DoorError* m = sysop_message_for(text);
    std::string line;
    if (m == nullptr) {
        line = platform::printable(text, 200);
    } else if (m->number != 0) {
        line = "error " + std::to_string(m->number);
        std::string tag = site_tag(text);
        if (!tag.empty()) line += " " + tag;
        line += ": ";
        line += m->english;
    } else {
        line = m->english;
    }
    if (!context.empty()) line += ": " + context;
    if (!logFailure.empty()) {
        line += " (not in MIRABET.ERR, which cannot be written: " + logFailure + ")";
    }
    return line;
}

}  // namespace data
