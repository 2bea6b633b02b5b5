#pragma once
// The UI toolkit's four document kinds. Each names itself in its header node:
// a string value "name" holding the kind and an int16 value "version" holding
// 1 and 0.
#include "core/vra/data_vra.h"
#include "core/vra/list_vra.h"

namespace vanta {

// A new "header" node naming the kind, or empty.
vntTHandle<vntVRANode> CreateVraHeader(const char* kind);
// True when root's "header" names the kind with version 1, 0.
bool CheckVraHeader(const vntNode* root, const char* kind);

class vntUIDataVRA : public vntDataVRA {
public:
    vntTHandle<vntVRANode> CreateHeader() override { return CreateVraHeader(Kind()); }
    bool CheckHeader(vntNode* root) override { return CheckVraHeader(root, Kind()); }
    bool Validate(vntNode* root) override { return CheckHeader(root) && CollectEntries(root, ItemNodeName()); }
    virtual const char* Kind() const = 0;
    virtual const char* ItemNodeName() const = 0;
};

class vntUIListVRA : public vntListVRA {
public:
    vntTHandle<vntVRANode> CreateHeader() override { return CreateVraHeader(Kind()); }
    bool CheckHeader(vntNode* root) override { return CheckVraHeader(root, Kind()); }
    bool Validate(vntNode* root) override { return CheckHeader(root) && CollectTables(root); }
    virtual const char* Kind() const = 0;
};

class vntUILayoutDataVRA : public vntUIDataVRA {
public:
    const char* Kind() const override { return "layout_data"; }
    const char* ItemNodeName() const override { return "layout"; }
};

class vntUIAnimationDataVRA : public vntUIDataVRA {
public:
    const char* Kind() const override { return "animation_data"; }
    const char* ItemNodeName() const override { return "animation"; }
};

class vntUILayoutListVRA : public vntUIListVRA {
public:
    const char* Kind() const override { return "layout_list"; }
};

class vntUIAnimationListVRA : public vntUIListVRA {
public:
    const char* Kind() const override { return "animation_list"; }
};

}  // namespace vanta
