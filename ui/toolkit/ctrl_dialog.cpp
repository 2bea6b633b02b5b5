/*
 * Carries a dialog from creation to its reported answer. Creation builds the window, fires the
 * global hook for a modal one, loads the decorations and ends with UpdateData(0). OnOK, OnCancel
 * and EndDialog store resultCode, report it through the global messenger and only then destroy the
 * window. Commands arrive as message 0 and are sorted by id, while the decorations are placed
 * afresh from the current window size at each draw.
 */
#include "ui/toolkit/ctrl_dialog.h"

#include <algorithm>

#include "engine3d/texture_file.h"
#include "ui/toolkit/frame.h"

using vanta::Rect;

namespace {
OwnerTaskMessenger g_messenger = nullptr;
void (*g_modalHook)() = nullptr;
constexpr uint32_t kDecorationAlign = vanta::kAlignRight | vanta::kAlignBottom;
}  // namespace

void SetOwnerTaskMessenger(OwnerTaskMessenger messenger) { g_messenger = messenger; }
void SetModalDialogOpeningHook(void (*hook)()) { g_modalHook = hook; }

CCtrlDialog::~CCtrlDialog() {
    if (IsCreated()) DestroyCtrl();
    decorations_.clear();
}

int32_t CCtrlDialog::Create(const char16_t* text, uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent,
                            int32_t newId, const vanta::WindowCreateParams* params) {
    return CreateEx(0, text, newStyle, newRect, newParent, newId, params);
}

int32_t CCtrlDialog::CreateEx(uint32_t exStyle, const char16_t* text, uint32_t newStyle, const Rect& newRect,
                              CCtrlBase* newParent, int32_t newId, const vanta::WindowCreateParams* params) {
    if (!CCtrlWindow::Create(exStyle, vanta::kKindWindow, text, newStyle | vanta::kStyleWindow, newRect, newParent,
                             newId, params)) {
        return 0;
    }
    // The hook runs after the window exists but before OnCreate, so a failed creation does not
    // fire it.
    if (params && params->modal && g_modalHook) g_modalHook();
    // The return value is that of OnCreate, so an override that returns 0 makes creation report 0
    // although the window has been made.
    return OnCreate();
}

int32_t CCtrlDialog::OnCreate() {
    LoadDecorations();
    return UpdateData(0);
}

void CCtrlDialog::ReportToOwner(int32_t code) {
    // Owner id 0 means that nobody waits for the answer; the code then stays in resultCode alone.
    if (ownerTaskId == 0 || !g_messenger) return;
    g_messenger(ownerTaskTag, ownerTaskId, kDialogResultMessage, code, id);
}

// Closes with a code of the caller's choice and skips the UpdateData(1) check that OnOK makes.
void CCtrlDialog::EndDialog(int32_t code) {
    resultCode = code;
    ReportToOwner(code);
    Destroy();
}

void CCtrlDialog::OnOK() {
    // UpdateData(1) can refuse: on 0 the dialog stays open, resultCode is untouched and the owner
    // hears nothing.
    if (!UpdateData(1)) return;
    resultCode = kIdOk;
    ReportToOwner(kIdOk);
    Destroy();
}

void CCtrlDialog::OnCancel() {
    resultCode = kIdCancel;
    ReportToOwner(kIdCancel);
    Destroy();
}

int32_t CCtrlDialog::ContainsPoint(int32_t x, int32_t y) const {
    Rect abs = GetAbsRect();
    // All four edges count as inside: a rectangle from 10 to 20 still accepts x = 20.
    return x >= abs.left && x <= abs.right && y >= abs.top && y <= abs.bottom ? 1 : 0;
}

void CCtrlDialog::SetIconImage(int32_t imageId) {
    if (imageId < 0) {
        SetIcon(nullptr);
        return;
    }
    vanta::ImageRecord record;
    // An unknown image id keeps the present icon; only a negative id removes it.
    if (!vanta::LookupUiSpriteImage(imageId, &record)) return;
    SetIcon(&record);
}

