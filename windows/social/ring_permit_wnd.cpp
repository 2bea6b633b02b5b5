/*
 * Edits a working copy of one member's rights in a single static window. Opening creates the
 * controls and then calls Start, which loads the member's rank and decides whether right 2 may be
 * changed. Each toggle flips one bit of the copy and redraws the buttons; nothing leaves the
 * window until OK sends the whole value. Both ways of closing here take the pictures out of the
 * desktop's tooltip before destroying the window.
 */
#include "windows/social/ring_permit_wnd.h"

#include <algorithm>
#include <string>

#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kPermitStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kPermitPictures[4] = {1461, 1462, 1463, 1465};
constexpr int32_t kToggleOff = 973;
constexpr int32_t kToggleOn = 974;
constexpr int32_t kToggleLocked = 971;

CRingPermitWin& PermitWindow() {
    static CRingPermitWin window;
    return window;
}

// Static storage keeps the text pointers given to the tooltip valid after OnCreate returns.
std::array<std::u16string, 4>& PermitTips() {
    static std::array<std::u16string, 4> tips;
    return tips;
}

}  // namespace

int32_t CRingPermitWin::OnCreate() {
    for (int32_t i = 0; i < 4; ++i) {
        // The toggles are 15 pixels apart (35, 50, 65, 80) and the pictures 16 (32, 48, 64, 80),
        // so the two columns need separate tops.
        const int32_t top = 35 + 15 * i;
        vanta::CButton& t = toggles[static_cast<size_t>(i)];
        t.Create(vanta::kStyleVisible, vanta::Rect{60, top, 70, top + 10}, this, kFirstToggleId + i);
        t.SetImages(972, 972, 972);
        vanta::CPicBox& p = pictures[static_cast<size_t>(i)];
        const int32_t ptop = 32 + 16 * i;
        p.Create(vanta::kStyleVisible, vanta::Rect{9, ptop, 35, ptop + 15}, this, 983 + i);
        p.SetImage(kPermitPictures[i]);
        PermitTips()[static_cast<size_t>(i)] = LookupTextF("GAME_RING_BALLOON_TEXT_%d", i);
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
            desktop->ToolTip()->AddTool(&p, PermitTips()[static_cast<size_t>(i)].c_str(), nullptr, 0);
        }
    }
    okButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{15, 101, 71, 117}, this, kIdOk);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, 861);
    nameStatic.Create(vanta::kStyleVisible, u"", vanta::Rect{2, 20, 88, 30}, this, 16);
    nameStatic.SetFont(vanta::GetTexFont(0));
    nameStatic.textColour = 0xFF86411F;
    return CCtrlDialog::OnCreate();
}

void CRingPermitWin::Start(int32_t characterId) {
    const CRingMng& ring = CRingMng::GetInstance();
    memberId_ = characterId;
    const MemberEntry* member = ring.FindMember(characterId);
    // A member not found in the ring starts with no rights and an empty name.
    rights_ = member ? member->rank : 0;
    nameStatic.SetText(member ? member->name.c_str() : u"");
    const bool someoneHoldsTwo = std::any_of(ring.Entries().begin(), ring.Entries().end(),
                                             [](const MemberEntry& e) { return (e.rank & 2) != 0; });
    // Decided once from the rank at opening. If another member holds right 2 and this one has rank
    // 4, the toggle is locked. The holder himself may have it switched off and on again before OK.
    rightTwoAllowed_ = !someoneHoldsTwo || (rights_ & 2) != 0;
    UpdateToggles();
}

void CRingPermitWin::UpdateToggles() {
    for (int32_t i = 0; i < 4; ++i) {
        vanta::CButton& t = toggles[static_cast<size_t>(i)];
        const int32_t image = (rights_ & kBits[i]) != 0 ? kToggleOn : kToggleOff;
        t.SetImages(image, image, image);
        t.SetFocusAndDisabledImages(image, kToggleLocked);
        // Every toggle is enabled first, so a lock left from an earlier member does not remain;
        // the first one is then locked again if needed.
        t.EnableWindow(1);
    }
    if (!rightTwoAllowed_) {
        toggles[0].SetImages(kToggleLocked, kToggleLocked, kToggleLocked);
        toggles[0].EnableWindow(0);
    }
}

int32_t CRingPermitWin::OnCommand(int32_t id) {
    if (id >= kFirstToggleId && id < kFirstToggleId + 4) {
        const int32_t i = id - kFirstToggleId;
        if (i == 0 && !rightTwoAllowed_) return 1;
        // Flips only this bit: rights 6 become 2 with the second toggle, and 6 again with another
        // press. Bits without a toggle, such as 1, pass through unchanged to the send.
        rights_ ^= kBits[i];
        UpdateToggles();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

void CRingPermitWin::OnOK() {
    if (SendRingPermit(memberId_, rights_) != 0) return;  // the window stays for another try
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        // The tooltip was given the addresses of these pictures, so they are removed while the
        // controls still exist. The next OnCreate adds them again.
        for (vanta::CPicBox& p : pictures) desktop->ToolTip()->DelTool(&p, 0);
    }
    Destroy();
}

// An open window keeps the member it was started with, and the id passed here is then ignored.
// Close it first to edit someone else.
void OpenRingPermitWin(int32_t characterId) {
    CRingPermitWin& window = PermitWindow();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    if (window.Create(social::Text("GAME_RING_SET_POWER").c_str(), kPermitStyle, vanta::Rect{400, 200, 490, 320}, desktop,
                      CRingPermitWin::kWindowId) == 0) {
        return;
    }
    // Start writes to the name and toggle controls, so it has to follow a successful Create.
    window.Start(characterId);
}

void CloseRingPermitWin() {
    CRingPermitWin& window = PermitWindow();
    if (!window.IsCreated()) return;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        for (vanta::CPicBox& p : window.pictures) desktop->ToolTip()->DelTool(&p, 0);
    }
    window.Destroy();
}

CRingPermitWin* GetRingPermitWin() { return PermitWindow().IsCreated() ? &PermitWindow() : nullptr; }
