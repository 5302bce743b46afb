// The game menu: nine items, the keypad keys, the dispatch to games and settings.
#pragma once

void game_menu();
