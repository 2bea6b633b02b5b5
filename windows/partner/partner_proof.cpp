/*
 * Shows a centred picture window with two names, which the player can drag or close.
 * OpenPartnerProofWnd creates the single window, or activates it when it is already open, and then
 * stores the names. OnCreate builds the close button and loads the picture, Draw paints body,
 * picture and names in that order, and OnClose lets the picture go. The member functions Open and
 * Close forward to the free functions, and the window registry gets free functions too, so all of
 * them act on the same instance.
 */
#include "windows/partner/partner_proof.h"

#include <utility>

#include "engine3d/draw_list.h"
#include "engine3d/image_draw.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

using vanta::Rect;

namespace partner_proof {
namespace {

constexpr uint32_t kProofStyle = 0x10000000;  // visible: no caption, no caption buttons
constexpr uint32_t kProofKey = 0xFFFF00FF;    // pure magenta is transparent
constexpr uint32_t kProofNameColour = 0xFF000000;
constexpr int32_t kProofNameFont = 2;
constexpr Rect kProofFirstName{32, 240, 138, 252};
constexpr Rect kProofSecondName{179, 240, 285, 252};
constexpr Rect kProofCloseButton{288, 0, 316, 43};

}  // namespace
}  // namespace partner_proof

using namespace partner_proof;

CPartnerProofWnd& CPartnerProofWnd::Instance() {
    static CPartnerProofWnd window;
    return window;
}

CPartnerProofWnd::~CPartnerProofWnd() {
    // The instance is a function static, so this runs at program end and takes down a window that
    // is still open before its members are destroyed.
    if (IsCreated()) DestroyCtrl();
}

void CPartnerProofWnd::Open(const std::u16string& firstName, const std::u16string& secondName) {
    OpenPartnerProofWnd(firstName, secondName);
}

void CPartnerProofWnd::Close() { ClosePartnerProofWnd(); }

void CPartnerProofWnd::Reset() {
    // The window goes first, then the names it was drawing.
    if (IsCreated()) Destroy();
    name.clear();
    text.clear();
}

int32_t CPartnerProofWnd::OnCreate() {
    // The button is created between suspend and resume; the two calls must stay paired.
    vanta::SuspendAutoFocus();
    close_.Create(kProofStyle, kProofCloseButton, this, kIdOk);
    close_.SetImages(1050, 1053, 1051);
    close_.SetFocusAndDisabledImages(1052, 1054);
    vanta::ResumeAutoFocus();
    // Each opening loads the picture afresh; without it the names still show.
    picture_ = std::make_shared<CTextureFile>();
    // The colour key is set only on a picture that did load.
    if (picture_->OpenFromPack(kPartnerProofPack, kPartnerProofPicture)) picture_->SetColorKey(kProofKey);
    return CCtrlDialog::OnCreate();
}

void CPartnerProofWnd::OnClose() {
    // Drops only the window's own reference; a recorded drawing holds another and keeps the
    // picture alive until it has been replayed.
    picture_.reset();
    CCtrlDialog::OnClose();
}

void CPartnerProofWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (PictureLoaded()) {
        // The picture spans texture parts that the engine draws itself: in
        // the window's own order, over its body and under the names (straight
        // into the engine's list when nothing records).
        const auto draw = [picture = picture_, x = static_cast<float>(abs.left),
                           y = static_cast<float>(abs.top)](dxDrawList2D&) {
            // Picture and position are captured by value, so a later replay needs nothing from the
            // window, even if it has closed or moved since.
            DrawImagePartsAt(picture->PartCount(), picture->Parts().data(), x, y, 0.0f, 0xFFFFFFFF, 0.0f, false, false);
        };
        // A result of 0 means the drawing was not recorded, so it is run at once.
        if (vanta::GetUiCommandList().AddEngineDrawing(draw) == 0) draw(GetDrawList2D());
    }
    CdxTexFont* font = vanta::GetTexFont(kProofNameFont);
    if (font == nullptr) return;
    for (const auto& [box, shown] : {std::pair{kProofFirstName, &name}, std::pair{kProofSecondName, &text}}) {
        // The name boxes are relative to the window: with its left edge at 400 the first name
        // spans 432 to 538.
        platform::Rect r{abs.left + box.left, abs.top + box.top, abs.left + box.right, abs.top + box.bottom};
        font->DrawTextRect(&r, 1.0f, kProofNameColour, shown->c_str(), vanta::kTextCentred);
    }
}

int32_t CPartnerProofWnd::HitTest(int32_t screenX, int32_t screenY) {
    // The whole certificate is its caption: a drag anywhere moves it.
    Rect r{};
    GetScreenRect(&r);
    // The right and bottom edges lie outside, so a 320 wide window takes offsets 0..319.
    if (screenX < r.left || screenX >= r.right || screenY < r.top || screenY >= r.bottom) return vanta::kHitNowhere;
    return vanta::kHitCaption;
}

int32_t CPartnerProofWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Only the active window closes on a right click. Returning 1 here keeps the base class from
    // handling a message for a window just destroyed.
    if (message == platform::WM_RBUTTONUP && GetActiveWindow() == this) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

void OpenPartnerProofWnd(const std::u16string& firstName, const std::u16string& secondName) {
    CPartnerProofWnd& w = CPartnerProofWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const Rect area = desktop->GetAbsRect();
        // Relative to the desktop, which is the parent: at 1024 x 768 the window starts at 352,
        // 154.
        const int32_t x = (area.right - area.left - kPartnerProofWidth) / 2;
        const int32_t y = (area.bottom - area.top - kPartnerProofHeight) / 2;
        if (!w.Create(u"", kProofStyle, Rect{x, y, x + kPartnerProofWidth, y + kPartnerProofHeight}, desktop,
                      kPartnerProofWndId)) {
            return;
        }
    }
    // Reached for a new and for an already open window alike; a failed creation returns earlier
    // and leaves the old names.
    w.name = firstName;
    w.text = secondName;
}

void ClosePartnerProofWnd() {
    CPartnerProofWnd& w = CPartnerProofWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsPartnerProofWndOpen() { return CPartnerProofWnd::Instance().IsCreated() != 0; }

void RegisterPartnerProofWnd() {
    GameWindowEntry entry;
    entry.name = "CPartnerProofWnd";
    entry.close = ClosePartnerProofWnd;
    entry.isOpen = IsPartnerProofWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 121;
    RegisterGameWindow(std::move(entry));
}
