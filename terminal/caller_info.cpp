#include "terminal/caller_info.h"

CallerInfo callerInfo;
