// Interim: filled in by the screen routines' author.
#include "casino/screen_style.h"
ScreenStyle screenStyle;
int16_t load_screen_style(int) { return 0; }
