// Start-up: the way of running (a BBS visit, a local game, maintenance) and the banner, then
// the modules of the start-up in their order.
#pragma once

#include <cstdint>

int16_t start_visit(int argc, char** argv);
