// The sysop's English report of an entry of MIRABET.ERR: the meaning of its message from
// the table of errors (data/door_errors.h), with what the caller of log_error knows about
// it (a path and the system's error text, a node number, a record number).
#pragma once

#include <string>

#include "data/door_errors.h"
#include "platform/sysop_report.h"

namespace data {

// The number of a logged text ("Erreur (n) - ..." or "Error (n) - ..."), or 0.
int logged_error_number(const char* text);

// The table entry of a logged text; null when it has none.
const DoorError* sysop_message_for(const char* text);

// The report line of a logged text: "error 110 [MNT01]: cannot open the player file
// CSPLAYER.DAT: <context>", or the logged text itself when the table has no entry for it.
// `logFailure` is empty when the entry reached the log, else why it did not.
std::string sysop_report_line(const char* text, const std::string& context,
                              const std::string& logFailure);

}  // namespace data
