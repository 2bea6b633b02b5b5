#pragma once
// The motion preview window under the name its callers include.
#include "windows/status/motion_try_wnd.h"
