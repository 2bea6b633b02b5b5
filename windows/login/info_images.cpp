#include "windows/login/info_images.h"

#include "app/client_entry.h"
#include "engine3d/image_draw.h"
#include "platform/os/clock.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

constexpr int32_t kPictureArchive = 6;
constexpr uint32_t kMagentaKey = 0xFFFF00FF;
constexpr uint32_t kPinnedExStyle = 8;
constexpr int32_t kPictureKind = 4;
constexpr uint32_t kVisibleStyle = 0x10000000;
constexpr uint32_t kShowWindowFlag = 0x40;
constexpr int32_t kEdgeGap = 2;
constexpr int32_t kTopGap = 20;

vanta::CCtrlBase* Desktop() { return vanta::CCtrlBase::GetDesktop(); }

}  // namespace

CImageInfoWindow::CImageInfoWindow(const char* picture, int32_t placement, int32_t widthShare)
    : picture_(picture), placement_(placement), widthShare_(widthShare) {}

CImageInfoWindow::~CImageInfoWindow() {
    if (IsCreated()) DestroyCtrl();
}

bool CImageInfoWindow::Show(uint32_t displayMs) {
    if (IsCreated()) {
        Activate();
        displayMs_ = displayMs;
        return true;
    }
    vanta::CCtrlBase* desktop = Desktop();
    if (desktop == nullptr) return false;
    if (!CCtrlWindow::Create(kPinnedExStyle, kPictureKind, u"", kVisibleStyle, vanta::Rect{0, 0, 0, 0}, desktop,
                             kInfoImageWindowId, nullptr) ||
        !OnCreate() || !IsCreated()) {
        return false;
    }
    displayMs_ = displayMs;
    SetPinned(1);
    layer = 1;
    return true;
}

int32_t CImageInfoWindow::OnCreate() {
    if (!LoadImage()) {
        Destroy();  // a picture that cannot be opened closes its window at once
        return 0;
    }
    openedMs_ = platform::TimeGetTime();
    displayMs_ = 0;
    return CCtrlDialog::OnCreate();
}

bool CImageInfoWindow::LoadImage() {
    image_ = std::make_unique<CTextureFile>();
    if (!image_->OpenFromPack(kPictureArchive, picture_)) {
        image_.reset();
        return false;
    }
    image_->SetColorKey(kMagentaKey);
    Layout();
    return true;
}

// Scaled to the share of the desktop width (aspect kept), at the top right;
// the game-information picture to the left of the rating, the company's
// below it.
void CImageInfoWindow::Layout() {
    vanta::CCtrlBase* desktop = Desktop();
    if (desktop == nullptr || !image_ || image_->Width() <= 0) return;
    desktopWidth_ = desktop->Width();
    desktopHeight_ = desktop->Height();
    const int32_t w = image_->Width();
    const int32_t h = image_->Height();
    const int32_t W = widthShare_ > 0 ? static_cast<int32_t>(desktopWidth_ * (widthShare_ * 0.01)) : w;
    const int32_t H = widthShare_ > 0 ? h * W / w : h;
    const vanta::Rect rating = GetExeGradeInfoImage().rect;
    int32_t x = desktopWidth_ - W - kEdgeGap;
    int32_t y = kTopGap;
    if (placement_ == 3) {
        x = rating.left - W - kEdgeGap;
        y = rating.top;
    } else if (placement_ == 4) {
        y = rating.bottom + kEdgeGap;
    }
    SetWindowPos(0, x, y, W, H, kShowWindowFlag);
}

int32_t CImageInfoWindow::Update() {
    vanta::CCtrlBase* desktop = Desktop();
    if (ImageLoaded() && desktop != nullptr &&
        (desktop->Width() != desktopWidth_ || desktop->Height() != desktopHeight_)) {
        Layout();
    }
    if (displayMs_ != 0 && openedMs_ + displayMs_ < platform::TimeGetTime()) {
        Destroy();
        return 0;
    }
    return CCtrlDialog::Update();
}

void CImageInfoWindow::Draw() {
    CCtrlDialog::Draw();
    if (!ImageLoaded()) return;
    const vanta::Rect r = GetAbsRect();
    const FloatRect destination{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                                static_cast<float>(r.bottom)};
    DrawImagePartsStretched(image_->PartCount(), image_->Parts().data(), destination, 0.0f, 0xFFFFFFFF, 0.0f, false,
                            false);
}

void CImageInfoWindow::OnClose() {
    image_.reset();
    CCtrlDialog::OnClose();
}

CImageInfoWindow& GetExeGradeInfoImage() {
    static CImageInfoWindow window("exe_gradeinfo.tga", 2, 15);
    return window;
}

CImageInfoWindow& GetGameInfoImage() {
    static CImageInfoWindow window("exe_gameinfo.tga", 3, 15);
    return window;
}

CImageInfoWindow& GetCoInfoImage() {
    static CImageInfoWindow window("exe_co_info.tga", 4, 25);
    return window;
}

bool OpenExeGradeInfoImage(uint32_t displayMs) { return GetExeGradeInfoImage().Show(displayMs); }
bool OpenGameInfoImage(uint32_t displayMs) { return GetGameInfoImage().Show(displayMs); }
bool OpenCoInfoImage(uint32_t displayMs) { return GetCoInfoImage().Show(displayMs); }

void CloseExeGradeInfoImage() {
    if (GetExeGradeInfoImage().IsCreated()) GetExeGradeInfoImage().Destroy();
}
void CloseGameInfoImage() {
    if (GetGameInfoImage().IsCreated()) GetGameInfoImage().Destroy();
}
void CloseCoInfoImage() {
    if (GetCoInfoImage().IsCreated()) GetCoInfoImage().Destroy();
}

void OpenLoginInfoImages() {
    if (!IsTextSwitchOn("LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN")) return;
    OpenExeGradeInfoImage(0);
    OpenGameInfoImage(0);
    OpenCoInfoImage(0);
}
