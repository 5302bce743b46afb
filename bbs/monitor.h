// The outside supervisor program MONITOR1.EXE and its files.
#pragma once

#include <cstdint>

// 1 when TIMEOFFx.DOR was opened (and read), 0 when not.
int16_t read_monitor_timeoff(int node);
// 0 found, 1 not found, 2 no supervisor. `callerName` has room for 31 characters and the
// terminator.
int16_t read_monitor_name(char* callerName, int record);
int16_t write_monitor_points(int node, int32_t points);
// Replaces the program by ./MONITOR1.EXE with the node as its argument; returns (-1) only
// when that fails, and at once (0) when there is no supervisor.
int16_t start_monitor(int node);

// What TIMEOFFx.DOR said is kept in supervisor_state() (bbs/bbs_state.h).
