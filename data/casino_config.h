// MIRABET.CFG: BBS name, documentation file, bulletin file, sysop name, editor password.
#pragma once

#include <string>
#include <vector>

#include "data/data_state.h"
#include "platform/failure.h"

namespace data {

constexpr const char* kConfigFile = "MIRABET.CFG";

// Reads MIRABET.CFG into `config`, logging nothing; a line that cannot be read leaves it
// and the lines after it as they were (the defaults). A failure is error 100 (it cannot be
// opened, with the system's error) or 103-107 (it ends before line 5 to 1).
platform::Result<void> load_casino_config(CasinoConfig& config);

// Whether start-up shows the error of a configuration that failed (a short file), besides
// logging it.
bool config_failure_shown(const platform::Failure& failure);

// The same into the casinoConfig of `files`, its problem logged with the visit's date: what
// a visit runs.
void read_casino_config(CasinoFiles& files, const VisitRecords& visit, const char* tag);

// The lines of `config` that are still those of the sample configuration the examples and
// the demo casino ship ("line 1, the BBS's name, \"Le BBS de Demonstration\"", ...): a
// casino installed by copying the sample and never edited. Empty when none is.
std::vector<std::string> sample_config_lines(const CasinoConfig& config);

}  // namespace data
