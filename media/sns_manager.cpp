#include "media/sns_manager.h"

namespace {
int32_t g_opened = 0;
}

void OpenSnsPostTask() { ++g_opened; }
int32_t GetSnsPostTaskOpenCount() { return g_opened; }
