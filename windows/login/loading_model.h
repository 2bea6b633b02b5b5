#pragma once
// The loading screen: one full-screen window held by a count while a map
// loads. Its background and the scene's posed character (window character
// 320013, seen through a camera of its own) with its effects go into an
// off-screen render target of its own that the 2D pass stretches over the
// client area, with a decoration at the bottom left and a logo at the bottom
// right; the scene (background number and the posed character) for the next
// screen is chosen when the current one closes, so its model loads while
// the screen is hidden.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/render_target.h"
#include "engine3d/texture_file.h"
#include "field/camera.h"
#include "ui/toolkit/ctrl_dialog.h"

class CClientBaseChara;
struct LoadModelEntry;

constexpr int32_t kLoadingWindowId = 12100;
constexpr uint32_t kLoadingTargetWidth = 2400;
constexpr uint32_t kLoadingTargetHeight = 1800;
// The picture id whose 14 consecutive appearances are drawn from at random.
constexpr int32_t kLoadingRandomPicture = 41174001;
constexpr int32_t kLoadingRandomPictureCount = 14;

constexpr int32_t kLoadingCharaId = 320013;
// The motions a scene without its own action draws from.
inline constexpr int32_t kLoadingIdleMotions[] = {1, 3, 4, 12, 6, 7, 26, 29, 30, 34};

class CLoadingModel : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    void Draw() override {}
    int32_t Update() override;
    void OnClose() override;

    // The passes it draws while it is open: 4 the background and the posed
    // character into its render target, 6 the scene's effects into it, 10
    // the target over the client area with the two corner pictures.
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
    // The posed character, or null. The character manager owns it (and may
    // end it with its own end), so it is looked up on each use.
    CClientBaseChara* Chara() const;
    const CCamera& Camera() const { return camera_; }
    bool IsImageLoaded(int32_t i) const { return images_[static_cast<size_t>(i)] != nullptr; }
    const std::string& BackgroundPath() const { return backgroundPath_; }
    float Elapsed() const { return elapsed_; }
    const dxRenderTarget& Target() const { return target_; }

private:
    void LoadImages();
    void ResetCamera();
    void PoseCharaForClient();
    void DrawBackgroundIntoTarget();
    void DrawCharaIntoTarget();
    void DrawEffectsIntoTarget();
    void DrawOverClientArea();

    bool shown_ = false;
    bool firstOpen_ = true;
    int32_t scene_ = 0;
    const LoadModelEntry* record_ = nullptr;
    CCamera camera_;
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
