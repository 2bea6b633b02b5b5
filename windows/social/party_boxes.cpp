/*
 * Holds the party name dialog and the confirmation boxes for leaving a party or acting on one
 * member. Both are made with new and tracked by global pointers, one for the name window and one
 * per box kind, which keep a second copy from opening. A pointer is set only after the window was
 * created, and the destructor clears it again. The work is done in the OnOK methods, which send
 * the name or call the party manager.
 */
#include "windows/social/party_boxes.h"

#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kPartyNameStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr int32_t kPartyNameBytes = 128;
constexpr int32_t kPartyNameSendBytes = 64;

CPartyNameWnd* g_partyNameWnd = nullptr;
std::array<CPartyDecideMsgWin*, 3> g_partyDecideBoxes{};

// Without an own character the result is false before the entry values are read.
bool OwnIsPartyLeader() {
    if (OwnPlayerChara() == nullptr) return false;
    return CPartyMng::GetInstance().IsMemberActive(static_cast<int32_t>(GetMyPlayerEntryValues().characterId));
}

}  // namespace

// Counts a one-byte character as one column and a longer one as two: two ASCII letters and two
// three-byte characters give 2 + 2 * 2 = 6. A failed conversion returns the largest value, so a
// comparison with a limit treats it as too wide.
uint32_t PartyNameColumns(const std::u16string& name) {
    char bytes[kPartyNameBytes] = {};
    if (WideToUtf8(name.c_str(), bytes, kPartyNameBytes) <= 0) return UINT32_MAX;
    const CountUtf8Result count = CountUtf8Chars(bytes);
    return count.single_bytes + 2 * count.lead_bytes;
}

// The comparison matters for a window that failed to create: it was never stored, so it must not
// clear the pointer.
CPartyNameWnd::~CPartyNameWnd() {
    if (g_partyNameWnd == this) g_partyNameWnd = nullptr;
}

int32_t CPartyNameWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    edit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{6, 24, 238, 42}, this, 16);
    edit.SetLimitText(kNameChars);
    edit.SetFont(vanta::GetTexFont(2));
    edit.textColour = 0xFF000000;
    edit.backMode = social::kLightEditBack;
    if (const CMyPlayerChara* own = OwnPlayerChara()) edit.SetText(own->GetPartyName().c_str());
    okButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{117, 49, 173, 65}, this, kIdOk);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, 861);
    cancelButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{183, 49, 239, 65}, this, kIdCancel);
    cancelButton.SetImages(862, 864, 863);
    cancelButton.SetFocusAndDisabledImages(865, 866);
    vanta::ResumeAutoFocus();
    edit.SetFocus();
    return CCtrlDialog::OnCreate();
}

// An empty name does nothing, and each later check that fails returns with the window still open.
// Only a successful send reaches Destroy.
void CPartyNameWnd::OnOK() {
    const std::u16string name = EditText();
    if (name.empty()) return;
    char bytes[kPartyNameBytes] = {};
    const int n = WideToUtf8(name.c_str(), bytes, kPartyNameBytes);
    if (n <= 0) {
        edit.SetFocus();
        return;
    }
    if (PartyNameColumns(name) > kNameColumns) {
        ShowMsgBox(nullptr, LookupTextF("%s", "GAME_PARTY_TOO_LONG_NAME").c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr,
                   1);
        return;
    }
    // A name the record cannot carry stays in the window.
    if (n > kPartyNameSendBytes || SendPartyName(name.c_str()) != 0) {
        edit.SetFocus();
        return;
    }
    Destroy();
}

void CPartyNameWnd::OnCancel() { Destroy(); }

void OpenPartyNameWnd() {
    if (g_partyNameWnd != nullptr) {
        g_partyNameWnd->Activate();
        return;
    }
    if (!OwnIsPartyLeader()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    auto* window = new CPartyNameWnd();
    if (window->Create(social::Text("GAME_PARTY_INPUT_NAME").c_str(), kPartyNameStyle, vanta::Rect{0, 0, 246, 72},
                       desktop, CPartyNameWnd::kWindowId) == 0) {
        CCtrWinPtr::Discard(window);
        return;
    }
    g_partyNameWnd = window;
    // The window is created at the corner with its size only, 246 x 72, and gets its real place
    // here.
    window->CenterWindow();
}

CPartyNameWnd* GetPartyNameWnd() { return g_partyNameWnd; }

// The range check keeps a box whose kind is 3, the mark of a failed Show, from indexing past the
// three slots.
CPartyDecideMsgWin::~CPartyDecideMsgWin() {
    if (decideKind >= 0 && decideKind < 3 && g_partyDecideBoxes[static_cast<size_t>(decideKind)] == this) {
        g_partyDecideBoxes[static_cast<size_t>(decideKind)] = nullptr;
    }
}

// Kinds 0 and 1 differ only in their question and both confirm leaving, while kind 2 uses the
// stored character id. The base OnOK runs last, after the members have been read.
void CPartyDecideMsgWin::OnOK() {
    if (decideKind == 0 || decideKind == 1) CPartyMng::GetInstance().ConfirmLeave();
    if (decideKind == 2) CPartyMng::GetInstance().Request(characterId);
    CMsgBox::OnOK();
}

// One box per kind can be open, and a repeated call while it is open is ignored, even with another
// characterId. Boxes of different kinds do not block each other.
void ShowPartyDecideBox(int32_t kind, int32_t characterId) {
    if (kind < 0 || kind > 2) return;
    if (g_partyDecideBoxes[static_cast<size_t>(kind)] != nullptr) return;
    static constexpr const char* kTexts[] = {"GAME_PARTY_BREAKUP", "GAME_PARTY_LEAVE", "GAME_PARTY_FORCE_LEAVE_MEM"};
    auto* box = new CPartyDecideMsgWin();
    box->decideKind = kind;
    box->characterId = characterId;
    if (!box->Show(social::Text("GAME_CONFIRM").c_str(), social::Text(kTexts[kind]).c_str(), false, kMsgBoxOkCancel, 0, 0,
                   0, nullptr, 0)) {
        box->decideKind = 3;
        CCtrWinPtr::Discard(box);
        return;
    }
    g_partyDecideBoxes[static_cast<size_t>(kind)] = box;
}

CPartyDecideMsgWin* GetPartyDecideBox(int32_t kind) {
    return kind >= 0 && kind < 3 ? g_partyDecideBoxes[static_cast<size_t>(kind)] : nullptr;
}
