#include "windows/card/dem_part_switch_view.h"

CCamera& GetDemPartSwitchCamera() {
    static CCamera camera;
    return camera;
}

WindowPreviewView& DemEquipLookPreviewView() {
    static WindowPreviewView view(6);
    return view;
}

WindowPreviewView& DemPartsLookPreviewView() {
    static WindowPreviewView view(7);
    return view;
}

void RegisterDemPartSwitchPreviews() {
    WindowPreviewEntry equip;
    equip.view = [](int32_t) -> WindowPreviewView& { return DemEquipLookPreviewView(); };
    equip.camera = [](int32_t) -> CCamera& { return GetDemPartSwitchCamera(); };
    equip.charaId = 320004;
    RegisterWindowPreview(equip);
    WindowPreviewEntry parts = equip;
    parts.view = [](int32_t) -> WindowPreviewView& { return DemPartsLookPreviewView(); };
    parts.charaId = 320005;
    RegisterWindowPreview(parts);
}
