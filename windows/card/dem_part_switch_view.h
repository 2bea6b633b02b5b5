#pragma once
// The DEM part-switch camera (least version): one camera that the DEM
// customisation window (window character 320004) and the DEM part windows
// (320005) see their characters through, each into its own render target.
#include "chara/window_preview_view.h"

CCamera& GetDemPartSwitchCamera();
// The customisation window's preview (320004) and the part windows' (320005).
WindowPreviewView& DemEquipLookPreviewView();
WindowPreviewView& DemPartsLookPreviewView();
// Gives the preview pass the part switch's two looks (no shadows).
void RegisterDemPartSwitchPreviews();
