// MIRABET.CFG: BBS name, documentation file, bulletin file, sysop name, editor password.
#pragma once

#include "data/data_state.h"

// Reads MIRABET.CFG into `config`; a line that cannot be read leaves it and the lines after
// it as they were.
void read_casino_config(CasinoConfig& config, const char* tag);
