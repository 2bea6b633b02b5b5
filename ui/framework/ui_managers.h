#pragma once
// The client's three UI managers: parts, layout and animation. Each is
// created once at start-up (a creator does nothing when its manager exists)
// and destroyed at shutdown. The client reads no resource document from a
// file through them: their file-loading operations answer failure, so the
// parts stay empty, no layout is found and no animation runs unless code
// hands them a document in memory.
#include "ui/toolkit/ui_animation_manager.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

class UIPartsManagerForCli : public vanta::vntUIPartsManager {
public:
    static void Create();
    static void Destroy();
    static UIPartsManagerForCli* GetInstance();

    bool LoadFile(const char*) override { return false; }
    // Stores the part, then gives it its image id (UIFactoryForCli), so a
    // parsed document registers its parts in document order.
    bool SetParts(const char* name, const PartsData& data) override;
};

class UILayoutManagerForCli : public vanta::vntUILayoutManager {
public:
    static void Create();
    static void Destroy();
    static UILayoutManagerForCli* GetInstance();

    bool LoadList(const char*) override { return false; }
    vanta::vntVRANode* LoadData(const char*, const char*) override { return nullptr; }
};

// The root task advances it by the frame time every frame.
class UIAnimationManagerForCli : public vanta::vntUIAnimationManager {
public:
    static void Create();
    static void Destroy();
    static UIAnimationManagerForCli* GetInstance();

    bool LoadList(const char*) override { return false; }
    vanta::vntVRANode* LoadData(const char*, const char*) override { return nullptr; }
};
