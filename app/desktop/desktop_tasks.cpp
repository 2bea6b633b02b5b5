#include "app/desktop/desktop_tasks.h"

namespace {

uint32_t g_overlayColour = 0;
int32_t g_msgBoxCloses = 0;

}  // namespace

TaskNode* CreateDesktopTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagVyr, kDesktopTaskId); }
TaskNode* CreateWindowRenderTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagVyr, 0); }

void SetDesktopOverlayColour(uint32_t argb, float) { g_overlayColour = argb; }
uint32_t GetDesktopOverlayColour() { return g_overlayColour; }
void CloseDesktopMsgBoxes() { ++g_msgBoxCloses; }
int32_t GetDesktopMsgBoxCloses() { return g_msgBoxCloses; }
