/*
 * Keeps four pointers in one function-local struct, null until they are written through a slot.
 * The getters return copies while the slots return references into the same struct, so a write
 * shows in the next getter call. Nothing here deletes the objects pointed to.
 */
#include "services/task_roots.h"

namespace {

struct TaskRoots {
    TaskNode* root = nullptr;
    TaskNode* sceneRoot = nullptr;
    TaskNode* game = nullptr;
    CCtrl_SndSE* uiSound = nullptr;
};

TaskRoots& Roots() {
    static TaskRoots roots;
    return roots;
}

}  // namespace

TaskNode* GetRootTask() { return Roots().root; }
TaskNode* GetSceneRootTask() { return Roots().sceneRoot; }
TaskNode* GetGameTask() { return Roots().game; }
CCtrl_SndSE* GetUiSoundControl() { return Roots().uiSound; }

TaskNode*& RootTaskSlot() { return Roots().root; }
TaskNode*& SceneRootTaskSlot() { return Roots().sceneRoot; }
TaskNode*& GameTaskSlot() { return Roots().game; }
CCtrl_SndSE*& UiSoundControlSlot() { return Roots().uiSound; }
