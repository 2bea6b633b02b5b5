#pragma once
// The owners of device resources beside the draw objects: windows and
// managers that release their textures before a device reset and make them
// again afterwards. Each owner installs its hooks when it is built, and a
// hook acts only while its window exists or is open; the shell's device
// set-up calls them in a fixed order (app/device_resource_owners.h).
#include <cstdint>
#include <functional>

enum class DeviceResourceOwner : int32_t {
    kRingInfoWnd,
    kEffectTextures,
    kFieldMap,
    kSimpleImageWindow,
    kMiniMap,
    kCardHolderWnd,
    kCardInfoWnd,
    kDemicWnd,
    kMapInformationWnd,
    kCardSelectWnd,
    kIrisCardReplaceWnd,
    kCharaManager,
    kTutorialGuideWnd,
    kTalkWin,
    kChoiceWin,
    kPostWin,
    kBrowserBaseWnd,
    kPartnerProtectSearchWnd,
    kPartnerProtectSetWnd,
    kPartnerProtectEditWnd,
    kPartnerProtectMenuWnd,
    kIrisGachaWnd,
    kIrisGachaResultWnd,
    kAnotherTalewindWnd,
    kAnotherCaptureWnd,
    kAnotherTalkWnd,
    kSystemWnd,
    kAdventureWnd,
    kStoryFieldWnd,
    kStoryFieldUnitWnd,
    kStoryFieldRoomEditWnd,
    kStoryFieldRoomWnd,
    kUnitSettingWnd,
    kCount
};

struct DeviceResourceHooks {
    std::function<void()> invalidate;  // none: nothing to release
    std::function<void()> restore;     // none: nothing to make again
};

void SetDeviceResourceHooks(DeviceResourceOwner owner, DeviceResourceHooks hooks);
void ClearDeviceResourceHooks();
const DeviceResourceHooks& GetDeviceResourceHooks(DeviceResourceOwner owner);
