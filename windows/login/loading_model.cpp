#include "windows/login/loading_model.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "services/device_formats.h"
#include "services/frame_clock.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/misc_tables.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "engine3d/ui_pass_states.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/scene_images.h"

namespace {

constexpr uint32_t kColourKey = 0xFFFF00FF;
constexpr int32_t kOptionLoadingModel = 35;
// The idle motions a scene without its own motion draws from.
constexpr int32_t kIdleMotions[] = {1, 3, 4, 12, 6, 7, 26, 29, 30, 34};
constexpr uint32_t kStageMagFilter = 16;
constexpr uint32_t kStageMinFilter = 17;
constexpr uint32_t kFilterLinear = 2;

std::mt19937& Draws() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

int32_t DrawIndex(int32_t count) { return count > 0 ? static_cast<int32_t>(Draws()() % static_cast<uint32_t>(count)) : 0; }

int32_t SceneCount() {
    const std::u16string& text = LookupTextF("GAME_LOADING_BG_NUM");
    int32_t n = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9' || n > 100000) break;
        n = n * 10 + (c - u'0');
    }
    return n > 0 ? n : 1;
}

platform::Rect ClientRect() { return GetShellState().clientRect; }

}  // namespace

int32_t CLoadingModel::OnCreate() {
    platform::gfx::Device* device = GetEngineDevice();
    const platform::gfx::Format adapter = platform::gfx::D3DFMT_X8R8G8B8;
    if (device != nullptr) {
        target_.Create(device, kLoadingTargetWidth, kLoadingTargetHeight, RenderTargetTextureFormatFor(adapter),
                       DepthStencilFormatFor(adapter));
    }
    if (firstOpen_ || !hasChara_) {
        firstOpen_ = false;
        ChooseLoadingScene(-1);
    }
    SetPassThrough(1);
    LoadImages();
    GetFrameTimer().Resume();
    elapsed_ = 0;
    return CCtrlDialog::OnCreate();
}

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
    elapsed_ = lap > 0 ? static_cast<float>(lap) : 0.0f;
    return 1;
}

void CLoadingModel::OnClose() {
    target_.Release();
    for (auto& image : images_) image.reset();
    ChooseLoadingScene(-1);
    CCtrlDialog::OnClose();
}

void CLoadingModel::ChooseLoadingScene(int32_t n) {
    scene_ = n < 0 ? DrawIndex(SceneCount()) : n;
    ReleaseLoadingChara();
    const LoadModelEntry* record = CLoadModelContainer::Instance().Find(scene_);
    if (record == nullptr) return;
    record_ = record;
    int32_t picture = record->pictureId;
    if (picture == kLoadingRandomPicture) picture += DrawIndex(kLoadingRandomPictureCount);
    if (GetClientSettings().block.OptionValues[kOptionLoadingModel] == 1) picture = 0;
    SetupLoadingModel(picture, record->motion);
    chara_.scale = record->scale;
}

void CLoadingModel::ReleaseLoadingChara() {
    hasChara_ = false;
    chara_ = LoadingCharaPose{};
    record_ = nullptr;
}

void CLoadingModel::SetupLoadingModel(int32_t pictureId, int32_t motion) {
    hasChara_ = true;
    chara_.pictureId = pictureId;
    chara_.motion = motion;
    chara_.idleMotion = motion == 0 ? kIdleMotions[DrawIndex(static_cast<int32_t>(std::size(kIdleMotions)))] : -1;
}

void CLoadingModel::DrawBackgroundIntoTarget() {
    platform::gfx::Device* device = GetEngineDevice();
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
        DrawSceneImage(images_[1], static_cast<float>(client.left),
                     static_cast<float>(client.bottom == 0 ? 0 : client.bottom - images_[1]->Height()));
    }
    if (images_[2]) {
        DrawSceneImage(images_[2], static_cast<float>(client.right == 0 ? 0 : client.right - images_[2]->Width()),
                     static_cast<float>(client.bottom == 0 ? 0 : client.bottom - images_[2]->Height()));
    }
}

void CLoadingModel::DrawPass(int32_t pass) {
    if (pass == kPassChar) {
        DrawBackgroundIntoTarget();
    } else if (pass == kPass2DSecond) {
        DrawOverClientArea();
    }
}

CLoadingModel& GetLoadingModel() {
    static CLoadingModel model;
    return model;
}

const char* LeaveBackgroundPath(int32_t number, bool fourByThree, char (&out)[96]) {
    std::snprintf(out, sizeof out,
                  fourByThree ? "data/sprite/interface/nowload_BGBASE%02d_1280_960.bmp"
                              : "data/sprite/interface/nowload_BGBASE%02d.bmp",
                  number);
    if (char* zeros = std::strstr(out, "00")) std::memmove(zeros, zeros + 2, std::strlen(zeros + 2) + 1);
    return out;
}
