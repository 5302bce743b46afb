// Start-up: the way of running, the banner, maintenance, login and registration.
#pragma once

#include <cstdint>
#include <string>

int16_t start_visit(int argc, char** argv);
int16_t purge_players();
// Logs (and for most codes shows) the message of a failed read_bbs_info result; `context`
// (the file, node or value concerned) goes to the sysop's report.
void report_bbs_failure(int code, const std::string& context = std::string());
// The numbered message of a failed read_bbs_info result, and whether start-up shows it.
std::string bbs_failure_text(int code, bool* shown);

extern int16_t editorAllowed;  // the player is the sysop
