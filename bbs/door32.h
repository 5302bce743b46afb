// DOOR32.SYS, the drop file of the 32-bit BBS packages ("DOOR32 Revision 1", 2001): eleven
// text lines, CR LF or LF, found in any case. What the casino takes from each line:
//
//   1  comm type: 0 local, 1 serial, 2 telnet. On Linux 0 is not a caller at the BBS's own
//      keyboard: the BBS has put the caller on the door's standard input and output
//      (Synchronet's stdio doors, Mystic, and WWIV 5, which writes 0 for every door). Any
//      other value is a damaged file.
//   2  comm or socket handle: a descriptor the door inherited, offered to the line choice
//      (platform/line_choice.h), which takes it only when it is a connected stream socket.
//   3  the caller's speed: kept in the line offer.
//   4  BBS software name and version: kept in the line offer; a name beginning "WWIV" makes
//      line 9 seconds, as WWIV 5 writes it.
//   5  user record number: not used.
//   6  real name: the caller's name when line 7 is empty.
//   7  alias: the caller's name, the one the BBS shows its callers by.
//   8  security level: `securityLevel`, 0 to 32767.
//   9  minutes left: `timeToLeave` = now + minutes x 60, at most a day (kDoor32MaxMinutes);
//      a negative number is a counter that overflowed (an "unlimited" caller): a day too.
//  10  emulation: 0 ASCII gives `graphicsLevel` 0; 1 ANSI, 2 Avatar, 3 RIP, 4 Max Graphics
//      and anything else give 2 (start-up sends ANSI to every caller anyway).
//  11  node number: kept in the line offer; the node stays the command line's.
//
// Common results, as the other line-oriented readers: `timeEntered` and `timeLoggedOn` now,
// `sysopSnoop` and `sysopAvailable` "1", `sysopAnnoy` "0", no NULs after line feeds, mixed
// case.
#pragma once

#include <cstdint>

#include "bbs/drop_fields.h"
#include "platform/line_choice.h"
#include "terminal/caller_info.h"

namespace bbs {

constexpr int kDoor32Lines = 11;
constexpr int32_t kDoor32MaxMinutes = 24 * 60;

// Fills `info` and `offer` from the lines; false when the file is damaged (line 1 is not 0, 1
// or 2, or lines 6 and 7 hold no name).
bool take_door32(const DropLines& lines, int32_t now, terminal::CallerInfo& info,
                 platform::LineOffer& offer);

}  // namespace bbs
