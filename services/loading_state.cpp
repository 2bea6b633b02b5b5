/*
 * Forwards the loading question to an installed query; installing null makes loading count as
 * complete again.
 */
#include "services/loading_state.h"

namespace {
LoadingCompleteQuery g_loadingComplete = nullptr;
}

void SetLoadingCompleteQuery(LoadingCompleteQuery query) { g_loadingComplete = query; }

bool IsLoadingComplete() { return g_loadingComplete == nullptr || g_loadingComplete(); }
