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
