/*
 * Runs the release and restore hooks of the device resource owners around a device reset, in two
 * sequences that are not mirror images of each other. Each list is walked front to back, and an
 * owner that has not set the hook is passed over. The preview render targets are handled directly
 * between the lists, ahead of the character manager in both directions. Nothing is remembered
 * between the two entry points, so the caller has to pair them.
 */
#include "app/device_resource_owners.h"

#include <array>
#include <initializer_list>

#include "app/frame_tick.h"
#include "chara/chara_manager.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/render_target.h"
#include "platform/gfx/direct3d.h"

namespace {

using O = DeviceResourceOwner;

void Invalidate(std::initializer_list<O> owners) {
    for (O owner : owners) {
        if (const auto& hook = GetDeviceResourceHooks(owner).invalidate) hook();
    }
}

void Restore(std::initializer_list<O> owners) {
    for (O owner : owners) {
        if (const auto& hook = GetDeviceResourceHooks(owner).restore) hook();
    }
}

// The preview targets let their device resources go before a reset and make
// them again at the same size and formats after it.
void InvalidatePreviewTargets() {
    for (int i = 0; i < kPreviewTargetCount; ++i) GetPreviewRenderTarget(i).Invalidate();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleasePreviewSlotTargets();
}

void RestorePreviewTargets() {
    for (int i = 0; i < kPreviewTargetCount; ++i) {
        dxRenderTarget& target = GetPreviewRenderTarget(i);
        // The width has to outlive Invalidate, since it decides which targets come back: one 256
        // wide is restored, one of width 0 is skipped.
        if (target.Width() > 0) target.Restore(GetEngineDevice());
    }
    // Held to the end of the function, so the manager is looked up and its targets are recreated
    // under the same lock.
    LockKeeper_LoadAndContainer locks;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->RecreatePreviewTargets();
}

}  // namespace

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
    // Needs the same value as the matching restore; otherwise these two windows would get one of
    // their hooks without the other.
    if (npcGraphics) Invalidate({O::kTalkWin, O::kChoiceWin});
    Invalidate({O::kPostWin, O::kAdventureWnd, O::kPartnerProtectSearchWnd, O::kPartnerProtectSetWnd,
                O::kPartnerProtectEditWnd, O::kPartnerProtectMenuWnd, O::kIrisGachaWnd, O::kIrisGachaResultWnd});
}
