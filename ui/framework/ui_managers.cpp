#include "ui/framework/ui_managers.h"

#include <memory>

#include "ui/framework/ui_resource.h"

namespace {
std::unique_ptr<UIPartsManagerForCli> g_parts;
std::unique_ptr<UILayoutManagerForCli> g_layout;
std::unique_ptr<UIAnimationManagerForCli> g_animation;
}  // namespace

void UIPartsManagerForCli::Create() {
    if (!g_parts) g_parts = std::make_unique<UIPartsManagerForCli>();
}
void UIPartsManagerForCli::Destroy() { g_parts.reset(); }
UIPartsManagerForCli* UIPartsManagerForCli::GetInstance() { return g_parts.get(); }

bool UIPartsManagerForCli::SetParts(const char* name, const PartsData& data) {
    if (!vntUIPartsManager::SetParts(name, data)) return false;
    UIFactoryForCli::Instance().GetImageId(name);
    return true;
}

void UILayoutManagerForCli::Create() {
    if (!g_layout) g_layout = std::make_unique<UILayoutManagerForCli>();
}
void UILayoutManagerForCli::Destroy() { g_layout.reset(); }
UILayoutManagerForCli* UILayoutManagerForCli::GetInstance() { return g_layout.get(); }

void UIAnimationManagerForCli::Create() {
    if (!g_animation) g_animation = std::make_unique<UIAnimationManagerForCli>();
}
void UIAnimationManagerForCli::Destroy() { g_animation.reset(); }
UIAnimationManagerForCli* UIAnimationManagerForCli::GetInstance() { return g_animation.get(); }
