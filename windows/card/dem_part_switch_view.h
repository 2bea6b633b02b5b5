#pragma once
// The DEM preview holder: one camera that the DEM part switch and the DEM
// cost windows see their window character through (320005, the own player
// wearing its parts, or 320004, the own player in its equipment), and the
// two render targets it is drawn into (the DEM preview target and the
// equipment preview target), each released when the device is lost.
#include <cstdint>

#include "chara/window_preview_view.h"
#include "ui/toolkit/ctrl_base.h"

class CCharacter;

constexpr int32_t kDemEquipPreviewChara = 320004;
constexpr int32_t kDemPartsPreviewChara = 320005;

CCamera& GetDemPartSwitchCamera();
// The equipment preview (320004) and the DEM preview (320005).
WindowPreviewView& DemEquipLookPreviewView();
WindowPreviewView& DemPartsLookPreviewView();
// Gives the preview pass the part switch's two looks (no shadows).
void RegisterDemPartSwitchPreviews();

// The loaded preview character (320004 or 320005), or null.
CCharacter* FindDemPreviewChara();
// A DEM (race 3) in form 1 whose model name has an underscore after its
// third character.
bool CheckDemPreviewCharaForm(const CCharacter* chara);
// The holder's camera takes the prepared one, with the target's size as its
// viewport; the chosen target is (re)created at that size when a device
// exists (the equipment target when equipTarget).
void SetupDemPreview(const CCamera& prepared, int32_t targetWidth, int32_t targetHeight, bool equipTarget);
// A camera prepared for the DEM previews: mode 9, zoom 0.3, yaw 0, the
// pitch, and the target at (0, height, -120) for a preview character that
// passes the form check, (0, height, 30) for any other.
CCamera PrepareDemPreviewCamera(float pitch, float height);
// Turns the preview character about the vertical axis.
void RotateDemPreviewChara(float radians);
// Opens one of the two DEM windows ("UI_DEMCUSTOM", style 0x16C00000, the
// title of the key) centred on the desktop, or activates it when open.
class CCtrlDialog;
void OpenDemCustomDialog(CCtrlDialog& window, const char* titleKey, int32_t id);

// Draws the chosen target's central part (the area's size, centred in the
// power-of-two texture) into the screen rectangle; nothing without it.
void DrawDemPreview(const vanta::Rect& screen, bool equipTarget);
