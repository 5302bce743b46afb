// A BBS directory with the drop files of each family, in the shapes BBS packages write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "platform/failure.h"
#include "support/fake_host.h"
#include "support/installed_door.h"
#include "support/temp_dir.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"

namespace bbsfix {

using testfs::read_all;
using testfs::ScopedDir;
using testfs::write_all;

constexpr int32_t kNoon = 12 * 3600;  // the fake clock's time of day

// The parts of the installed door state the drop-file readers are handed.
inline terminal::CallerInfo& caller() {
    return terminal::terminal_state().callerInfo;
}
inline bbs::SupervisorState& supervisor() {
    return supervisor_state();
}

// read_bbs_info on those parts, the BBS directory as the command line names it.
inline platform::Result<void> read_bbs(int node, const char* directory, const char* type) {
    return bbs::read_bbs_info(caller(), supervisor(), node, bbs::BbsDirectory(directory), type);
}

// The error of a failed read (data/door_errors.h), 0 when it succeeded.
inline int error_of(const platform::Result<void>& result) {
    return result ? 0 : result.failure().number;
}

// `count` lines "line N", with the given lines (numbered from 1) replaced.
inline std::vector<std::string> lines(int count, const std::map<int, std::string>& set = {}) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) {
        auto it = set.find(n);
        out.push_back(it != set.end() ? it->second : "line " + std::to_string(n));
    }
    return out;
}

inline std::string join(const std::vector<std::string>& text, const std::string& eol = "\r\n") {
    std::string out;
    for (const std::string& line : text) out += line + eol;
    return out;
}

// A 52-line DOOR.SYS as GAP-compatible packages write it today.
inline std::vector<std::string> door_sys(std::map<int, std::string> set = {}) {
    std::map<int, std::string> base = {
        {1, "COM1:"},
        {2, "38400"},
        {3, "8"},
        {4, "1"},
        {5, "38400"},
        {6, "Y"},
        {7, "N"},
        {8, "Y"},
        {9, "Y"},
        {10, "Jean Tremblay"},
        {11, "Montreal, QC"},
        {12, "514-555-0101"},
        {13, "514-555-0102"},
        {14, "PASSWORD"},
        {15, "110"},
        {16, "12"},
        {17, "12/22/26"},
        {18, "1800"},
        {19, "30"},
        {20, "GR"},
        {21, "24"},
        {22, "N"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(52, base);
}

// A 31-line CHAIN.TXT as WWIV writes it, the time left as a number with a fraction.
inline std::vector<std::string> chain_txt(std::map<int, std::string> set = {}) {
    std::map<int, std::string> base = {
        {1, "27"},
        {2, "EDITOR"},
        {3, "Bob Marx"},
        {5, "25"},
        {6, "M"},
        {7, "100"},
        {8, "12/22/26"},
        {9, "80"},
        {10, "25"},
        {11, "255"},
        {12, "0"},
        {13, "0"},
        {14, "1"},
        {15, "1"},
        {16, "    3600.00"},
        {17, "C:\\WWIV\\GFILES\\"},
        {18, "C:\\WWIV\\DATA\\"},
        {19, "261222.LOG"},
        {20, "38400"},
        {21, "1"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(31, base);
}

// A 13-line DORINFO1.DEF (the 13th line is what several writers add).
inline std::vector<std::string> dorinfo(std::map<int, std::string> set = {}) {
    std::map<int, std::string> base = {
        {1, "LA BOITE BBS"},
        {2, "SYSOP"},
        {3, "PRINCIPAL"},
        {4, "COM1"},
        {5, "38400 BAUD,N,8,1"},
        {6, "0"},
        {7, "JEAN"},
        {8, "TREMBLAY"},
        {9, "MONTREAL, QC"},
        {10, "2"},
        {11, "50"},
        {12, "45"},
        {13, "-1"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(13, base);
}

// A 28-line CALLINFO.BBS of Wildcat.
inline std::vector<std::string> callinfo(std::map<int, std::string> set = {}) {
    std::map<int, std::string> base = {
        {1, "MARIE CURIE"}, {2, "3"}, {3, "PASS"}, {4, "40"}, {5, "60"}, {6, "COLOR"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(28, base);
}

// A Spitfire door file.
inline std::vector<std::string> sfdoors(std::map<int, std::string> set = {}, int count = 21) {
    std::map<int, std::string> base = {
        {1, "1"}, {2, "Paul Martin"}, {7, "45"}, {10, "TRUE"}, {11, "60"}, {20, "38400"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(count, base);
}

// DOOR32.SYS, the eleven lines in the shape Synchronet writes them for a stdio door.
inline std::vector<std::string> door32_sys(std::map<int, std::string> set = {}) {
    std::map<int, std::string> base = {
        {1, "0"},       {2, "-1"},
        {3, "38400"},   {4, "Synchronet BBS for Linux Version 3.20"},
        {5, "12"},      {6, "Jean Tremblay"},
        {7, "Jeannot"}, {8, "50"},
        {9, "45"},      {10, "1"},
        {11, "3"},
    };
    for (auto& [n, text] : set) base[n] = text;
    return lines(11, base);
}

// The first 128 bytes of PCBOARD.SYS, blank filled.
inline std::string pcboard_sys() {
    return std::string(128, ' ');
}
inline void put(std::string& bytes, size_t at, const std::string& text) {
    bytes.replace(at, text.size(), text);
}
inline void put_le16(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void put_le32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A casino directory made current, with the BBS's files in its BBS\ subdirectory, and the
// fake machine at noon.
// The supervisor's state as at start-up: no TIMEOFFx.DOR read, no NAMES.DOR record.
inline void reset_monitor() {
    supervisor_state().monitorPresent = 0;
    supervisor_state().namesRecord = -1;
    supervisor_state().namesDirectory[0] = '\0';
    supervisor_state().monitorTimeEnd = 0;
}

class BbsDirTest : public ::testing::Test {
  protected:
    BbsDirTest() { std::filesystem::create_directory(dir.path() / "BBS"); }
    void write_bbs(const std::string& name, const std::string& bytes) {
        write_all(dir.path() / "BBS" / name, bytes);
    }
    void write_here(const std::string& name, const std::string& bytes) {
        write_all(dir.path() / name, bytes);
    }
    void nodes(const std::string& text = "COM1\r\nCOM2\r\n") { write_bbs("NODES.BBS", text); }

    ScopedDir dir;
    fake::ScopedFakeHost host;
};

}  // namespace bbsfix
