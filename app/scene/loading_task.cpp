/*
 * Keeps two process-wide flags that read back whatever was last set.
 */
#include "app/scene/loading_task.h"

namespace {
// Starts true so GameEntryTaskDraw's check passes when no load is under way.
bool g_loadingComplete = true;
bool g_golemReleased = false;
}  // namespace

bool IsLoadingComplete() { return g_loadingComplete; }
void SetLoadingComplete(bool complete) { g_loadingComplete = complete; }

void ReleaseLogoutGolemModel() { g_golemReleased = true; }
void RebuildLogoutGolemModel() { g_golemReleased = false; }
bool IsLogoutGolemModelReleased() { return g_golemReleased; }
