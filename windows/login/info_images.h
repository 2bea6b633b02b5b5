#pragma once
// Pictures laid over everything for a while. CImageInfoWindow: the rating
// and game-information pictures of the opening and login screens and the
// play-time grade picture (archive pictures scaled to a share of the desktop
// width at the top right), and the named picture the server opens with a
// title (a loose picture centred, scaled to shares of the desktop); each
// stays for its display time (0: until closed) and follows the desktop's
// size. CSimpleImageWindow: a loose picture at its own size at an edge or the
// centre of the screen for a number of milliseconds.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture.h"
#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kInfoImageWindowId = 3590;

class CImageInfoWindow final : public CCtrlDialog {
public:
    CImageInfoWindow(const char* picture, int32_t placement, int32_t widthShare, int32_t heightShare = 0);
    ~CImageInfoWindow() override;

    // Opens the window, or sets the display time of the open one (its
    // opening time stays); false when the picture cannot be opened.
    bool Show(uint32_t displayMs);
    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    // The named picture: "data/sprite/" + picture, placement 0.
    void SetNamedPicture(const std::u16string& picture, int32_t widthShare, int32_t heightShare);
    const std::string& Picture() const { return picture_; }
    bool ImageLoaded() const { return image_ && image_->IsLoaded(); }

private:
    bool LoadImage();
    void Layout();

    std::string picture_;
    int32_t placement_;
    int32_t widthShare_;
    int32_t heightShare_;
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
// The play-time grade picture ("gradeinfo.tga"); it ends by its display time.
bool OpenGradeInfoImage(uint32_t displayMs);
CImageInfoWindow& GetGradeInfoImage();

// The named picture: replaces any open one; it stays until closed. False when
// the picture cannot be opened (its window closes at once).
bool OpenInfoImage(const std::u16string& picture, const std::u16string& title, int32_t widthShare,
                   int32_t heightShare);
void CloseInfoImage();
CImageInfoWindow& GetNamedInfoImage();

// Placement flags of the plain picture: no vertical bit centres vertically,
// no horizontal bit horizontally.
constexpr int32_t kSimpleImageTop = 1;
constexpr int32_t kSimpleImageBottom = 2;
constexpr int32_t kSimpleImageLeft = 4;
constexpr int32_t kSimpleImageRight = 8;

class CSimpleImageWindow final : public CCtrlDialog {
public:
    static CSimpleImageWindow& Instance();
    ~CSimpleImageWindow() override;

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }

    // Loads the picture of the stored path ("data/sprite/" + path, magenta
    // transparent); a picture that cannot be read leaves no texture.
    void LoadImage();
    // Device loss and restore.
    void ReleaseImage();
    void Reload();
    bool HasTexture() const;
    // Where Draw puts the picture on the desktop (empty without a texture).
    vanta::Rect PictureRect() const;

    std::u16string path;
    uint32_t displayMs = 0;
    uint32_t openedMs = 0;
    int32_t placement = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

private:
    dxMHTexCache texture_;
};

// Opens (or reuses) the plain picture and restarts its time.
void OpenSimpleImage(const std::u16string& path, uint32_t displayMs);
void SetSimpleImagePlacement(int32_t flags, int32_t x, int32_t y);
void CloseSimpleImage();
bool IsSimpleImageOpen();
