#include "app/desktop/desktop_tasks.h"

namespace {

uint32_t g_overlayColour = 0;
int32_t g_msgBoxCloses = 0;

TaskNode* CreateVyrTask(TaskNode* parent, int32_t id) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagVyr;
    desc.id = id;
    return Task_CreateStarted(desc);
}

}  // namespace

TaskNode* CreateDesktopTask(TaskNode* parent) { return CreateVyrTask(parent, kDesktopTaskId); }
TaskNode* CreateWindowRenderTask(TaskNode* parent) { return CreateVyrTask(parent, 0); }

void SetDesktopOverlayColour(uint32_t argb, float) { g_overlayColour = argb; }
uint32_t GetDesktopOverlayColour() { return g_overlayColour; }
void CloseDesktopMsgBoxes() { ++g_msgBoxCloses; }
int32_t GetDesktopMsgBoxCloses() { return g_msgBoxCloses; }
