// The readers of each BBS family's drop files. Each fills callerInfo from the files in the
// BBS directory it is handed, or fails with the error `firstError` when its (first) file cannot
// be opened, `firstError` + 1 when it cannot be read; the RBBS readers have further errors.
// All succeed at once for a local visit (comPort 0). `fileName` is the drop file the
// dispatch names for the type.
#pragma once

#include <cstdint>
#include <string>

#include "platform/failure.h"

namespace terminal {
struct CallerInfo;
}  // namespace terminal
namespace data {
struct SharedFile;
}  // namespace data

namespace bbs {

class BbsDirectory;

// From `firstError`: MESSAGES cannot be opened, read; USERS cannot be opened; the caller is
// not in USERS; PASSWRDS cannot be opened; no PASSWRDS line for the caller's security level.
platform::Result<void> read_rbbs15_info(terminal::CallerInfo& callerInfo, int node,
                                        const BbsDirectory& directory, const char* fileName,
                                        int firstError);
// From `firstError`: MESSAGES cannot be opened, read; DORINFOx.DEF cannot be opened (or the
// node has no DORINFO name); it has fewer than 12 lines.
platform::Result<void> read_rbbs_info(terminal::CallerInfo& callerInfo, int node,
                                      const BbsDirectory& directory, const char* fileName,
                                      int firstError);
// DORINFOx.DEF cannot be opened (or the node has no DORINFO name), it has fewer than 12 lines.
platform::Result<void> read_qbbs_info(terminal::CallerInfo& callerInfo, int node,
                                      const BbsDirectory& directory, const char* fileName,
                                      int firstError);
platform::Result<void> read_pcboard12_info(terminal::CallerInfo& callerInfo, int node,
                                           const BbsDirectory& directory, const char* fileName,
                                           int firstError);
platform::Result<void> read_pcboard14_info(terminal::CallerInfo& callerInfo, int node,
                                           const BbsDirectory& directory, const char* fileName,
                                           int firstError);
platform::Result<void> read_wildcat_info(terminal::CallerInfo& callerInfo, int node,
                                         const BbsDirectory& directory, const char* fileName,
                                         int firstError);
platform::Result<void> read_gap_info(terminal::CallerInfo& callerInfo, int node,
                                     const BbsDirectory& directory, const char* fileName,
                                     int firstError);
platform::Result<void> read_wwiv_info(terminal::CallerInfo& callerInfo, int node,
                                      const BbsDirectory& directory, const char* fileName,
                                      int firstError);
platform::Result<void> read_spitfire_info(terminal::CallerInfo& callerInfo, int node,
                                          const BbsDirectory& directory, const char* fileName,
                                          int firstError);
// DOOR32.SYS (door32.h): cannot be opened, fewer than 11 lines, damaged. What it says about
// the line is offered to the host's line choice.
platform::Result<void> read_door32_info(terminal::CallerInfo& callerInfo, int node,
                                        const BbsDirectory& directory, const char* fileName,
                                        int firstError);

// "DORINFOx.DEF" for the node, false for a node outside 0-35.
bool dorinfo_name(int node, char name[13]);

// The next line of a file read line by line, kept to lineChars characters (the rest of a
// longer line is passed over); false at the end of the file.
bool next_drop_line(data::SharedFile& file, int lineChars, std::string& line);

}  // namespace bbs
