// The end of the start-up: the sysop recognised by his name (he may open the editor), and
// the status bar of the local console.
#pragma once

#include <cstdint>

void recognise_sysop();
void draw_status_bar();
