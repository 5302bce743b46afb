// MIRABET.CFG: BBS name, documentation file, bulletin file, sysop name, editor password.
#pragma once

struct CasinoConfig {
    char bbsName[80];
    char docFilePath[80];
    char bulletinPath[80];
    char sysopName[32];       // exactly 31 characters, blank padded
    char editorPassword[80];  // empty: the editor cannot be entered
};

extern CasinoConfig casinoConfig;

void read_casino_config(const char* tag);
