/*
 * Shows pictures in windows above the game, in two independent ways. The first kind opens an image
 * in OnCreate, works out its place from the desktop's size, and lets Update redo that place when
 * the desktop changes and close the window when its time is up. Its windows are function statics,
 * so their settings outlive a closing while the image is loaded anew at the next opening. The
 * second kind is a single window whose public fields the free functions write; its rectangle is
 * computed afresh at each draw, so nothing has to be laid out again.
 */
#include "windows/login/info_images.h"

#include <algorithm>

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "core/archive/data_archive.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/image_draw.h"
#include "platform/os/clock.h"
#include "ui/toolkit/ctrl_base.h"
#include "game/partner_protect.h"

namespace {

constexpr int32_t kPictureArchive = 6;
constexpr uint32_t kMagentaKey = 0xFFFF00FF;
constexpr uint32_t kPinnedExStyle = 8;
constexpr int32_t kPictureKind = 4;
constexpr uint32_t kVisibleStyle = 0x10000000;
constexpr int32_t kEdgeGap = 2;
constexpr int32_t kTopGap = 20;
constexpr uint32_t kNamedStyle = 0x12C00000;
constexpr int32_t kCaptionHeight = 16;
constexpr size_t kPathBytes = 260;
constexpr uint32_t kSimpleStyle = 0x10000000;
constexpr int32_t kSimpleId = 16;
const char kSpriteFolder[] = "data/sprite/";

// The share (percent) of a desktop extent; the server's shares can be any
// number, the result stays a size a window can have.
int32_t ShareOf(int32_t extent, int32_t share) {
    // The cap is applied while the value is still a double, because converting a double too large
    // for int32_t is undefined. 25 percent of 1920 gives 480; a share of 2000000000 would give
    // 38400000000 and comes out as 65535. Layout keeps shares of 0 and below away from here.
    constexpr double kLargest = 65535.0;
    return static_cast<int32_t>(std::min(extent * (share * 0.01), kLargest));
}

// "data/sprite/" + the picture in the system code page; empty when too long
// or when the name (the server's) would leave the sprite folder.
std::string SpritePath(const std::u16string& picture) {
    // A ".." is refused wherever it stands, so a plain name such as "a..b" fails too. The colon
    // test covers drive letters.
    if (picture.empty() || picture.front() == u'/' || picture.front() == u'\\' ||
        picture.find(u"..") != std::u16string::npos || picture.find(u':') != std::u16string::npos) {
        return {};
    }
    char narrow[kPathBytes];
    if (WideToAnsi(picture.c_str(), narrow, static_cast<int>(sizeof narrow)) <= 0) return {};
    std::string path = std::string(kSpriteFolder) + narrow;
    // The folder takes 12 bytes, so a name of up to 247 bytes passes and leaves room for a
    // terminating zero within 260.
    return path.size() < kPathBytes ? path : std::string();
}

vanta::CCtrlBase* Desktop() { return vanta::CCtrlBase::GetDesktop(); }

}  // namespace

CImageInfoWindow::CImageInfoWindow(const char* picture, int32_t placement, int32_t widthShare, int32_t heightShare)
    : picture_(picture), placement_(placement), widthShare_(widthShare), heightShare_(heightShare) {}

// Stores the values and loads nothing; they take effect when the window is next created. A refused
// name leaves picture_ empty, which LoadImage treats as a picture that cannot be opened.
void CImageInfoWindow::SetNamedPicture(const std::u16string& picture, int32_t widthShare, int32_t heightShare) {
    placement_ = 0;
    picture_ = SpritePath(picture);
    widthShare_ = widthShare;
    heightShare_ = heightShare;
}

CImageInfoWindow::~CImageInfoWindow() {
    if (IsCreated()) DestroyCtrl();
}

