// MIRABET.CFG: BBS name, documentation file, bulletin file, sysop name, editor password.
#pragma once

#include <string>
#include <vector>

#include "data/data_state.h"

constexpr const char* kConfigFile = "MIRABET.CFG";

// What reading MIRABET.CFG found wrong: the numbered message (100 it cannot be opened,
// 103-107 it ends before line 5 to 1) with its tag, whether start-up shows it, and the
// sysop's reason (the path and why). An empty message when the file was read whole.
struct ConfigProblem {
    std::string message;
    bool shown = false;
    std::string reason;
};

// Reads MIRABET.CFG into `config`, logging nothing; a line that cannot be read leaves it
// and the lines after it as they were (the defaults).
ConfigProblem load_casino_config(CasinoConfig& config, const char* tag);

// The same, its problem logged: what a visit runs.
void read_casino_config(CasinoConfig& config, const char* tag);

// The lines of `config` that are still those of the sample configuration the examples and
// the demo casino ship ("line 1, the BBS's name, \"Le BBS de Demonstration\"", ...): a
// casino installed by copying the sample and never edited. Empty when none is.
std::vector<std::string> sample_config_lines(const CasinoConfig& config);
