#pragma once
// Whether the map loading is done, for the world that waits on it. The
// shell's loading task installs the query when it is created; before that
// no loading runs and the loading counts as complete.

using LoadingCompleteQuery = bool (*)();
void SetLoadingCompleteQuery(LoadingCompleteQuery query);

// True when no loading task exists under the game task, else whether its job
// has finished.
bool IsLoadingComplete();
