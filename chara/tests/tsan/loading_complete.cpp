// The loading scene's answer for the loader's own test build, which links
// no shell: no loading task runs there.
#include "app/loading_task.h"

bool IsLoadingComplete() { return true; }
