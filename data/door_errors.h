// Every message the door logs in MIRABET.ERR, in one table: its number, its French text as
// it is logged, what it means in the sysop's words (the English report of each entry) and
// what the sysop checks. The README's table of errors is made from the same rows, and a
// unit test keeps the two equal.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/sysop_log.h"

namespace data {

// What a French text takes besides its fixed words, in this order.
enum class ErrorFields {
    kNone,      // the text as it stands
    kTag,       // " [%s]": the site tag naming the data-file operation that failed
    kValueTag,  // a record number ("%d"), then the site tag
    kValue,     // a number ("%d"): a record, a node, a count, a reader's result
};

struct DoorError {
    int number;          // the n of "Erreur (n)"; 0 for an unnumbered entry
    const char* french;  // the logged text, "%d" and "%s" standing for its fields
    ErrorFields fields;
    const char* english;  // what it means, in the sysop's words
    const char* check;    // what the sysop looks at to mend it
    platform::ReportKind kind;
};

// A logged text is at most this many bytes (the 80-byte buffers the log's callers hold).
inline constexpr size_t kErrorTextMax = 79;

// The whole table, numbered entries in increasing order, then the unnumbered ones.
std::span<const DoorError> door_errors();

// The entry of a number; null when the table has none.
const DoorError* door_error(int number);

// The entries without a number, by what they tell.
enum class LoggedEvent { kEditorEntered, kEditorRefused, kGameChoiceOutOfRange };

// The logged text of an entry without a number.
const char* logged_text(LoggedEvent event);

// The logged text of error `number`, its fields filled in. Asking for a number the table
// does not hold, or with fields its text does not take, is a fault of the program: abort.
std::string error_text(int number);
std::string error_text(int number, const char* tag);
std::string error_text_with(int number, int value);
std::string error_text_with(int number, int value, const char* tag);

}  // namespace data