// For an open window the new time still counts from the first opening: opened at 1000 ms and
// called again at 4000 with 5000, it ends after 6000, not 9000.
bool CImageInfoWindow::Show(uint32_t displayMs) {
    if (IsCreated()) {
        Activate();
        displayMs_ = displayMs;
        return true;
    }
    vanta::CCtrlBase* desktop = Desktop();
    if (desktop == nullptr) return false;
    // IsCreated is asked again after OnCreate, since OnCreate destroys the window when the picture
    // fails to load. The empty rectangle does no harm: Layout sets the real one.
    if (!CCtrlWindow::Create(kPinnedExStyle, kPictureKind, u"", kVisibleStyle, vanta::Rect{0, 0, 0, 0}, desktop,
                             kInfoImageWindowId, nullptr) ||
        !OnCreate() || !IsCreated()) {
        return false;
    }
    // Must come after OnCreate, which sets the display time to 0.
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
    // The object is reused, so a time left from the last showing would make Update close the new
    // one. The named picture sets no time afterwards and therefore stays open.
    openedMs_ = platform::TimeGetTime();
    displayMs_ = 0;
    return CCtrlDialog::OnCreate();
}

// Placement 0 reads a loose file, the other placements an entry of the picture archive. On failure
// image_ is emptied again, so ImageLoaded is false and Draw and Update leave the picture alone.
bool CImageInfoWindow::LoadImage() {
    image_ = std::make_unique<CTextureFile>();
    const bool opened = placement_ == 0 ? !picture_.empty() && image_->Open(picture_)
                                        : image_->OpenFromPack(kPictureArchive, picture_);
    if (!opened) {
        image_.reset();
        return false;
    }
    image_->SetColorKey(kMagentaKey);
    Layout();
    return true;
}

// The named picture: centred, scaled to the shares of the desktop (its own
// size for a share of 0). The others: scaled to the share of the desktop
// width (aspect kept) at the top right; the game-information picture to the
// left of the rating, the company's below it.
void CImageInfoWindow::Layout() {
    vanta::CCtrlBase* desktop = Desktop();
    // The width test also guards the division by w further down.
    if (desktop == nullptr || !image_ || image_->Width() <= 0) return;
    // Remembered so that Update can tell when the desktop has changed size.
    desktopWidth_ = desktop->Width();
    desktopHeight_ = desktop->Height();
    const int32_t w = image_->Width();
    const int32_t h = image_->Height();
    const int32_t W = widthShare_ > 0 ? ShareOf(desktopWidth_, widthShare_) : w;
    if (placement_ == 0) {
        const int32_t H = heightShare_ > 0 ? ShareOf(desktopHeight_, heightShare_) : h;
        const int32_t caption = HasCaption() ? kCaptionHeight : 0;
        // The window grows by the caption so that the picture keeps its full height H; Draw skips
        // the same 16 rows at the top.
        SetWindowPos(0, (desktopWidth_ - W) / 2, (desktopHeight_ - H) / 2, W, H + caption, vanta::kShowWindow);
        return;
    }
    // Multiplies before dividing, as h / w alone would drop to 0 for a wide picture. An 800 x 400
    // picture at 25 percent of a 1600 desktop gets W = 400 and H = 400 * 400 / 800 = 200, and
    // stands at x = 1600 - 400 - 2 = 1198, y = 20.
    const int32_t H = widthShare_ > 0 ? h * W / w : h;
    // Placements 3 and 4 are measured from the rating window's rectangle, so the rating has to be
    // laid out before them. Placements 1 and 2 keep the top right corner.
    const vanta::Rect rating = GetExeGradeInfoImage().rect;
    int32_t x = desktopWidth_ - W - kEdgeGap;
    int32_t y = kTopGap;
    if (placement_ == 3) {
        x = rating.left - W - kEdgeGap;
        y = rating.top;
    } else if (placement_ == 4) {
        y = rating.bottom + kEdgeGap;
    }
    SetWindowPos(0, x, y, W, H, vanta::kShowWindow);
}

int32_t CImageInfoWindow::Update() {
    vanta::CCtrlBase* desktop = Desktop();
    if (ImageLoaded() && desktop != nullptr &&
        (desktop->Width() != desktopWidth_ || desktop->Height() != desktopHeight_)) {
        Layout();
    }
    // A time of 0 never ends. Otherwise the window closes at the first update later than the sum:
    // opened at 1000 with 5000, 6000 still shows it and 6001 does not. The return skips the base
    // update for a window just destroyed.
    if (displayMs_ != 0 && openedMs_ + displayMs_ < platform::TimeGetTime()) {
        Destroy();
        return 0;
    }
    return CCtrlDialog::Update();
}

