#pragma once
// vanta::vntUIComponentFactory: turns one layout node into one control. The
// node's string "type" names the creator registered for it; a type without a
// creator goes to CreateDefault, which a derived factory may answer.
#include <cstdint>

#include "core/memory/map.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"
#include "core/vra/vra_node.h"

namespace vanta {

class CCtrlBase;

// Makes the control of a node below parent (which may be null); null when it
// cannot. The caller owns the control.
using UIComponentCreator = CCtrlBase* (*)(vntVRANode* node, CCtrlBase* parent);

class vntUIComponentFactory : public vntRefObject {
public:
    vntUIComponentFactory() = default;
    vntUIComponentFactory(const vntUIComponentFactory&) = delete;
    vntUIComponentFactory& operator=(const vntUIComponentFactory&) = delete;
    ~vntUIComponentFactory() override = default;

    // The control for a type without a creator; none here.
    virtual CCtrlBase* CreateDefault(const vntString& type, vntVRANode* node, CCtrlBase* parent);
    // The control made by the creator of the node's type (null for a null node).
    virtual CCtrlBase* Create(vntVRANode* node, CCtrlBase* parent);
    // Runs on every control the layout manager made; false makes it destroy
    // the control.
    virtual bool OnCreated(CCtrlBase* control, vntVRANode* node);
    // False for an empty name or a null creator; a registered name takes the
    // new creator.
    virtual bool Register(const vntString& type, UIComponentCreator creator);
    // Non-zero when the name was registered.
    virtual int32_t Unregister(const vntString& type);

    uint32_t CreatorCount() const { return creators_.Count(); }

private:
    vntTMap<vntString, UIComponentCreator> creators_;
};

// The node's first "type" string, or empty.
vntString ComponentTypeOf(const vntVRANode* node);

}  // namespace vanta
