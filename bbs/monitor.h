// The outside supervisor program MONITOR1.EXE and its files.
#pragma once

#include <cstdint>

int16_t read_monitor_timeoff(int node);
int16_t read_monitor_name(char* callerName, int record);
int16_t write_monitor_points(int node, int32_t points);
int16_t start_monitor(int node);
