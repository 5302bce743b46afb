/*
 * Turns the lines of a DOOR32.SYS into the caller's record and a line offer. The two checks that
 * can refuse the file, comm type and name, come before the first write, so a damaged file leaves
 * both outputs untouched. After them nothing fails: a number that is missing falls back to a
 * default. Lines that do not exist arrive as empty strings and need no separate test.
 */
#include "bbs/door32.h"

#include <limits>

#include "platform/ascii.h"
#include "platform/decimal.h"

namespace bbs {

namespace {

constexpr int kNameChars = 31;

bool line_ends(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// A signed decimal number after blanks, saturating; false when there are no digits.
bool signed_number(const char* s, int64_t& value) {
    // This pointer only proves that a digit follows the sign; the number is then read from the
    // start of the text, so that the sign counts.
    const char* digits = skip_blanks(s);
    if (*digits == '-' || *digits == '+') ++digits;
    if (*digits < '0' || *digits > '9') return false;
    value = platform::decimal_saturating(s, platform::kDecimalSigned,
                                         std::numeric_limits<int64_t>::min(),
                                         std::numeric_limits<int64_t>::max());
    return true;
}

// The text of a line without its line end, control bytes and bytes above 126 shown as "?".
std::string printable_line(const char* s) {
    std::string out;
    for (; !line_ends(*s); ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        out += (c < 32 || c > 126) ? '?' : static_cast<char>(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

bool take_door32(const DropLines& lines, int32_t now, terminal::CallerInfo& info,
                 platform::LineOffer& offer) {
    int64_t commType = -1;
    if (!signed_number(lines.line(1), commType) || commType < 0 || commType > 2) return false;

    const char* alias = skip_blanks(lines.line(7));
    const char* name = line_ends(*alias) ? skip_blanks(lines.line(6)) : alias;
    if (line_ends(*name)) return false;

    offer = platform::LineOffer{};
    offer.fromDoor32 = true;
    offer.commType = static_cast<int>(commType);
    int64_t handle = -1;
    // -1 stands for no handle, as 0 is a valid descriptor.
    offer.handle = signed_number(lines.line(2), handle) ? handle : -1;
    int64_t speed = 0;
    offer.speed = signed_number(lines.line(3), speed) && speed > 0 ? speed : 0;
    offer.bbsName = printable_line(skip_blanks(lines.line(4)));
    int64_t node = -1;
    offer.node = signed_number(lines.line(11), node) && node >= 0 ? saturate16(node) : -1;

    copy_caller_name(info.callerName, name, kNameChars);
    info.securityLevel = saturate16(leading_number(lines.line(8)));

    int64_t left = 0;
    if (!signed_number(lines.line(9), left)) left = 0;
    constexpr int64_t kMaxSeconds = int64_t{kDoor32MaxMinutes} * 60;
    // Held to a day before minutes become seconds, so that no count of minutes overflows.
    if (left < 0 || left > kMaxSeconds) left = kMaxSeconds;
    // 90 minutes become 5400 seconds. WWIV's figure is already in seconds and must not be
    // multiplied.
    int64_t seconds =
        platform::ascii_begins_with(skip_blanks(lines.line(4)), "WWIV") ? left : left * 60;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;

    const char* emulation = skip_blanks(lines.line(10));
    // The first character is tested too, because text without digits also reads as number 0. An
    // empty line therefore gives 2.
    info.graphicsLevel = (emulation[0] == '0' && leading_number(emulation) == 0) ? 0 : 2;

    info.sysopAnnoy = '0';
    info.sysopSnoop = '1';
    info.sysopAvailable = '1';
    info.lineFeedNulls = 0;
    info.upperCaseOnly = 0;
    info.timeEntered = now;
    info.timeLoggedOn = now;
    // Added in 64 bits and then held to the field's range, so a late clock cannot wrap the time
    // round.
    info.timeToLeave = saturate32(int64_t{now} + seconds);
    return true;
}

}  // namespace bbs
