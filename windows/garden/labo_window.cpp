// The elekitel laboratory card.
#include "windows/garden/labo_window.h"

#include <cstdio>
#include <utility>

#include "engine3d/image_draw.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kLaboStyle = 0x10000000;  // visible: no caption, no frame icons
constexpr uint32_t kLaboKey = 0xFFFF00FF;    // pure magenta is transparent
constexpr uint32_t kLaboInk = 0xFF000000;
constexpr int32_t kLaboFont = 1;
constexpr Rect kLaboCloseButton{346, 4, 360, 18};
constexpr int32_t kLaboCloseOrder = 122;

// Sixteen bytes hold the longest result, "-2147483648" with its terminator. Digits, sign and
// spaces are plain ASCII, so widening char by char gives correct UTF-16; 42 through "%5d" becomes
// three spaces and "42".
std::u16string LaboNumber(const char* format, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

CElekitelLaboWnd& CElekitelLaboWnd::Instance() {
    static CElekitelLaboWnd window;
    return window;
}

// DestroyCtrl runs in the destructor's body, while the button, picture and texts still exist;
// members are destroyed only after it.
CElekitelLaboWnd::~CElekitelLaboWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CElekitelLaboWnd::Reset() {
    if (IsCreated()) Destroy();
    message_.clear();
    playerName_.clear();
    value1_ = value2_ = 0;
}

std::u16string CElekitelLaboWnd::Value1Text() const { return LaboNumber("%d", value1_); }

std::u16string CElekitelLaboWnd::Value2Text() const { return LaboNumber("%5d", value2_); }

int32_t CElekitelLaboWnd::OnCreate() {
    // Auto focus stays suspended until the matching resume below, so a return added between the
    // two would leave it suspended.
    vanta::SuspendAutoFocus();
    // Id 1 is the dialog's OK: a click closes the card.
    close_.Create(kLaboStyle, kLaboCloseButton, this, kIdOk);
    close_.SetImages(1074, 1077, 1075);
    close_.SetFocusAndDisabledImages(1074, -1);
    vanta::ResumeAutoFocus();
    // Each opening loads the picture afresh; without it the lines still show.
    picture_ = std::make_unique<CTextureFile>();
    // The colour key is set only on a picture that opened. On failure the object is dropped, so
    // PictureLoaded() turns false and Draw skips the image.
    if (picture_->OpenFromPack(kElekitelLaboPack, kElekitelLaboPicture)) {
        picture_->SetColorKey(kLaboKey);
    } else {
        picture_.reset();
    }
    return CCtrlDialog::OnCreate();
}

// Only the picture goes with the window; the texts and numbers stay until the next opening
// overwrites them or Reset() clears them.
void CElekitelLaboWnd::OnDestroy() {
    picture_.reset();
    CCtrlDialog::OnDestroy();
}

void CElekitelLaboWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    // Through the interface's own draw list, so that the card lies in its
    // window's place among the other windows (the card is one part).
    if (PictureLoaded()) {
        // The part's rectangle selects the pixels inside the picture, and its offset is added to
        // the card's top left corner to place them on the screen.
        const TexturePart& part = picture_->Parts().front();
        const ImageRecord image{picture_.get(), ImageRect{part.left, part.top, part.right, part.bottom},
                                part.right - part.left, part.bottom - part.top};
        vanta::DrawImageAt(image, abs.left + part.offsetX, abs.top + part.offsetY, 1.0f, 0xFFFFFFFF);
    }
    CdxTexFont* font = vanta::GetTexFont(kLaboFont);
    // Without the font the picture is still drawn, but none of the four lines.
    if (font == nullptr) return;
    const auto line = [&](int32_t dx, int32_t dy, const std::u16string& text) {
        font->DrawText(static_cast<float>(abs.left + dx), static_cast<float>(abs.top + dy), 1.0f, kLaboInk,
                       text.c_str(), 0);
    };
    line(70, 54, message_);
    line(70, 76, playerName_);
    line(70, 100, Value1Text());
    line(146, 123, Value2Text());
}

// The right button's release closes the card only while it is the active window. The result is 1
// for every message, and no member is touched after Destroy().
int32_t CElekitelLaboWnd::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    if (message == platform::WM_RBUTTONUP && GetActiveWindow() == this) Destroy();
    return 1;
}

void OpenElekitelLaboWnd(int32_t value1, int32_t value2, const char16_t* messageText, const char16_t* playerName) {
    CElekitelLaboWnd& w = CElekitelLaboWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
    } else {
        // Without a created desktop, or when Create fails, the function returns before the
        // setters, so the stored texts and numbers keep their old values.
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const Rect area = desktop->GetAbsRect();
        // Centres the card on the desktop: at 1024 x 768, x is (1024 - 364) / 2 = 330 and y is
        // (768 - 193) / 2 = 287, rounded down.
        const int32_t x = (area.right - area.left - kElekitelLaboWidth) / 2;
        const int32_t y = (area.bottom - area.top - kElekitelLaboHeight) / 2;
        if (!w.Create(u"", kLaboStyle, Rect{x, y, x + kElekitelLaboWidth, y + kElekitelLaboHeight}, desktop,
                      kElekitelLaboWndId)) {
            return;
        }
    }
    // A new and an already open card both arrive here. Draw reads these values each time, so an
    // open card shows the new ones without being rebuilt.
    w.SetMessageText(messageText);
    w.SetPlayerName(playerName);
    w.SetValues(value1, value2);
}

void CloseElekitelLaboWnd() {
    CElekitelLaboWnd& w = CElekitelLaboWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsElekitelLaboWndOpen() { return CElekitelLaboWnd::Instance().IsCreated(); }

void RegisterElekitelLaboWnd() {
    // The entry holds functions that look the window up when called, not a pointer to a created
    // window, so it can be registered before the card is first opened.
    GameWindowEntry entry;
    entry.name = "CElekitelLaboWnd";
    entry.close = CloseElekitelLaboWnd;
    entry.isOpen = IsElekitelLaboWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kLaboCloseOrder;
    RegisterGameWindow(std::move(entry));
}