void CImageInfoWindow::Draw() {
    // The base draws first, so the picture lies over whatever it paints.
    CCtrlDialog::Draw();
    if (!ImageLoaded()) return;
    vanta::Rect r = GetAbsRect();
    if (HasCaption()) r.top += kCaptionHeight;
    const FloatRect destination{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                                static_cast<float>(r.bottom)};
    DrawImagePartsStretched(image_->PartCount(), image_->Parts().data(), destination, 0.0f, 0xFFFFFFFF, 0.0f, false,
                            false);
}

// Gives the image back while the window is closed; OnCreate loads it again.
void CImageInfoWindow::OnClose() {
    image_.reset();
    CCtrlDialog::OnClose();
}

// Built at the first call, so Layout of the other pictures can ask for its rectangle whether or
// not this one was ever opened.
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

// The rating goes first because the other two take their position from it.
void OpenLoginInfoImages() {
    if (!IsTextSwitchOn("LOCAL_SYSTEM_DISP_GRADEIMG_OP_LOGIN")) return;
    OpenExeGradeInfoImage(0);
    OpenGameInfoImage(0);
    OpenCoInfoImage(0);
}

// Placement 1 has no branch of its own in Layout and lands in the same corner as the rating.
CImageInfoWindow& GetGradeInfoImage() {
    static CImageInfoWindow window("gradeinfo.tga", 1, 15);
    return window;
}

bool OpenGradeInfoImage(uint32_t displayMs) { return GetGradeInfoImage().Show(displayMs); }

CImageInfoWindow& GetNamedInfoImage() {
    static CImageInfoWindow window("", 0, 0);
    return window;
}

bool OpenInfoImage(const std::u16string& picture, const std::u16string& title, int32_t widthShare,
                   int32_t heightShare) {
    // Closing comes first so that the new name and shares meet a fresh creation, which is when the
    // picture is loaded. The old picture is therefore gone even when the call then fails.
    CloseInfoImage();
    vanta::CCtrlBase* desktop = Desktop();
    if (desktop == nullptr) return false;
    CImageInfoWindow& window = GetNamedInfoImage();
    window.SetNamedPicture(picture, widthShare, heightShare);
    // IsCreated is checked as well, because a failed load destroys the window during its creation.
    return window.Create(title.c_str(), kNamedStyle, vanta::Rect{0, 0, 0, 0}, desktop, kInfoImageWindowId) &&
           window.IsCreated();
}

void CloseInfoImage() {
    if (GetNamedInfoImage().IsCreated()) GetNamedInfoImage().Destroy();
}

// The plain picture.
CSimpleImageWindow& CSimpleImageWindow::Instance() {
    static CSimpleImageWindow window;
    return window;
}

CSimpleImageWindow::~CSimpleImageWindow() {
    if (IsCreated()) DestroyCtrl();
}

// Clears time, placement and offsets of the previous showing, so values set before the creation
// are lost; path is kept.
int32_t CSimpleImageWindow::OnCreate() {
    displayMs = 0;
    openedMs = 0;
    placement = 0;
    offsetX = 0;
    offsetY = 0;
    SetPassThrough(1);
    return CCtrlDialog::OnCreate();
}

void CSimpleImageWindow::LoadImage() {
    if (path.empty()) return;
    const std::string file = SpritePath(path);
    // The file is read into a buffer that GetReadBuffer hands out without naming an owner, so the
    // load lock spans both the reading and the texture's creation.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (file.empty() || !ReadFileToBuffer(file.c_str(), &size) || size == 0) {
        // Drops the former texture, or the old picture would go on showing under the new path.
        texture_.Release();
        return;
    }
    LockKeeper_Container container;
    // The loader function is a global setting: it is switched for this one texture and reset at
    // once, so that later textures are not loaded with the colour key.
    SetTextureLoaderFn(TextureLoaderColorKeyed);
    texture_ = dxMHTexCache::CreateFromMemory(file, GetReadBuffer(), size);
    SetTextureLoaderFn(nullptr);
}

