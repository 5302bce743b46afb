// The fields of the BBS drop files, taken from bytes already read. The readers in
// readers.cpp open the files and hand their contents here; nothing in this file touches a
// file, the clock or the screen, so every rule can be checked on a byte buffer.
//
// Whatever a file holds (long lines, missing line ends, NUL bytes, binary junk, a file cut
// short), every field lands within its buffer: lines are kept to a fixed length, numbers
// saturate, names are cut to 31 characters and padded with blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/caller_info.h"

namespace bbs {

// Lines of a text file as the readers see them, counted from 1. A line ends at a line feed;
// the carriage return in front of it stays, like every other byte, and field extraction
// stops at it. A line longer than the line length keeps its first characters and loses the
// rest, so the lines after it keep their numbers. A last line without a line end counts.
class DropLines {
  public:
    DropLines(int maxLines, int lineChars);

    // Takes the next byte of the file; false once maxLines lines are complete (stop reading).
    bool add(int ch);
    // End of the file: a last line without its line end is kept.
    void end();
    // Takes a whole buffer and ends.
    void add_all(const std::string& bytes);

    int count() const { return static_cast<int>(lines_.size()); }
    // Line n (from 1) as a C string (stops at a NUL byte); "" when the file has no such line.
    const char* line(int n) const;

  private:
    int maxLines_;
    size_t lineChars_;
    std::vector<std::string> lines_;
    std::string current_;
    bool inLine_ = false;
};

// Line lengths of the files: drop files 127 characters, NODES.BBS 254, PASSWRDS 79,
// TIMEOFFx.DOR 254.
constexpr int kDropLineChars = 127;
constexpr int kNodesLineChars = 254;
constexpr int kPasswrdsLineChars = 79;
constexpr int kTimeoffLineChars = 254;

// Text helpers shared by the readers.
const char* skip_blanks(const char* s);
// Decimal digits after leading blanks, up to the first other character; 0 when there are
// none. Saturates at 2147483647.
int32_t leading_number(const char* s);
int16_t saturate16(int64_t v);
int32_t saturate32(int64_t v);
// The caller's name: characters of `src` up to a carriage return, line feed or the end, at
// most `maxChars`, then blanks up to 31 characters and the terminator.
void copy_caller_name(char name[32], const char* src, int maxChars);
// Two names joined by one blank, cut to 31 characters, blank padded.
void join_caller_name(char name[32], const char* first, const char* last);
// 31 bytes taken as they stand, a NUL byte and all that follow it becoming blanks.
void raw_caller_name(char name[32], const uint8_t* bytes);

// The DORINFOx.DEF suffix of a node: "0"-"9" for 0-9, "A"-"Z" for 10-35; 0 for the rest.
char dorinfo_suffix(int node);

// RBBS and QuickBBS: records of MESSAGES and USERS are 128 bytes.
constexpr int kRbbsRecordSize = 128;
int32_t messages_offset(int node);  // node x 128; node 0 uses 128; -1 for a negative node
void take_messages_flags(const uint8_t record[kRbbsRecordSize], terminal::CallerInfo& info);
bool users_record_matches(const uint8_t user[kRbbsRecordSize], const uint8_t node[kRbbsRecordSize]);
void take_users_record(const uint8_t user[kRbbsRecordSize], int32_t now,
                       terminal::CallerInfo& info);
// Minutes of a PASSWRDS line whose second field is `security`; false for other lines.
bool passwrds_minutes(const char* line, int security, int32_t* minutes);
// DORINFOx.DEF lines 7, 8, 10, 11 and 12; `quick` takes only the first character of line 10.
void take_dorinfo(const DropLines& lines, bool quick, int32_t now, terminal::CallerInfo& info);

// PCBOARD.SYS: the first 128 bytes.
constexpr int kPcboardSize = 128;
// A time field of a version 12 file: a 32-bit integer, or the BASIC single-precision
// number that PCBoard 12 writes there (any value that reads as a negative integer).
int32_t pcboard12_seconds(const uint8_t* field);
// A BASIC (Microsoft Binary Format) single, truncated to whole units, 0 for negatives.
int32_t mbf_single_to_int(const uint8_t bytes[4]);
void take_pcboard12(const uint8_t file[kPcboardSize], int32_t now, terminal::CallerInfo& info);
void take_pcboard14(const uint8_t file[kPcboardSize], int32_t now, terminal::CallerInfo& info);

// Line counts and fields of the line-oriented door files.
constexpr int kWildcatLines = 28;
constexpr int kGapMaxLines = 32;
constexpr int kGapMinLines = 31;
constexpr int kWwivMaxLines = 22;
constexpr int kWwivMinLines = 21;
constexpr int kSpitfireMaxLines = 21;
constexpr int kSpitfireMinLines = 20;
void take_wildcat(const DropLines& lines, int32_t now, terminal::CallerInfo& info);
void take_gap(const DropLines& lines, int32_t now, terminal::CallerInfo& info);
void take_wwiv(const DropLines& lines, int32_t now, terminal::CallerInfo& info);
void take_spitfire(const DropLines& lines, int32_t now, terminal::CallerInfo& info);

// NODES.BBS: the port of a node's line. Sets comPort from the last character; false when
// the line names no COM port (COM1 to COM9).
bool take_nodes_line(const char* line, terminal::CallerInfo& info);

}  // namespace bbs
