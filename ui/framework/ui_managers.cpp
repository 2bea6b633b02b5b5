#include "ui/framework/ui_managers.h"

#include "ui/framework/ui_factory_cli.h"

bool UIPartsManagerForCli::SetParts(const char* name, const PartsData& data) {
    if (!vanta::vntUIPartsManager::SetParts(name, data)) return false;
    GetUIFactoryForCli().GetImageId(name);
    return true;
}

void CreateUIPartsManagerForCli() {
    // The registry's ids and textures came from an earlier manager's parts
    // and image numbers; the new manager starts it afresh.
    GetUIFactoryForCli().Clear();
    vanta::CreateInSlot<UIPartsManagerForCli>(vanta::UIPartsManagerSlot());
}

void CreateUILayoutManagerForCli() { vanta::CreateInSlot<UILayoutManagerForCli>(vanta::UILayoutManagerSlot()); }

void CreateUIAnimationManagerForCli() {
    vanta::CreateInSlot<UIAnimationManagerForCli>(vanta::UIAnimationManagerSlot());
}
