#pragma once
// vanta::vntUILayoutManager: finds layout nodes by name. LoadList reads a
// layout list document ("layout_list"); a layout is read from its data
// document ("layout_data") on first use and kept in the node cache.
// CreateComponent hands the node to a component factory.
#include <cstdint>

#include "core/vra/ui_vra.h"
#include "ui/toolkit/ui_component_factory.h"
#include "ui/toolkit/ui_resource_index.h"

namespace vanta {

class vntUILayoutManager {
public:
    vntUILayoutManager() = default;
    vntUILayoutManager(const vntUILayoutManager&) = delete;
    vntUILayoutManager& operator=(const vntUILayoutManager&) = delete;
    virtual ~vntUILayoutManager() = default;

    // The control the factory makes of the named layout (a null factory makes
    // none); null when the layout is unknown or the factory's OnCreated
    // refuses the control, which is then destroyed. The caller owns it.
    virtual CCtrlBase* CreateComponent(const char* name, CCtrlBase* parent, vntUIComponentFactory* factory);
    // Replaces everything with the list document at path; false (and empty)
    // when it does not load.
    virtual bool LoadList(const char* path);
    virtual void Clear();
    // The layout node (the manager's cache keeps it); null when unknown or
    // when its data document does not hold it.
    virtual vntVRANode* Find(const char* name);
    virtual vntNodeCache& GetNodeCache();
    virtual bool LoadListEntries(const vntUILayoutListVRA& list);
    // Reads the named layout of the data document at path into the cache.
    virtual vntVRANode* LoadData(const char* path, const char* name);

private:
    vntUIResourceIndex index_;
};

}  // namespace vanta
