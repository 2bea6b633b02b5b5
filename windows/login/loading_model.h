#pragma once
// The loading screen: one full-screen window held by a count while a map
// loads. Its background goes through an off-screen render target of its own
// that the 2D pass stretches over the client area, with a decoration at the
// bottom left and a logo at the bottom right; the scene (background number
// and the posed character's record) for the next screen is chosen when the
// current one closes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/render_target.h"
#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_dialog.h"

struct LoadModelEntry;

constexpr int32_t kLoadingWindowId = 12100;
constexpr uint32_t kLoadingTargetWidth = 2400;
constexpr uint32_t kLoadingTargetHeight = 1800;
// The picture id whose 14 consecutive appearances are drawn from at random.
constexpr int32_t kLoadingRandomPicture = 41174001;
constexpr int32_t kLoadingRandomPictureCount = 14;

// The posed character of the scene: the appearance and motion it is given.
struct LoadingCharaPose {
    int32_t pictureId = 0;
    int32_t motion = 0;       // an action id; 0 picks one of the idle motions
    int32_t idleMotion = -1;  // the idle motion drawn when motion is 0
    float scale = 1.0f;
};

class CLoadingModel : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    void Draw() override {}
    int32_t Update() override;
    void OnClose() override;

    // The passes it draws while it is open: 4 the background into its render
    // target, 6 the scene's effects, 10 the target over the client area with
    // the two corner pictures.
    void DrawPass(int32_t pass);
    // n < 0: a scene drawn at random among "GAME_LOADING_BG_NUM"; else scene n.
    void ChooseLoadingScene(int32_t n);
    void ReleaseLoadingChara();
    int32_t GetSceneIndex() const { return scene_; }
    void SetupLoadingModel(int32_t pictureId, int32_t motion);

    // Open between OpenLoadingScreen and its last release (with or without
    // an interface to create the window on).
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    const LoadModelEntry* Record() const { return record_; }
    const LoadingCharaPose* Chara() const { return hasChara_ ? &chara_ : nullptr; }
    bool IsImageLoaded(int32_t i) const { return images_[static_cast<size_t>(i)] != nullptr; }
    const std::string& BackgroundPath() const { return backgroundPath_; }
    float Elapsed() const { return elapsed_; }
    const dxRenderTarget& Target() const { return target_; }

private:
    void LoadImages();
    void DrawBackgroundIntoTarget();
    void DrawOverClientArea();

    bool shown_ = false;
    bool firstOpen_ = true;
    int32_t scene_ = 0;
    const LoadModelEntry* record_ = nullptr;
    bool hasChara_ = false;
    LoadingCharaPose chara_;
    std::array<std::unique_ptr<CTextureFile>, 3> images_;
    std::string backgroundPath_;
    float elapsed_ = 0;
    dxRenderTarget target_;
};

CLoadingModel& GetLoadingModel();

// The background picture's path for background number n of count (the first
// "00" removed, so number 0 names the file without digits); the loading
// screen and the shell's leave screen draw it.
const char* LeaveBackgroundPath(int32_t number, bool fourByThree, char (&out)[96]);
