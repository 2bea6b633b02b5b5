/*
 * Holds the camera and the two render targets for the DEM preview character, and opens the dialogs
 * that show it. Registration ties both looks to the one camera, so setting it up for one look
 * changes the view of the other. A window prepares a camera, has it set up together with its
 * target, turns the character while open and draws the target into its own rectangle. Preparing
 * reads the loaded character's form, so it has to be repeated once the character exists.
 */
#include "windows/card/dem_part_switch_view.h"

#include "ui/toolkit/frame.h"

#include <cmath>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "engine3d/image_draw.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"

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
    equip.charaId = kDemEquipPreviewChara;
    RegisterWindowPreview(equip);
    // The copy keeps the shared camera; the view and the character id are replaced.
    WindowPreviewEntry parts = equip;
    parts.view = [](int32_t) -> WindowPreviewView& { return DemPartsLookPreviewView(); };
    parts.charaId = kDemPartsPreviewChara;
    RegisterWindowPreview(parts);
}

// The equipment character wins when both are loaded, so turning and the form check then act on it.
CCharacter* FindDemPreviewChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return nullptr;
    if (CCharacter* equip = manager->FindWindowCharaById(kDemEquipPreviewChara)) return equip;
    return manager->FindWindowCharaById(kDemPartsPreviewChara);
}

// The cast also turns a null character into a plain false. A name such as "abc_1" passes; "abc" is
// too short to have a fourth character.
bool CheckDemPreviewCharaForm(const CCharacter* chara) {
    const auto* client = dynamic_cast<const CClientBaseChara*>(chara);
    if (client == nullptr) return false;
    const CharaBaseInfo& base = client->GetBaseInfo();
    if (base.race != 3 || base.form != 1) return false;
    const std::string& model = chara->GetModelName(0);
    return model.size() > 3 && model[3] == '_';
}

void SetupDemPreview(const CCamera& prepared, int32_t targetWidth, int32_t targetHeight, bool equipTarget) {
    WindowPreviewView& view = equipTarget ? DemEquipLookPreviewView() : DemPartsLookPreviewView();
    if (!CreatePreviewTarget(view.Target(), targetWidth, targetHeight)) {
        // A missing target is only logged; the camera is still set up.
        WriteClientLogF(1, 0, "DEM preview: no render target for %d x %d", targetWidth, targetHeight);
    }
    CCamera& camera = GetDemPartSwitchCamera();
    camera.Init();
    camera = prepared;
    // The viewport comes last, because the assignment above would overwrite it.
    camera.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(targetWidth)),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(targetHeight)));
}

CCamera PrepareDemPreviewCamera(float pitch, float height) {
    CCamera camera;
    camera.Init();
    camera.SetMode(9);
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(pitch);
    const CCharacter* chara = FindDemPreviewChara();
    // Without a loaded character this stays false and the target gets -120, as for a passing form.
    const bool far = chara != nullptr && !CheckDemPreviewCharaForm(chara);
    camera.SetTarget(0.0f, height, far ? 30.0f : -120.0f);
    return camera;
}

void RotateDemPreviewChara(float radians) {
    CCharacter* chara = FindDemPreviewChara();
    if (chara == nullptr || radians == 0.0f) return;
    // A quaternion holds half the angle: a turn of 1.0 uses the sine and cosine of 0.5.
    const Quaternion turn{0.0f, std::sin(radians / 2.0f), 0.0f, std::cos(radians / 2.0f)};
    const Quaternion& q = chara->GetRotation();
    // The turn applied after the current facing.
    const Quaternion turned{turn.w * q.x + turn.y * q.z, turn.w * q.y + turn.y * q.w, turn.w * q.z - turn.y * q.x,
                            turn.w * q.w - turn.y * q.y};
    chara->SetCharaRotation(turned, false);
}

void DrawDemPreview(const vanta::Rect& screen, bool equipTarget) {
    vanta::DrawRenderTargetPicture((equipTarget ? DemEquipLookPreviewView() : DemPartsLookPreviewView()).Target(), screen,
                                   1.0f);
}

void OpenDemCustomDialog(CCtrlDialog& window, const char* titleKey, int32_t id) {
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    constexpr uint32_t kDemDialogStyle = 0x16C00000;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_DEMCUSTOM"), u"BASE");
    // Without a usable BASE size the window falls back to 640 x 444.
    const int32_t cx = base.cx > 0 ? base.cx : 640, cy = base.cy > 0 ? base.cy : 444;
    if (!window.Create(LookupTextF("%s", titleKey).c_str(), kDemDialogStyle, vanta::Rect{0, 0, cx, cy}, desktop, id)) {
        return;
    }
    // The window was created at 0, 0, so it is centred only after creation succeeded.
    window.CenterWindow();
}
