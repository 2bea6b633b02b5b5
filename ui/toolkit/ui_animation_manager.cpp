/*
 * Turns animation nodes into running controllers and steps them until they finish. A name goes
 * through Find to a node, CreateFromNode has NewController load a controller for it, and the
 * controller then joins the list that Update walks. The index and the list are separate state:
 * LoadList replaces only the index, while Clear empties both.
 */
#include "ui/toolkit/ui_animation_manager.h"

#include <new>

namespace vanta {

bool vntUIAnimationManager::LoadList(const char* path) {
    index_.Clear();
    vntUIAnimationListVRA list;
    if (path == nullptr || !list.Load(path)) return false;
    return LoadListEntries(list);
}

void vntUIAnimationManager::Update(float seconds) {
    for (auto* cell = controllers_.Head(); cell != nullptr;) {
        vntTHandle<vntUIAnimController> controller = cell->value;
        controller->Update(seconds);
        // The test follows the update, so a controller that ends within this step is dropped in
        // the same call.
        if (!controller->IsFinished()) {
            cell = cell->next;
            continue;
        }
        controller.Reset();
        // Unlink hands back the following cell, so the walk can go on without reading the node
        // that is freed next.
        auto* next = controllers_.Unlink(cell);
        controllers_.FreeNode(cell);
        cell = next;
    }
}

void vntUIAnimationManager::Clear() {
    index_.Clear();
    controllers_.Clear();
}

vntUIAnimController* vntUIAnimationManager::CreateFromNode(const vntVRANode* node, CCtrlBase* control,
                                                           const UIAnimationOptions* options) {
    if (node == nullptr || control == nullptr) return nullptr;
    const UIAnimationOptions defaults;
    vntTHandle<vntUIAnimController> controller = NewController(control, node, options ? *options : defaults);
    // The list's handle is what keeps the controller alive after return; when the append fails,
    // the local handle lets it go and the caller gets null.
    if (!controller || controllers_.PushBack(controller) == nullptr) return nullptr;
    return controller.Get();
}

vntUIAnimController* vntUIAnimationManager::CreateByName(const char* name, CCtrlBase* control,
                                                         const UIAnimationOptions* options) {
    if (name == nullptr || control == nullptr) return nullptr;
    const vntVRANode* node = Find(name);
    return node != nullptr ? CreateFromNode(node, control, options) : nullptr;
}

vntVRANode* vntUIAnimationManager::Find(const char* name) { return FindIndexedNode(*this, index_, name); }

vntNodeCache& vntUIAnimationManager::GetNodeCache() { return index_.Cache(); }

bool vntUIAnimationManager::LoadListEntries(const vntUIAnimationListVRA& list) {
    return index_.LoadListEntries(list);
}

vntVRANode* vntUIAnimationManager::LoadData(const char* path, const char* name) {
    return LoadIndexedNode<vntUIAnimationDataVRA>(index_, path, name);
}

vntTHandle<vntUIAnimController> vntUIAnimationManager::NewController(CCtrlBase* control, const vntVRANode* node,
                                                                     const UIAnimationOptions& options) {
    vntTHandle<vntUIAnimController> controller;
    try {
        controller.Reset(new vntUIAnimController());
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!controller->Load(node, control, options.kindMask)) return {};
    if (options.loop) controller->SetTrackerFlags(vntTracker::kLooping, vntTracker::kLooping);
    // The loop flag is set before this first advance, so the start time already runs under it. The
    // call is made for a start time of 0 too.
    controller->Update(options.startTime);
    return controller;
}

}  // namespace vanta
