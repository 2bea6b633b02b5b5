#include "app/device_resource_owners.h"

#include <array>
#include <initializer_list>

#include "app/frame_tick.h"
#include "engine3d/render_target.h"
#include "platform/gfx/direct3d.h"

namespace {

using O = DeviceResourceOwner;

std::array<DeviceResourceHooks, static_cast<size_t>(O::kCount)>& Hooks() {
    static std::array<DeviceResourceHooks, static_cast<size_t>(O::kCount)> hooks;
    return hooks;
}

void Invalidate(std::initializer_list<O> owners) {
    for (O owner : owners) {
        if (const auto& hook = Hooks()[static_cast<size_t>(owner)].invalidate) hook();
    }
}

void Restore(std::initializer_list<O> owners) {
    for (O owner : owners) {
        if (const auto& hook = Hooks()[static_cast<size_t>(owner)].restore) hook();
    }
}

// Sizes of the preview targets that existed before the device let go of
// them; they are made again at the same sizes.
std::array<platform::Size, kPreviewTargetCount>& PreviewSizes() {
    static std::array<platform::Size, kPreviewTargetCount> sizes{};
    return sizes;
}

void InvalidatePreviewTargets() {
    for (int i = 0; i < kPreviewTargetCount; ++i) {
        dxRenderTarget& target = GetPreviewRenderTarget(i);
        platform::Size& size = PreviewSizes()[static_cast<size_t>(i)];
        platform::gfx::SurfaceDesc desc;
        if (target.IsCreated() && platform::gfx::Succeeded(target.GetTexture()->GetLevelDesc(0, &desc))) {
            size = platform::Size{static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
        }
        target.Release();
    }
}

void RestorePreviewTargets() {
    for (int i = 0; i < kPreviewTargetCount; ++i) {
        platform::Size& size = PreviewSizes()[static_cast<size_t>(i)];
        if (size.cx <= 0 || size.cy <= 0) continue;
        GetPreviewRenderTarget(i).Create(static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy));
        size = {};
    }
}

}  // namespace

void SetDeviceResourceHooks(DeviceResourceOwner owner, DeviceResourceHooks hooks) {
    if (owner >= O::kCount) return;
    Hooks()[static_cast<size_t>(owner)] = std::move(hooks);
}

void ClearDeviceResourceHooks() {
    for (auto& hooks : Hooks()) hooks = {};
}

void RestoreDeviceResourceOwners(bool npcGraphics) {
    Restore({O::kRingInfoWnd, O::kEffectTextures, O::kFieldMap, O::kSimpleImageWindow, O::kMiniMap,
             O::kCardHolderWnd, O::kCardInfoWnd, O::kDemicWnd, O::kMapInformationWnd, O::kCardSelectWnd});
    RestorePreviewTargets();
    Restore({O::kIrisCardReplaceWnd, O::kCharaManager, O::kTutorialGuideWnd});
    if (npcGraphics) Restore({O::kTalkWin, O::kChoiceWin});
    Restore({O::kPostWin, O::kBrowserBaseWnd, O::kPartnerProtectSearchWnd, O::kPartnerProtectSetWnd,
             O::kPartnerProtectEditWnd, O::kPartnerProtectMenuWnd, O::kIrisGachaWnd, O::kIrisGachaResultWnd,
             O::kAnotherTalewindWnd, O::kAnotherCaptureWnd, O::kAnotherTalkWnd, O::kSystemWnd, O::kAdventureWnd,
             O::kStoryFieldWnd, O::kStoryFieldUnitWnd, O::kStoryFieldRoomEditWnd, O::kStoryFieldRoomWnd,
             O::kUnitSettingWnd});
}

void InvalidateDeviceResourceOwners(bool npcGraphics) {
    Invalidate({O::kRingInfoWnd, O::kEffectTextures, O::kFieldMap, O::kSimpleImageWindow, O::kCardHolderWnd,
                O::kCardInfoWnd, O::kDemicWnd, O::kMapInformationWnd, O::kCardSelectWnd});
    InvalidatePreviewTargets();
    Invalidate({O::kCharaManager, O::kIrisCardReplaceWnd, O::kTutorialGuideWnd, O::kAnotherTalewindWnd,
                O::kAnotherCaptureWnd, O::kAnotherTalkWnd, O::kStoryFieldWnd, O::kStoryFieldUnitWnd,
                O::kStoryFieldRoomEditWnd, O::kStoryFieldRoomWnd, O::kUnitSettingWnd});
    if (npcGraphics) Invalidate({O::kTalkWin, O::kChoiceWin});
    Invalidate({O::kPostWin, O::kAdventureWnd, O::kPartnerProtectSearchWnd, O::kPartnerProtectSetWnd,
                O::kPartnerProtectEditWnd, O::kPartnerProtectMenuWnd, O::kIrisGachaWnd, O::kIrisGachaResultWnd});
}
