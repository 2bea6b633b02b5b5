#pragma once
// The client's three UI managers: parts, layout and animation. Each is
// created once at start-up (a create operation does nothing when its manager
// exists) and destroyed at shutdown through the toolkit's destroy operations;
// everything reaches them through vanta::GetUIPartsManager and its siblings.
// The client reads no resource document from a file through them: their
// file-loading operations answer failure, so the parts stay empty, no layout
// is found and no animation runs unless code hands them a document in memory.
#include "ui/toolkit/ui_manager_globals.h"

class UIPartsManagerForCli : public vanta::vntUIPartsManager {
public:
    bool LoadFile(const char*) override { return false; }
    // Stores the part and, when that succeeds, gives it its image id in the
    // client's image registry (a part keeps the id of its first storing).
    bool SetParts(const char* name, const PartsData& data) override;
};

class UILayoutManagerForCli : public vanta::vntUILayoutManager {
public:
    bool LoadList(const char*) override { return false; }
    vanta::vntVRANode* LoadData(const char*, const char*) override { return nullptr; }
};

// The root task advances it by the frame time every frame.
class UIAnimationManagerForCli : public vanta::vntUIAnimationManager {
public:
    bool LoadList(const char*) override { return false; }
    vanta::vntVRANode* LoadData(const char*, const char*) override { return nullptr; }
};

// Also empties the client's image registry, whose entries belong to the
// parts manager it replaces.
void CreateUIPartsManagerForCli();
void CreateUILayoutManagerForCli();
void CreateUIAnimationManagerForCli();
