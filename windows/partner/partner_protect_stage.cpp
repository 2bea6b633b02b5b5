/*
 * Runs two small windows shown during a stage: a strip of four camera buttons and a countdown
 * before the partner may return. Both work by polling: their Update reads CPartnerProtectMng, the
 * clock and the partner's hit points, and shows the window again if it was hidden. The strip
 * passes a click on as a view mode and takes its pictures from the manager's state. The countdown
 * begins with StartWait, which must follow creation, and the window goes once the partner is
 * alive.
 */
#include "windows/partner/partner_protect_stage.h"

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_arguments.h"
#include "field/camera.h"
#include "game/partner_protect.h"
#include "platform/os/clock.h"
#include "services/desktop_view.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace pp_stage {
namespace {

constexpr uint32_t kStageCameraExStyle = 8;  // top-most
constexpr uint32_t kStageCameraStyle = 0x10000000;
constexpr int32_t kStageCameraWidth = 400;
constexpr int32_t kStageCameraHeight = 20;
constexpr int32_t kStageCameraTop = 2;
constexpr uint32_t kStageRespawnStyle = 0x10C00000;
constexpr int32_t kStageRespawnWidth = 240;
constexpr int32_t kStageRespawnHeight = 80;
constexpr Rect kStageRespawnText{10, 30, 230, 44};

int32_t StageDesktopRight() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->rect.right : 1024;
}

int32_t StageNowSeconds() { return static_cast<int32_t>(platform::TimeGetTime() / 1000); }

// The own partner (the pet the own player holds) is on the field and alive.
bool StageOwnPartnerAlive() {
    // Each step may be missing, and then the answer is no: a partner that can't be found counts as
    // not alive, and the respawn window stays. m is used again only if me was found, which means m
    // is not null.
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    const CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    const CClientBaseChara* partner = me != nullptr ? m->FindPet(me->GetPetId()) : nullptr;
    return partner != nullptr && partner->GetHitPoints() > 0;
}

}  // namespace
}  // namespace pp_stage

using namespace pp_stage;

// ---- the camera strip ---------------------------------------------------------

CPartnerProtectCameraWnd& CPartnerProtectCameraWnd::Instance() {
    static CPartnerProtectCameraWnd window;
    return window;
}

int32_t CPartnerProtectCameraWnd::ButtonImage(int32_t button, int32_t viewMode) {
    // Pictures lie in pairs, selected first: button 2 shows 3461 while its view is on and 3462
    // otherwise.
    return (button == viewMode ? 3457 : 3458) + 2 * button;
}

int32_t CPartnerProtectCameraWnd::OnCreate() {
    for (int32_t b = 0; b < 4; ++b) {
        // -1 matches no button, so all four start unselected until Update reads the real mode.
        const int32_t image = ButtonImage(b, -1);
        // Buttons are 97 wide and start every 98, so the last one ends at 391, inside the strip's
        // 400.
        pp_ui::MakeButton(buttons[static_cast<size_t>(b)], this, Rect{98 * b, 0, 98 * b + 97, 20},
                          kPPCameraFirstButton + b, {image, image, image, image, image});
    }
    return CCtrlDialog::OnCreate();
}

int32_t CPartnerProtectCameraWnd::OnCommand(int32_t id) {
    if (id >= kPPCameraFirstButton && id < kPPCameraFirstButton + 4) {
        CPartnerProtectMng::SetViewMode(id - kPPCameraFirstButton);
        // Gives the focus back to the desktop, so the clicked button does not hold on to the
        // keyboard.
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->SetFocus();
        return 1;
    }
    // Other commands end here too and never reach the base dialog.
    return 1;
}

int32_t CPartnerProtectCameraWnd::Update() {
    if (IsCreated()) {
        const int32_t left = StageDesktopRight() - kPPCameraRightGap;
        // Keeps the strip at the right edge when the desktop's width changes, and moves it only
        // then.
        if (rect.left != left) SetWindowPos(0, left, rect.top, kStageCameraWidth, kStageCameraHeight, 0);
        const int32_t mode = CPartnerProtectMng::GetState();
        for (int32_t b = 0; b < 4; ++b) {
            const int32_t image = ButtonImage(b, mode);
            pp_ui::SetButtonImages(buttons[static_cast<size_t>(b)], {image, image, image, image, image});
        }
        // Brings a hidden strip back, except in screenshot mode or outside a stage.
        if (!IsVisible() && ScreenshotMode == 0 && CPartnerProtectMng::IsInStage()) ShowWindow(1);
    }
    return CCtrlDialog::Update();
}

