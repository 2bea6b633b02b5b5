/*
 * Draws the loading screen as a small 3D scene: background, character and effects go into an
 * off-screen target, which is then stretched over the client area with two more bitmaps on top.
 * DrawPass runs these stages from three of the frame's passes, and each relies on what the earlier
 * one left in the target. Update measures the frame's time once, and both the character and the
 * effects advance by it. The scene for the next opening is drawn when the window closes, so
 * OnCreate normally finds its character ready and has only to reload it. The character belongs to
 * the character manager and is looked up at each use, so every step copes with its absence.
 */
#include "windows/login/loading_model.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/player.h"
#include "chara/preview_target_scope.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "effect/effect_tasks.h"
#include "game/game_input_task.h"
#include "services/device_formats.h"
#include "core/thread/lock_manager.h"
#include "services/frame_clock.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/misc_tables.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "engine3d/model_draw.h"
#include "engine3d/ui_pass_states.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/scene_images.h"

namespace {

constexpr uint32_t kColourKey = 0xFFFF00FF;
constexpr int32_t kOptionLoadingModel = 35;
constexpr int32_t kLoadingCameraMode = 23;
constexpr float kLoadingCameraYaw = -0.17453293f;
constexpr Vector3 kLoadingCameraTarget{-140.0f, 144.0f, 0.0f};
constexpr int32_t kLoadingShowFlag = 16;
constexpr int32_t kLoadingEffectLayer = 16;
constexpr uint32_t kReloadEveryPart = 0xFFFFFFFF;
constexpr uint32_t kStageMagFilter = 16;
constexpr uint32_t kStageMinFilter = 17;
constexpr uint32_t kFilterLinear = 2;

// One engine for the whole run, seeded at the first draw.
std::mt19937& Draws() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

// Gives 0 to count - 1, and 0 for an empty range, where the remainder would divide by zero.
int32_t DrawIndex(int32_t count) { return count > 0 ? static_cast<int32_t>(Draws()() % static_cast<uint32_t>(count)) : 0; }

// Reads the leading digits of the text: "12a" gives 12. An empty text, one without a leading
// digit, or "0" gives 1, so that scene 0 can always be drawn.
int32_t SceneCount() {
    const std::u16string& text = LookupTextF("GAME_LOADING_BG_NUM");
    int32_t n = 0;
    for (char16_t c : text) {
        // The bound stops the number before it can overflow: a value of at most 100000 takes one
        // more digit and ends no higher than 1000009.
        if (c < u'0' || c > u'9' || n > 100000) break;
        n = n * 10 + (c - u'0');
    }
    return n > 0 ? n : 1;
}

platform::Rect ClientRect() { return GetShellState().clientRect; }

CCharaMngForCli* LoadingCharaManager() { return CCharaMngForCli::Get(); }

CClientBaseChara* FindLoadingChara() {
    CCharaMngForCli* manager = LoadingCharaManager();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindLoadingModelChara()) : nullptr;
}

// Sets the near and far distances that shaders share; DrawEffectsIntoTarget uses it to go back to
// the main camera.
void UploadCameraConstants(const CCamera& camera) {
    const dxCamera& view = camera.GetViewRecord();
    SetCommonShaderConstants(view.nearZ, view.farZ);
}

}  // namespace

int32_t CLoadingModel::OnCreate() {
    platform::gfx::Device* device = GetEngineDevice();
    const platform::gfx::Format adapter = platform::gfx::D3DFMT_X8R8G8B8;
    // Without a device the target stays uncreated, and the drawing steps test for that.
    if (device != nullptr) {
        target_.Create(device, kLoadingTargetWidth, kLoadingTargetHeight, RenderTargetTextureFormatFor(adapter),
                       DepthStencilFormatFor(adapter));
    }
    ResetCamera();
    // The scene chosen when the last screen closed stands ready again.
    if (CClientBaseChara* chara = Chara(); !firstOpen_ && chara != nullptr) {
        chara->ReloadModel(kReloadEveryPart);
        chara->SetShowFlag(kLoadingShowFlag);
    } else {
        firstOpen_ = false;
        ChooseLoadingScene(-1);
    }
    SetPassThrough(1);
    // Has to follow the choice of the scene, whose number names the background file.
    LoadImages();
    GetFrameTimer().Resume();
    // A draw before the first Update then poses the character without advancing it.
    elapsed_ = 0;
    return CCtrlDialog::OnCreate();
}

