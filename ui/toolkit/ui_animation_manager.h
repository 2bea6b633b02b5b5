#pragma once
// vanta::vntUIAnimationManager: finds animation nodes by name (an
// "animation_list" document names the "animation_data" documents; nodes are
// read on first use and cached), starts animation controllers on controls
// and drives every running controller once per frame, dropping each one in
// the first Update after it has finished.
#include <cstdint>

#include "core/memory/list.h"
#include "core/vra/ui_vra.h"
#include "ui/toolkit/ui_anim_controller.h"
#include "ui/toolkit/ui_resource_index.h"

namespace vanta {

class vntUIAnimationManager {
public:
    vntUIAnimationManager() = default;
    vntUIAnimationManager(const vntUIAnimationManager&) = delete;
    vntUIAnimationManager& operator=(const vntUIAnimationManager&) = delete;
    virtual ~vntUIAnimationManager() = default;

    // Replaces the list of animations (running controllers go on); false
    // (and no animations) when the document does not load.
    virtual bool LoadList(const char* path);
    // Runs every controller, in the order they were made, by the seconds.
    virtual void Update(float seconds);
    // Forgets the list and the cached nodes and drops every controller.
    virtual void Clear();
    // Starts the node on the control (null options: every kind, from 0, as
    // the node loops). The answer stays valid until the manager drops the
    // controller; a caller keeping it longer takes its own reference.
    virtual vntUIAnimController* CreateFromNode(const vntVRANode* node, CCtrlBase* control,
                                                const UIAnimationOptions* options);
    virtual vntUIAnimController* CreateByName(const char* name, CCtrlBase* control, const UIAnimationOptions* options);
    virtual vntVRANode* Find(const char* name);
    virtual vntNodeCache& GetNodeCache();
    virtual bool LoadListEntries(const vntUIAnimationListVRA& list);
    virtual vntVRANode* LoadData(const char* path, const char* name);
    // A loaded controller, already advanced by the start time and applied.
    virtual vntTHandle<vntUIAnimController> NewController(CCtrlBase* control, const vntVRANode* node,
                                                          const UIAnimationOptions& options);

    uint32_t ControllerCount() const { return controllers_.Count(); }

private:
    vntUIResourceIndex index_;
    vntTList<vntTHandle<vntUIAnimController>> controllers_;
};

}  // namespace vanta
