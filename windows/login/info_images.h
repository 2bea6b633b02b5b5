#pragma once
// The rating and game-information pictures laid over the opening and login
// screens: each shows an archive picture scaled to a share of the desktop
// width at the top right, stays for its display time (0: until closed), and
// follows the desktop's size.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kInfoImageWindowId = 3590;

class CImageInfoWindow final : public CCtrlDialog {
public:
    CImageInfoWindow(const char* picture, int32_t placement, int32_t widthShare);
    ~CImageInfoWindow() override;

    // Opens the window, or sets the display time of the open one (its
    // opening time stays); false when the picture cannot be opened.
    bool Show(uint32_t displayMs);
    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    const std::string& Picture() const { return picture_; }
    bool ImageLoaded() const { return image_ && image_->IsLoaded(); }

private:
    bool LoadImage();
    void Layout();

    std::string picture_;
    int32_t placement_;
    int32_t widthShare_;
    std::unique_ptr<CTextureFile> image_;
    int32_t desktopWidth_ = 0;
    int32_t desktopHeight_ = 0;
    uint32_t openedMs_ = 0;
    uint32_t displayMs_ = 0;
};

// The three pictures of the opening and login screens ("exe_gradeinfo.tga",
// "exe_gameinfo.tga", "exe_co_info.tga"), by display time in milliseconds.
bool OpenExeGradeInfoImage(uint32_t displayMs);
bool OpenGameInfoImage(uint32_t displayMs);
bool OpenCoInfoImage(uint32_t displayMs);
void CloseExeGradeInfoImage();
void CloseGameInfoImage();
void CloseCoInfoImage();
// The three, opened until closed, when the edition shows them at login
// ("LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN").
void OpenLoginInfoImages();
CImageInfoWindow& GetExeGradeInfoImage();
CImageInfoWindow& GetGameInfoImage();
CImageInfoWindow& GetCoInfoImage();
