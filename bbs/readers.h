// The readers of each BBS family's drop files. Each fills callerInfo from the files in
// callerInfo.bbsDirectory and returns 0, or -1 when its (first) file cannot be opened, -2
// when it cannot be read; the RBBS readers have further codes. All return 0 at once for a
// local visit (comPort 0). `fileName` is the drop file the dispatch names for the type.
#pragma once

#include <cstdint>
#include <string>

struct SharedFile;

// -1/-2 MESSAGES, -3 USERS cannot be opened, -4 caller not in USERS, -5 PASSWRDS cannot be
// opened, -6 no PASSWRDS line for the caller's security level.
int16_t read_rbbs15_info(int node, const char* fileName);
// -1/-2 MESSAGES, -3 DORINFOx.DEF cannot be opened (or the node has no DORINFO name),
// -4 it has fewer than 12 lines.
int16_t read_rbbs_info(int node, const char* fileName);
// -1 DORINFOx.DEF cannot be opened (or the node has no DORINFO name), -2 fewer than 12 lines.
int16_t read_qbbs_info(int node, const char* fileName);
int16_t read_pcboard12_info(int node, const char* fileName);
int16_t read_pcboard14_info(int node, const char* fileName);
int16_t read_wildcat_info(int node, const char* fileName);
int16_t read_gap_info(int node, const char* fileName);
int16_t read_wwiv_info(int node, const char* fileName);
int16_t read_spitfire_info(int node, const char* fileName);
// DOOR32.SYS (door32.h): -1 cannot be opened, -2 fewer than 11 lines, -3 damaged. What it
// says about the line is offered to the host's line choice.
int16_t read_door32_info(int node, const char* fileName);

// "DORINFOx.DEF" for the node, false for a node outside 0-35.
bool dorinfo_name(int node, char name[13]);

// The next line of a file read line by line, kept to lineChars characters (the rest of a
// longer line is passed over); false at the end of the file.
bool next_drop_line(SharedFile& file, int lineChars, std::string& line);
