// Interim: replaced by the settings menus.
#include "casino/settings_menus.h"

int16_t pause_menu() { return 0; }
int16_t graphics_menu() { return 0; }
