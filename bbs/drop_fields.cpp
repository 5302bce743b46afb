/*
 * Decodes the fields of the drop files, without opening any file itself: the functions work on
 * bytes or lines handed to them and write into the caller's record. Text formats go through
 * DropLines, which splits bytes into numbered lines, and then through a function for the format;
 * binary formats are read at fixed offsets. Small helpers shared by all of them hold numbers to
 * the range of their field and pad names to a fixed width. Times are seconds counted from `now` or
 * from the logon time, so the logon time must be set before the time to leave.
 */
#include "bbs/drop_fields.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/little_endian.h"

namespace bbs {

namespace {

// The name field holds 32 characters, the last of them the closing zero.
constexpr int kNameChars = 31;

bool is_line_end(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

bool begins_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Everything but a leading Y, an empty line included, counts as no.
char yes_flag(const char* line) {
    const char c = *skip_blanks(line);
    return (c == 'Y' || c == 'y') ? '1' : '0';
}

// The results every line-oriented reader shares.
void take_common(int32_t now, terminal::CallerInfo& info) {
    info.sysopAnnoy = '0';
    info.lineFeedNulls = 0;
    info.upperCaseOnly = 0;
    info.timeEntered = now;
    info.timeLoggedOn = now;
}

// The sum is made in 64 bits, since two large 32-bit values could overflow before they are
// limited.
int32_t plus_seconds(int32_t base, int64_t seconds) {
    return saturate32(static_cast<int64_t>(base) + seconds);
}

}  // namespace

DropLines::DropLines(int maxLines, int lineChars)
    : maxLines_(maxLines), lineChars_(static_cast<size_t>(lineChars)) {
    lines_.reserve(static_cast<size_t>(maxLines));
}

// Returns whether more bytes are wanted: false as soon as the last allowed line is complete.
// Characters past the line limit are dropped, but the line still runs to its line feed, so the
// numbering of later lines holds. A carriage return is kept in the text; readers of a line must
// stop at it.
bool DropLines::add(int ch) {
    if (count() >= maxLines_) return false;
    inLine_ = true;
    if (ch == '\n') {
        lines_.push_back(current_);
        current_.clear();
        inLine_ = false;
        return count() < maxLines_;
    }
    if (current_.size() < lineChars_) current_.push_back(static_cast<char>(ch));
    return true;
}

// Keeps a last line that has no line feed. After a final line feed there is nothing to add, so
// "A\nB" and "A\nB\n" both give two lines.
void DropLines::end() {
    if (inLine_ && count() < maxLines_) lines_.push_back(current_);
    current_.clear();
    inLine_ = false;
}

void DropLines::add_all(const std::string& bytes) {
    for (unsigned char c : bytes) {
        if (!add(c)) break;
    }
    end();
}

// Lines count from 1. A line outside the range is an empty string, never null, so a short file
// needs no checks in the readers. The pointer is good only while the lines are unchanged.
const char* DropLines::line(int n) const {
    if (n < 1 || n > count()) return "";
    return lines_[static_cast<size_t>(n - 1)].c_str();
}

const char* skip_blanks(const char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

// Never negative, and limited to the largest int32_t; callers can multiply it by 60 once it is
// widened to 64 bits.
int32_t leading_number(const char* s) {
    return static_cast<int32_t>(platform::decimal_saturating(s, platform::kDecimalUnsigned, 0,
                                                             std::numeric_limits<int32_t>::max()));
}

// Limits instead of cutting off bits: 40000 becomes 32767, where a plain cast would turn negative.
int16_t saturate16(int64_t v) {
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

int32_t saturate32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Stops at a line end or at `maxChars`, so it also suits fixed-width fields that have no closing
// zero. The rest is filled with blanks up to 31 characters.
void copy_caller_name(char name[32], const char* src, int maxChars) {
    if (maxChars > kNameChars) maxChars = kNameChars;
    int n = 0;
    for (; n < maxChars && !is_line_end(src[n]); ++n) name[n] = src[n];
    for (; n < kNameChars; ++n) name[n] = ' ';
    name[kNameChars] = '\0';
}

// JOHN and SMITH give "JOHN SMITH" and blanks up to 31 characters. A first name that fills the
// field leaves no room for the space or the last name.
void join_caller_name(char name[32], const char* first, const char* last) {
    int n = 0;
    for (; n < kNameChars && !is_line_end(*first); ++n) name[n] = *first++;
    if (n < kNameChars) name[n++] = ' ';
    for (; n < kNameChars && !is_line_end(*last); ++n) name[n] = *last++;
    for (; n < kNameChars; ++n) name[n] = ' ';
    name[kNameChars] = '\0';
}

// Reads exactly 31 bytes, which the source must hold. From the first zero byte on all become
// blanks, so leftovers behind it do not show up in the name.
void raw_caller_name(char name[32], const uint8_t* bytes) {
    bool ended = false;
    for (int n = 0; n < kNameChars; ++n) {
        if (bytes[n] == 0) ended = true;
        name[n] = ended ? ' ' : static_cast<char>(bytes[n]);
    }
    name[kNameChars] = '\0';
}

// Node 9 gives 9, node 10 gives A and node 35 gives Z. The zero returned for other nodes means
// that no file name exists.
char dorinfo_suffix(int node) {
    if (node >= 0 && node <= 9) return static_cast<char>('0' + node);
    if (node >= 10 && node <= 35) return static_cast<char>('A' + node - 10);
    return 0;
}

// RBBS and QuickBBS ----------------------------------------------------------------------

int32_t messages_offset(int node) {
    // A negative node has no record, and -1 tells the caller so. Node 0 shares the record of node
    // 1.
    if (node < 0) return -1;
    if (node == 0) return kRbbsRecordSize;
    return saturate32(static_cast<int64_t>(node) * kRbbsRecordSize);
}

// Copies the stored characters as they are, without reducing them to 0 or 1; later tests compare
// with the character '1'.
void take_messages_flags(const uint8_t record[kRbbsRecordSize], terminal::CallerInfo& info) {
    info.sysopAvailable = static_cast<char>(record[32]);
    info.sysopAnnoy = static_cast<char>(record[34]);
    info.sysopSnoop = static_cast<char>(record[58]);
}

// Only the first 31 bytes, the name, are compared; the rest of the two records differs in layout.
bool users_record_matches(const uint8_t user[kRbbsRecordSize],
                          const uint8_t node[kRbbsRecordSize]) {
    return platform::ascii_same_bytes(reinterpret_cast<const char*>(user),
                                      reinterpret_cast<const char*>(node), kNameChars);
}

// Leaves the name, timeEntered and timeToLeave alone, so those must come from elsewhere.
void take_users_record(const uint8_t user[kRbbsRecordSize], int32_t now,
                       terminal::CallerInfo& info) {
    info.securityLevel = platform::le_get16(user + 46);
    const uint8_t graphics = user[53];
    info.graphicsLevel = (graphics >= '0' && graphics <= '9') ? graphics - '0' : 0;
    const int options = platform::le_get16(user + 56);
    // Bit 4 asks for 8 NULs after each line feed, bit 8 for upper case only; other bits are
    // ignored.
    info.lineFeedNulls = (options & 4) ? 8 : 0;
    info.upperCaseOnly = (options & 8) ? 1 : 0;
    const int minutesUsed = platform::le_get16(user + 126);
    // The minutes already used move the logon back: with 10 used it lies 600 seconds before now.
    info.timeLoggedOn = plus_seconds(now, -static_cast<int64_t>(minutesUsed) * 60);
}

// Takes the number after the first comma as the security level and the one after the second as
// minutes: "x,5,60" gives 60 for level 5. `minutes` is written only when the line matches, so a
// search can go on with the next line.
bool passwrds_minutes(const char* line, int security, int32_t* minutes) {
    const char* first = std::strchr(line, ',');
    if (first == nullptr) return false;
    const char* second = std::strchr(first + 1, ',');
    if (second == nullptr) return false;
    if (leading_number(first + 1) != security) return false;
    *minutes = leading_number(second + 1);
    return true;
}

// Does not set the three sysop flags; they keep what they held before the call.
void take_dorinfo(const DropLines& lines, bool quick, int32_t now, terminal::CallerInfo& info) {
    join_caller_name(info.callerName, lines.line(7), lines.line(8));
    info.securityLevel = saturate16(leading_number(lines.line(11)));
    if (quick) {
        // QuickBBS counts by the first character alone, so "12" gives 1, while the other form
        // reads the whole number.
        const char c = lines.line(10)[0];
        info.graphicsLevel = (c >= '0' && c <= '9') ? c - '0' : 0;
    } else {
        info.graphicsLevel = saturate16(leading_number(lines.line(10)));
    }
    info.lineFeedNulls = 0;
    info.upperCaseOnly = 0;
    info.timeEntered = now;
    info.timeLoggedOn = now;
    info.timeToLeave =
        plus_seconds(info.timeLoggedOn, static_cast<int64_t>(leading_number(lines.line(12))) * 60);
}

// PCBoard ---------------------------------------------------------------------------------

int32_t mbf_single_to_int(const uint8_t bytes[4]) {
    // The last byte is the exponent, and 0 there means the value zero. Bytes 00 00 20 84 give
    // exponent 132 and mantissa 0xA00000; shifted right by 20 that is 10. Fractions are cut off.
    const int exponent = bytes[3];
    if (exponent == 0) return 0;
    if (bytes[2] & 0x80) return 0;  // negative
    // 24-bit mantissa with its leading 1 restored: value = 0.1mmm... x 2^(exponent - 128),
    // that is mantissa x 2^(exponent - 152), worked out in whole numbers: the mantissa is at
    // least 2^23, so a shift of 8 or more passes the largest int32_t.
    const uint32_t mantissa = static_cast<uint32_t>(bytes[2] | 0x80) << 16 |
                              static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
    const int shift = exponent - 152;
    if (shift >= 8) return std::numeric_limits<int32_t>::max();
    // With a shift of at most 7 the 24-bit mantissa stays below 2^31, so the cast keeps its value.
    if (shift >= 0) return static_cast<int32_t>(mantissa << shift);
    // A mantissa below 2^24 shifted this far leaves nothing, and a shift by 32 or more would be
    // undefined.
    if (shift <= -24) return 0;
    return static_cast<int32_t>(mantissa >> -shift);
}

// The field may be a whole number or a floating-point one. In the second form a value of 0.5 or
// more has the top bit of its exponent byte set, which makes the integer negative: 00 00 61 8C is
// negative as an integer and reads as 3600.
int32_t pcboard12_seconds(const uint8_t* field) {
    const int32_t asInteger = platform::le_get32(field);
    if (asInteger >= 0) return asInteger;
    return mbf_single_to_int(field);
}

void take_pcboard12(const uint8_t file[kPcboardSize], int32_t now, terminal::CallerInfo& info) {
    info.sysopSnoop = static_cast<char>(file[1]);
    info.sysopAvailable = static_cast<char>(file[5]);
    info.sysopAnnoy = '0';
    info.graphicsLevel = (file[56] == ' ' && file[57] == '0') ? 0 : 2;
    copy_caller_name(info.callerName, reinterpret_cast<const char*>(file + 14), 27);
    info.timeEntered = now;
    // The logon time comes from the file here, not from `now`, and the time to leave counts from
    // it.
    info.timeLoggedOn = pcboard12_seconds(file + 72);
    info.timeToLeave = plus_seconds(info.timeLoggedOn, pcboard12_seconds(file + 76));
    info.securityLevel = 100;
    info.lineFeedNulls = 0;
    info.upperCaseOnly = 0;
}

// Unlike the older layout, the logon is taken as now and the time left is a 16-bit count of
// minutes: 45 gives 2700 seconds.
void take_pcboard14(const uint8_t file[kPcboardSize], int32_t now, terminal::CallerInfo& info) {
    info.sysopSnoop = static_cast<char>(file[1]);
    info.sysopAvailable = static_cast<char>(file[5]);
    info.sysopAnnoy = '0';
    // PCBoard writes Y (graphics), N (none) or 7 (a 7-bit line, no graphics).
    const uint8_t graphics = file[11];
    info.graphicsLevel = (graphics == '0' || graphics == 'N' || graphics == '7') ? 0 : 2;
    copy_caller_name(info.callerName, reinterpret_cast<const char*>(file + 84), 25);
    info.timeEntered = now;
    info.timeLoggedOn = now;
    info.timeToLeave = plus_seconds(now, static_cast<int64_t>(platform::le_get16(file + 109)) * 60);
    info.securityLevel = 100;
    info.lineFeedNulls = 0;
    info.upperCaseOnly = 0;
}

// Wildcat, GAP, WWIV, Spitfire --------------------------------------------------------------

void take_wildcat(const DropLines& lines, int32_t now, terminal::CallerInfo& info) {
    // Must come before the time to leave is worked out, because it sets the logon time that the
    // sum starts from.
    take_common(now, info);
    copy_caller_name(info.callerName, lines.line(1), kNameChars);
    info.securityLevel = saturate16(leading_number(lines.line(4)));
    info.timeToLeave =
        plus_seconds(info.timeLoggedOn, static_cast<int64_t>(leading_number(lines.line(5))) * 60);
    info.graphicsLevel = platform::ascii_begins_with(lines.line(6), "MONO") ? 0 : 2;
    info.sysopSnoop = '1';
    info.sysopAvailable = '1';
}

void take_gap(const DropLines& lines, int32_t now, terminal::CallerInfo& info) {
    take_common(now, info);
    info.sysopSnoop = yes_flag(lines.line(6));
    info.sysopAvailable = yes_flag(lines.line(8));
    copy_caller_name(info.callerName, skip_blanks(lines.line(10)), kNameChars);
    info.securityLevel = saturate16(leading_number(lines.line(15)));
    info.timeToLeave = plus_seconds(info.timeLoggedOn, leading_number(lines.line(18)));
    // Compared with case: only capitals "GR" after blanks give graphics.
    info.graphicsLevel = begins_with(skip_blanks(lines.line(20)), "GR") ? 2 : 0;
}

void take_wwiv(const DropLines& lines, int32_t now, terminal::CallerInfo& info) {
    // "KB" (or 0) is a caller at the BBS's own keyboard; a connect speed keeps the port.
    if (leading_number(lines.line(20)) == 0) info.comPort = 0;
    take_common(now, info);
    copy_caller_name(info.callerName, skip_blanks(lines.line(3)), kNameChars);
    info.securityLevel = saturate16(leading_number(lines.line(11)));
    info.graphicsLevel = (*skip_blanks(lines.line(14)) == '1') ? 2 : 0;
    // Seconds again, added as they stand.
    info.timeToLeave = plus_seconds(info.timeLoggedOn, leading_number(lines.line(16)));
    info.sysopSnoop = '1';
    info.sysopAvailable = '1';
}

void take_spitfire(const DropLines& lines, int32_t now, terminal::CallerInfo& info) {
    // Port 0 makes read_caller_files skip the line choice. A speed line that is missing reads as 0
    // and has the same effect.
    if (leading_number(lines.line(20)) == 0) info.comPort = 0;
    copy_caller_name(info.callerName, skip_blanks(lines.line(2)), kNameChars);
    // The word must end right after TRUE. Looking at the fifth character is allowed because the
    // four before it have matched, so the text reaches at least that far.
    const char* ansi = skip_blanks(lines.line(10));
    info.graphicsLevel =
        (platform::ascii_begins_with(ansi, "TRUE") && is_line_end(ansi[4])) ? 2 : 0;
    take_common(now, info);
    info.timeToLeave =
        plus_seconds(info.timeLoggedOn, static_cast<int64_t>(leading_number(lines.line(7))) * 60);
    info.securityLevel = saturate16(leading_number(lines.line(11)));
    info.sysopSnoop = '1';
    info.sysopAvailable = '1';
}

// NODES.BBS -------------------------------------------------------------------------------

bool take_nodes_line(const char* line, terminal::CallerInfo& info) {
    // The length leaves out the line end, so that the last character examined is part of the text.
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    // One digit is taken as the port: "COM2" gives 2, while "COM10" ends in 0 and is refused. A
    // blank at the end is refused too.
    const char last = length > 0 ? line[length - 1] : '\0';
    info.comPort = (last >= '0' && last <= '9') ? last - '0' : 0;
    const bool com = length >= 3 && platform::ascii_begins_with(line, "COM");
    // The port has been stored by now even if the line is refused, so callers must go by the
    // result and not by the field.
    return info.comPort != 0 && com;
}

}  // namespace bbs
