// The play-time control at the login of a caller on a line: a caller the control refuses
// is told why and the program ends without saving.
#pragma once

void apply_time_control();