// The viewport has the target's size, not the client area's; PoseCharaForClient makes up for the
// difference in shape.
void CLoadingModel::ResetCamera() {
    camera_.Init();
    camera_.SetMode(kLoadingCameraMode);
    camera_.SetViewport(static_cast<int32_t>(kLoadingTargetWidth), static_cast<int32_t>(kLoadingTargetHeight));
    camera_.SetZoom(1.0f);
    camera_.SetTarget(kLoadingCameraTarget);
    camera_.SetYaw(kLoadingCameraYaw);
    camera_.SetPitch(0.0f);
}

// Slot 0 is the background, 1 the bitmap at the bottom left, 2 the one at the bottom right. A file
// that cannot be opened leaves its slot empty and the screen is drawn without it. The paths array
// has three entries, so images_ must not have more slots.
void CLoadingModel::LoadImages() {
    char background[96];
    LeaveBackgroundPath(scene_, WideScreenFlag == 0, background);
    backgroundPath_ = background;
    const char* paths[3] = {background, "data/sprite/interface/nowload_BG1.bmp", "data/sprite/interface/nowload_logo.bmp"};
    for (size_t i = 0; i < images_.size(); ++i) {
        auto image = std::make_unique<CTextureFile>();
        if (!image->Open(paths[i])) {
            images_[i].reset();
            continue;
        }
        image->SetColorKey(kColourKey);
        images_[i] = std::move(image);
    }
}

int32_t CLoadingModel::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    const double lap = GetFrameTimer().Lap();
    // A zero or negative lap counts as no time, so motions and effects never run backwards.
    elapsed_ = lap > 0 ? static_cast<float>(lap) : 0.0f;
    return 1;
}

void CLoadingModel::OnClose() {
    target_.Release();
    // If the window closes in the middle of a drag, the mouse capture and the dragging flag must
    // go with it, or they would outlast the window.
    if (vanta::GetCaptureCtrl() == this) {
        vanta::ReleaseCtrlCapture();
        SetWindowModelDragging(0);
    }
    for (auto& image : images_) image.reset();
    // Prepares the character for the next opening. Its background is not loaded here; LoadImages
    // does that from scene_ in OnCreate.
    ChooseLoadingScene(-1);
    CCtrlDialog::OnClose();
}

// A negative n draws a scene at random, any other value is taken as it is. The old character is
// released first, which also clears record_, so a scene without a record ends with neither and
// PoseCharaForClient does nothing.
void CLoadingModel::ChooseLoadingScene(int32_t n) {
    scene_ = n < 0 ? DrawIndex(SceneCount()) : n;
    ReleaseLoadingChara();
    const LoadModelEntry* record = CLoadModelContainer::Instance().Find(scene_);
    if (record == nullptr) return;
    record_ = record;
    int32_t picture = record->pictureId;
    // The marker value doubles as the first picture of the random range: the result is the marker
    // plus 0 up to the count less 1.
    if (picture == kLoadingRandomPicture) picture += DrawIndex(kLoadingRandomPictureCount);
    // Comes after the random draw so that the player's option overrides both a fixed and a random
    // picture.
    if (GetClientSettings().block.OptionValues[kOptionLoadingModel] == 1) picture = 0;
    SetupLoadingModel(picture, record->motion);
    if (CClientBaseChara* chara = Chara()) chara->StartScaleChange(record->scale, 0.0f);
}

CClientBaseChara* CLoadingModel::Chara() const { return FindLoadingChara(); }

// record_ is cleared together with the character, and also when there is no manager, so no record
// is left without its character.
void CLoadingModel::ReleaseLoadingChara() {
    if (CCharaMngForCli* manager = LoadingCharaManager()) manager->ReleaseWindowChara(kLoadingCharaId);
    record_ = nullptr;
}

