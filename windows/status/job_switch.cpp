#include "windows/status/job_switch.h"

CJobSwitchWnd& CJobSwitchWnd::Instance() {
    static CJobSwitchWnd window;
    return window;
}