void CSimpleImageWindow::ReleaseImage() { texture_.Release(); }

void CSimpleImageWindow::Reload() {
    if (IsCreated()) LoadImage();
}

// The cache object can exist without a device texture, so both are tested.
bool CSimpleImageWindow::HasTexture() const {
    const dxTexCacheObj* object = texture_.Get();
    return object != nullptr && object->texture.GetTexture() != nullptr;
}

vanta::Rect CSimpleImageWindow::PictureRect() const {
    vanta::CCtrlBase* desktop = Desktop();
    if (!HasTexture() || desktop == nullptr) return {};
    const dxTexture& t = texture_.Get()->texture;
    const int32_t tw = static_cast<int32_t>(t.width);
    const int32_t th = static_cast<int32_t>(t.height);
    const int32_t dw = desktop->Width();
    const int32_t dh = desktop->Height();
    // Left wins over right and top over bottom when both bits are set. With a 1600 x 900 desktop
    // and a 200 x 100 picture, right and bottom give 1400, 800, and no bits give 700, 400; the
    // offsets are added last and may push the picture off the screen.
    int32_t x = placement & kSimpleImageLeft ? 0 : placement & kSimpleImageRight ? dw - tw : (dw - tw) / 2;
    int32_t y = placement & kSimpleImageTop ? 0 : placement & kSimpleImageBottom ? dh - th : (dh - th) / 2;
    x += offsetX;
    y += offsetY;
    return vanta::Rect{x, y, x + tw, y + th};
}

int32_t CSimpleImageWindow::Update() {
    // Back after the stage hid the interface, unless the player hid it.
    if (!IsVisible() && ScreenshotMode == 0 && CPartnerProtectMng::IsInStage()) ShowWindow(1);
    // Subtracting unsigned values stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100
    // is 512 ms.
    if (displayMs > 0 && platform::TimeGetTime() - openedMs > displayMs) {
        Destroy();
        return 0;
    }
    return CCtrlDialog::Update();
}

// The place comes from PictureRect, not from the window's own rectangle, which stays at its
// creation size.
void CSimpleImageWindow::Draw() {
    if (!HasTexture()) return;
    const dxTexture& t = texture_.Get()->texture;
    const vanta::Rect r = PictureRect();
    const ImageRect source{0, 0, static_cast<int32_t>(t.width), static_cast<int32_t>(t.height)};
    DrawTextureStretched(t.GetTexture(), static_cast<int32_t>(t.width), static_cast<int32_t>(t.height), source,
                         FloatRect{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                                   static_cast<float>(r.bottom)},
                         0.0f, 0xFFFFFFFF, 0.0f, false, false);
}

void OpenSimpleImage(const std::u16string& path, uint32_t displayMs) {
    CSimpleImageWindow& window = CSimpleImageWindow::Instance();
    if (!window.IsCreated()) {
        vanta::CCtrlBase* desktop = Desktop();
        if (desktop == nullptr || !window.Create(u"", kSimpleStyle, vanta::Rect{0, 0, 100, 100}, desktop, kSimpleId)) {
            return;
        }
        window.CenterWindow();
    }
    // These are written after the creation because OnCreate zeroes the times; LoadImage comes last
    // as it reads path.
    window.layer = 1;
    window.path = path;
    window.displayMs = displayMs;
    window.openedMs = platform::TimeGetTime();
    window.LoadImage();
}

// Shows at the next draw. Call it after OpenSimpleImage, since creating the window resets all
// three values.
void SetSimpleImagePlacement(int32_t flags, int32_t x, int32_t y) {
    CSimpleImageWindow& window = CSimpleImageWindow::Instance();
    window.placement = flags;
    window.offsetX = x;
    window.offsetY = y;
}

void CloseSimpleImage() {
    CSimpleImageWindow& window = CSimpleImageWindow::Instance();
    if (window.IsCreated()) window.Destroy();
    // Outside the test on purpose: after the time ran out the window is gone, but the texture may
    // still be held.
    window.ReleaseImage();
}

bool IsSimpleImageOpen() { return CSimpleImageWindow::Instance().IsCreated(); }