void OpenPartnerProtectCamera() {
    CPartnerProtectCameraWnd& w = CPartnerProtectCameraWnd::Instance();
    if (w.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const int32_t left = StageDesktopRight() - kPPCameraRightGap;
    if (!w.CCtrlWindow::Create(kStageCameraExStyle, vanta::kKindWindow, u"", kStageCameraStyle,
                               Rect{left, kStageCameraTop, left + kStageCameraWidth, kStageCameraTop + kStageCameraHeight}, desktop,
                               kPPCameraId)) {
        return;
    }
    // The window is made through CCtrlWindow::Create, and the buttons are then added by this
    // direct call.
    w.OnCreate();
}

void ClosePartnerProtectCamera() {
    if (IsPartnerProtectCameraOpen()) CPartnerProtectCameraWnd::Instance().Destroy();
}

bool IsPartnerProtectCameraOpen() { return CPartnerProtectCameraWnd::Instance().IsCreated() != 0; }

// ---- the respawn window -------------------------------------------------------

CPartnerProtectRespawnWnd& CPartnerProtectRespawnWnd::Instance() {
    static CPartnerProtectRespawnWnd window;
    return window;
}

int32_t CPartnerProtectRespawnWnd::OnCreate() {
    pp_ui::MakeButton(okButton, this, Rect{92, 55, 148, 71}, kIdOk, {857, 859, 858, 860, 861});
    okButton.EnableWindow(0);
    waiting_ = 0;
    start_ = 0;
    return CCtrlDialog::OnCreate();
}

// Stores the start time instead of counting frames, so the wait does not depend on the frame rate.
// Calling it again restarts the wait and locks OK.
void CPartnerProtectRespawnWnd::StartWait(int32_t seconds) {
    waiting_ = seconds;
    remaining_ = seconds;
    start_ = StageNowSeconds();
    okButton.EnableWindow(0);
}

std::u16string CPartnerProtectRespawnWnd::Line() const {
    if (remaining_ < 1) return pp_ui::Text("GAME_PARTNERPROTECT_RESPAWN_MSG");
    return FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_RESPAWN_TIME"), {TextArgument::Number(remaining_)});
}

// Checks the time itself and does not rely on the button being disabled.
void CPartnerProtectRespawnWnd::OnOK() {
    // The window stays until the partner is back; each OK asks again.
    if (remaining_ <= 0) SendPartnerProtectRespawnDone();
}

int32_t CPartnerProtectRespawnWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    if (waiting_ > 0) {
        // With a start at second 1000 and a wait of 10, second 1004 leaves 6. Both times are whole
        // seconds, so the wait can end up to a second early.
        remaining_ = start_ + waiting_ - StageNowSeconds();
        if (remaining_ <= 0 && !okButton.IsEnabled()) {
            remaining_ = 0;
            // Ends the countdown, so this block runs once per wait and the window is brought to
            // the front only once.
            waiting_ = 0;
            okButton.EnableWindow(1);
            Activate();
        }
    }
    if (!IsVisible() && ScreenshotMode == 0 && CPartnerProtectMng::IsInStage()) ShowWindow(1);
    // The partner lives again.
    if (StageOwnPartnerAlive()) {
        Destroy();
        // Returns without the base Update, because the window has just been destroyed.
        return 1;
    }
    return CCtrlDialog::Update();
}

void CPartnerProtectRespawnWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const Rect abs = GetAbsRect();
    // kStageRespawnText is relative to the window, while the font draws at absolute positions.
    const platform::Rect r{abs.left + kStageRespawnText.left, abs.top + kStageRespawnText.top, abs.left + kStageRespawnText.right,
                           abs.top + kStageRespawnText.bottom};
    font->DrawTextRect(&r, 1.0f, pp_ui::kBrown, Line().c_str(), vanta::kTextCentred);
}

void OpenPartnerProtectRespawn(int32_t seconds) {
    CPartnerProtectRespawnWnd& w = CPartnerProtectRespawnWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        if (!w.Create(u"", kStageRespawnStyle, Rect{0, 0, kStageRespawnWidth, kStageRespawnHeight}, desktop, kPPRespawnId)) return;
        w.CenterWindow();
    }
    // Comes last because OnCreate sets the wait to 0. For a window that is already open it
    // restarts the countdown.
    w.StartWait(seconds);
}

void ClosePartnerProtectRespawn() {
    if (IsPartnerProtectRespawnOpen()) CPartnerProtectRespawnWnd::Instance().Destroy();
}

bool IsPartnerProtectRespawnOpen() { return CPartnerProtectRespawnWnd::Instance().IsCreated() != 0; }
