// Interim: filled in by the screen routines' author.
#include "casino/screen.h"