int32_t CCtrlDialog::GetScreenRect(Rect* out) const {
    CCtrlWindow::GetScreenRect(out);
    if (HasCaption()) out->top -= captionHeight;
    return 1;
}

int32_t CCtrlDialog::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != 0) return CCtrlWindow::OnMessage(message, wParam, lParam, result);
    // Just the low 16 bits hold the command, so 0x10001 is handled as kIdOk.
    const auto command = static_cast<int32_t>(wParam & 0xFFFF);
    if (command == kIdOk) {
        OnOK();
    } else if (command == kIdCancel) {
        OnCancel();
    } else {
        OnCommand(command);
    }
    return 1;
}

void CCtrlDialog::LoadDecorations() {
    // Clearing first keeps a repeated call from stacking ornaments. A texture that fails to open
    // leaves the list empty and does not fail the creation.
    decorations_.clear();
    if (!(decorationFlags & 1)) return;
    auto texture = std::make_unique<CTextureFile>();
    if (!texture->Open(kOrnamentPath)) return;
    Decoration ornament;
    ornament.texture = std::move(texture);
    ornament.rect = Rect{0, 0, 128, 128};
    ornament.align = kDecorationAlign;
    ornament.clip = 1;
    decorations_.push_back(std::move(ornament));
}

// Works in window coordinates; DrawImages adds the window origin. With a 128 x 128 ornament
// aligned right and bottom in a captioned 100 x 90 window, dx is 28 and w 100, the usable height
// is 74, so dy is 54 and h 74. The destination becomes (0, 16, 100, 90) and the source (28, 54,
// 128, 128): the left and top parts are cut, and nothing is scaled.
void CCtrlDialog::PlaceDecoration(const Decoration& d, int32_t W, int32_t H, bool captioned, Rect* source,
                                  Rect* destination) {
    int32_t w = d.rect.Width(), h = d.rect.Height(), dx = 0, dy = 0;
    if (d.clip) {
        if (w > W) {
            dx = w - W;
            w = W;
        }
        const int32_t usable = captioned ? H - 16 : H;
        if (h > usable) {
            dy = h - usable;
            h = usable;
        }
    }
    Rect dest{d.rect.left, d.rect.top, 0, 0};
    Rect src{d.rect.left, d.rect.top, 0, 0};
    const int32_t clipX = d.clip ? dx : 0, clipY = d.clip ? dy : 0;
    // Centring wins when both bits are set; with neither, the image stays at its own left edge.
    if (d.align & vanta::kAlignCentreX) {
        dest.left += W / 2 - w / 2;
        src.left += clipX / 2;
    } else if (d.align & vanta::kAlignRight) {
        dest.left += W - w;
        src.left += clipX;
    }
    if (d.align & vanta::kAlignCentreY) {
        dest.top += H / 2 - h / 2;
        src.top += clipY / 2;
    } else if (d.align & vanta::kAlignBottom) {
        dest.top += H - h;
        src.top += clipY;
    }
    *destination = Rect{dest.left, dest.top, dest.left + w, dest.top + h};
    *source = Rect{src.left, src.top, src.left + w, src.top + h};
}

void CCtrlDialog::DrawImages() {
    const Rect abs = GetAbsRect();
    const uint32_t colour = active ? activeColour : backColour;
    for (const Decoration& d : decorations_) {
        if (!d.texture || !d.texture->IsLoaded()) continue;
        Rect source, destination;
        PlaceDecoration(d, abs.Width(), abs.Height(), HasCaption(), &source, &destination);
        destination.Offset(abs.left, abs.top);
        vanta::ImageRecord image{d.texture.get(), source, d.rect.Width(), d.rect.Height()};
        vanta::DrawImagePart(image, source, destination, 1.0f, colour);
    }
}

void CCtrlDialog::Draw() {
    CCtrlWindow::Draw();
    DrawImages();
}

void CCtrlDialog::DrawAlt() {
    CCtrlWindow::DrawAlt();
    DrawImages();
}
