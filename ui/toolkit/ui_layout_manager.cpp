/*
 * Finds layout nodes by name through the shared index and has a component factory build controls
 * from them. CreateComponent runs the lookup, the factory's Create and then its OnCreated, and
 * gives the control to the caller only when all three succeed.
 */
#include "ui/toolkit/ui_layout_manager.h"

#include "ui/toolkit/ctrl_base.h"

namespace vanta {

CCtrlBase* vntUILayoutManager::CreateComponent(const char* name, CCtrlBase* parent, vntUIComponentFactory* factory) {
    vntVRANode* node = Find(name);
    if (node == nullptr) return nullptr;
    // This handle holds the substitute factory for the length of the call. That factory has no
    // creators and its CreateDefault gives null, so no control comes of it.
    vntTHandle<vntUIComponentFactory> plain;
    if (factory == nullptr) {
        plain.Reset(new vntUIComponentFactory());
        factory = plain.Get();
    }
    CCtrlBase* control = factory->Create(node, parent);
    if (control == nullptr) return nullptr;
    if (!factory->OnCreated(control, node)) {
        control->Destroy();  // closes through its own kind, so its window forgets it
        delete control;
        return nullptr;
    }
    return control;
}

bool vntUILayoutManager::LoadList(const char* path) {
    // Clearing comes before the path is tested, so even a null path drops the old layouts.
    Clear();
    vntUILayoutListVRA list;
    if (path == nullptr || !list.Load(path)) return false;
    return LoadListEntries(list);
}

void vntUILayoutManager::Clear() { index_.Clear(); }

vntVRANode* vntUILayoutManager::Find(const char* name) { return FindIndexedNode(*this, index_, name); }

vntNodeCache& vntUILayoutManager::GetNodeCache() { return index_.Cache(); }

bool vntUILayoutManager::LoadListEntries(const vntUILayoutListVRA& list) { return index_.LoadListEntries(list); }

vntVRANode* vntUILayoutManager::LoadData(const char* path, const char* name) {
    return LoadIndexedNode<vntUILayoutDataVRA>(index_, path, name);
}

}  // namespace vanta