void CLoadingModel::SetupLoadingModel(int32_t pictureId, int32_t motion) {
    CCharaMngForCli* manager = LoadingCharaManager();
    if (manager == nullptr) return;
    if (FindLoadingChara() == nullptr) manager->CreateLoadingChara();
    // Looked up again, because the creation may have failed or there may have been a character
    // already.
    CClientBaseChara* chara = FindLoadingChara();
    if (chara == nullptr) return;
    // An id without an entry is no error: the character keeps the parts it has.
    if (const CharaPartsDesc* look = CPictContainer::Instance().Find(static_cast<uint32_t>(pictureId))) {
        chara->ApplyPartsDesc(*look, false);
    }
    chara->ReloadModel(kReloadEveryPart);
    chara->SetForceMotion(true);
    // A motion from the record is played through CPlayer, so a character of another class starts
    // none. Motion 0 means one of the idle motions at random.
    if (motion != 0) {
        if (auto* player = dynamic_cast<CPlayer*>(chara)) player->PlayActionWithRide(motion, 1, true, false);
    } else {
        const int32_t idle = kLoadingIdleMotions[DrawIndex(static_cast<int32_t>(std::size(kLoadingIdleMotions)))];
        chara->PlayMotion(idle, true, 0, true, false, false);
    }
    chara->SetShowFlag(kLoadingShowFlag);
}

// The character stands where its record puts it, narrowed by the client
// area's shape against the target's, so the stretch over the client area
// leaves it in its proportions.
void CLoadingModel::PoseCharaForClient() {
    const platform::Rect client = ClientRect();
    CClientBaseChara* chara = Chara();
    // A client area without width or height would divide by zero below; the character's time
    // stands still meanwhile.
    if (chara == nullptr || record_ == nullptr || client.Width() <= 0 || client.Height() <= 0) return;
    const float clientAspect = static_cast<float>(client.Width()) / static_cast<float>(client.Height());
    const float targetAspect = static_cast<float>(kLoadingTargetWidth) / static_cast<float>(kLoadingTargetHeight);
    // For a target of shape 1.6 and a client area of 2.0, f is 0.8. The stretch widens the image
    // by 2.0 / 1.6 = 1.25, and 0.8 * 1.25 = 1 restores the width. The height needs no factor, so y
    // keeps s and posY.
    const float f = targetAspect / clientAspect;
    const float s = chara->GetCurrentScale();
    chara->SetScaleVec(f * s, s, f * s);
    chara->SetPosition(f * record_->posX, record_->posY, f * record_->posZ);
    chara->Update(elapsed_);
}

void CLoadingModel::DrawBackgroundIntoTarget() {
    platform::gfx::Device* device = GetEngineDevice();
    // Begin is tested last, so that once it has succeeded no early return can skip the matching
    // End.
    if (device == nullptr || !target_.IsCreated() || !images_[0] || !target_.Begin(device)) return;
    SetDefaultRenderStates();
    SetTextureStageStateCached(0, kStageMagFilter, kFilterLinear);
    SetTextureStageStateCached(0, kStageMinFilter, kFilterLinear);
    const FloatRect whole{0, 0, static_cast<float>(kLoadingTargetWidth), static_cast<float>(kLoadingTargetHeight)};
    DrawImagePartsStretched(images_[0]->PartCount(), images_[0]->Parts().data(), whole, 0.0f, 0xFFFFFFFF, 0.0f,
                            false, false);
    UnbindAllTextures();
    target_.End(device);
}

