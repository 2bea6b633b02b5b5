// The loading scene's answer for the loader's own test build, which links
// no shell: no loading task runs there.
#include "services/loading_state.h"

bool IsLoadingComplete() { return true; }
