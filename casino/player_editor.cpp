// Interim: replaced by the player editor.
#include "casino/player_editor.h"

int16_t editorUnlocked = 0;

int16_t request_editor() { return 0; }
int16_t run_player_editor() { return 0; }