void CLoadingModel::DrawCharaIntoTarget() {
    CCharaMngForCli* manager = LoadingCharaManager();
    CClientBaseChara* chara = Chara();
    if (manager == nullptr || chara == nullptr || !target_.IsCreated()) return;
    DrawInsidePreviewTarget(&target_, &camera_, [&] {
        // Nothing else clears the target's depth: the character is tested
        // against a cleared depth surface, not against what it held before.
        if (platform::gfx::Device* device = GetEngineDevice()) {
            // Clears depth alone, to the farthest value; clearing colour as well would wipe out
            // the background just drawn.
            device->Clear({}, platform::gfx::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        }
        manager->DrawPreviewCharacter(chara, &camera_);
    });
}

void CLoadingModel::DrawEffectsIntoTarget() {
    CEffectManager* effects = CEffectManager::Global();
    if (effects == nullptr || !target_.IsCreated()) return;
    // The map load sets up its effects holding the containers, which the
    // effects' update reads: while it does, the effects wait a frame (waiting
    // for the section here would lock the effect manager against the load).
    LockKeeper_TryContainer containers;
    // In a skipped frame the effects are neither advanced nor drawn. The time is not made up,
    // since the next Update overwrites elapsed_.
    if (!containers.Held()) return;
    const bool drawn = DrawInsidePreviewTarget(&target_, &camera_, [&] {
        SetEffectViewPlanesFromCamera(camera_);
        const int32_t viewport[4] = {0, 0, camera_.GetViewportWidth(), camera_.GetViewportHeight()};
        // The view is handed over before the update and the draw, so both work with the loading
        // camera of this frame.
        effects->SetView(camera_.GetViewRecord().position, camera_.GetTargetPtr(), viewport);
        effects->UpdateAll(elapsed_);
        effects->Draw(kLoadingEffectLayer);
    });
    // What is drawn later expects the main camera's distances in the shared constants, so they are
    // put back after the loading camera was in use.
    if (drawn) UploadCameraConstants(GetMainCamera());
}

// The target fills the client area whatever its shape; the two bitmaps keep their own size and
// come afterwards so that they lie on top.
void CLoadingModel::DrawOverClientArea() {
    const platform::Rect client = ClientRect();
    if (target_.IsCreated()) {
        SetTextureStageStateCached(0, kStageMagFilter, kFilterLinear);
        SetTextureStageStateCached(0, kStageMinFilter, kFilterLinear);
        const ImageRect source{0, 0, static_cast<int32_t>(kLoadingTargetWidth), static_cast<int32_t>(kLoadingTargetHeight)};
        const FloatRect destination{static_cast<float>(client.left), static_cast<float>(client.top),
                                    static_cast<float>(client.right), static_cast<float>(client.bottom)};
        DrawTextureStretched(target_.GetTexture(), kLoadingTargetWidth, kLoadingTargetHeight, source, destination,
                             0.0f, 0xFFFFFFFF, 0.0f, false, false);
    }
    if (images_[1]) {
        // With a client bottom of 900 and a bitmap 100 high, y is 800. A bottom of 0 gives 0
        // instead of a negative place.
        DrawSceneImage(images_[1], static_cast<float>(client.left),
                     static_cast<float>(client.bottom == 0 ? 0 : client.bottom - images_[1]->Height()));
    }
    if (images_[2]) {
        DrawSceneImage(images_[2], static_cast<float>(client.right == 0 ? 0 : client.right - images_[2]->Width()),
                     static_cast<float>(client.bottom == 0 ? 0 : client.bottom - images_[2]->Height()));
    }
}

void CLoadingModel::DrawPass(int32_t pass) {
    // The pose comes first, as it also advances the motion; the background goes before the
    // character because it covers the whole target.
    if (pass == kPassChar) {
        PoseCharaForClient();
        DrawBackgroundIntoTarget();
        DrawCharaIntoTarget();
    } else if (pass == kPassEffect) {
        DrawEffectsIntoTarget();
    } else if (pass == kPass2DSecond) {
        DrawOverClientArea();
    }
}

// The object lives on between openings, which is how scene_, record_ and firstOpen_ carry the
// prepared scene over.
CLoadingModel& GetLoadingModel() {
    static CLoadingModel model;
    return model;
}

const char* LeaveBackgroundPath(int32_t number, bool fourByThree, char (&out)[96]) {
    std::snprintf(out, sizeof out,
                  fourByThree ? "data/sprite/interface/nowload_BGBASE%02d_1280_960.bmp"
                              : "data/sprite/interface/nowload_BGBASE%02d.bmp",
                  number);
    // Scene 0 has a file name without a number: "nowload_BGBASE00.bmp" becomes
    // "nowload_BGBASE.bmp", while scene 3 keeps "03". The ranges overlap, hence memmove, and the
    // extra byte moves the terminating zero too.
    if (char* zeros = std::strstr(out, "00")) std::memmove(zeros, zeros + 2, std::strlen(zeros + 2) + 1);
    return out;
}
