/*
 * Runs the name entry windows, one static window object per register kind, with the per-kind
 * control ids and text keys taken from a table. Opening one closes the other three first. OK or
 * Enter leads to AskConfirmation, whose box reports through answerRelay back to OnMessage, and the
 * matching answer id there calls SendName. A name that went out closes the window, and every
 * failure leaves it open with the text in place.
 */
#include "windows/social/member_register_wnd.h"

#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "protocol/lobby_social.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "session/send_text.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kRegisterStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr int32_t kLookupBytesMax = 31;  // the lobby's name field takes 31 bytes and the zero
constexpr int32_t kBlockBytesMax = 48;   // the block-list record's name field, zero included

// Indexed by the number of RegisterKind, so the rows must stay in enum order: friend, ring, party,
// block. The last number of a row is the answer id its confirmation box sends back.
const CMemberRegisterWnd::Ids kRegisterIds[] = {
    {"GAME_FRIEND_LIST_REGISTERWND", 14110, 14111, 14112, 14113, "GAME_FRIEND_LIST_REGISTER_SET_STR", 14114},
    {"GAME_RING_LIST_REGISTERWND", 14130, 14131, 14132, 14133, "GAME_RING_LIST_REGISTER_SET_STR", 14134},
    {"GAME_PARTY_LIST_REGISTERWND", 14120, 14121, 14122, 14123, "GAME_PARTY_LIST_REGISTER_SET_STR", 14124},
    {"GAME_BLOCK_LIST_REGISTERWND", 8400, 8401, 8402, 8403, "GAME_BLOCK_LIST_REGISTER_SET_STR", 8404},
};

// The four objects are built on the first call and live until the program ends, so Destroy removes
// the window but not the object, and the same object can be created again. The array order must
// match RegisterKind, because the kind is used as the index.
CMemberRegisterWnd& RegisterWindow(RegisterKind kind) {
    static CMemberRegisterWnd windows[] = {CMemberRegisterWnd(RegisterKind::Friend), CMemberRegisterWnd(RegisterKind::Ring),
                                           CMemberRegisterWnd(RegisterKind::Party), CMemberRegisterWnd(RegisterKind::Block)};
    return windows[static_cast<int32_t>(kind)];
}

// A null text becomes an empty string, so callers need to test only for empty.
std::u16string EditName(const vanta::CEditLine& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

// x is the horizontal centre and y the top edge: with x = 500 the window runs from 324 to 676. If
// this kind is already open it is only activated and keeps its place, so x and y are then ignored.
void OpenRegister(RegisterKind kind, int32_t x, int32_t y) {
    for (int32_t k = 0; k < 4; ++k) {
        if (k != static_cast<int32_t>(kind) && RegisterWindow(static_cast<RegisterKind>(k)).IsCreated()) {
            RegisterWindow(static_cast<RegisterKind>(k)).Destroy();
        }
    }
    CMemberRegisterWnd& window = RegisterWindow(kind);
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const CMemberRegisterWnd::Ids& ids = CMemberRegisterWnd::IdsOf(kind);
    const int32_t left = x - CMemberRegisterWnd::kWidth / 2;
    window.Create(social::Text(ids.titleKey).c_str(), kRegisterStyle,
                  vanta::Rect{left, y, left + CMemberRegisterWnd::kWidth, y + CMemberRegisterWnd::kHeight}, desktop,
                  ids.window);
}

}  // namespace

const CMemberRegisterWnd::Ids& CMemberRegisterWnd::IdsOf(RegisterKind kind) {
    return kRegisterIds[static_cast<int32_t>(kind)];
}

// Builds the controls with the ids of this window's kind. Auto focus is suspended while they are
// created, and the name edit gets the focus explicitly once it is resumed.
int32_t CMemberRegisterWnd::OnCreate() {
    const Ids& ids = IdsOf(kind_);
    vanta::SuspendAutoFocus();
    nameEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{6, 24, 220, 40}, this,
                    ids.edit);
    nameEdit.SetLimitText(kNameChars);
    nameEdit.SetFont(vanta::GetTexFont(2));
    nameEdit.textColour = 0xFF000000;
    nameEdit.backMode = social::kLightEditBack;
    okButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{222, 24, 278, 40}, this, ids.ok);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, 861);
    cancelButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::Rect{282, 24, 338, 40}, this, ids.cancel);
    cancelButton.SetImages(862, 864, 863);
    cancelButton.SetFocusAndDisabledImages(865, 866);
    // An invisible control of zero size that serves as the receiver for the message box. Its id
    // must be kMsgBoxCtrlId, since OnMessage recognises the answer by that value.
    answerRelay.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, kMsgBoxCtrlId);
    SetFont(vanta::GetTexFont(1));
    vanta::ResumeAutoFocus();
    nameEdit.SetFocus();
    return CCtrlDialog::OnCreate();
}

// Sends nothing itself: it shows the box with the typed name filled into the kind's text and
// returns. The send happens later, when the answer arrives in OnMessage.
bool CMemberRegisterWnd::AskConfirmation() {
    const std::u16string name = EditName(nameEdit);
    if (name.empty()) return false;
    const Ids& ids = IdsOf(kind_);
    const std::u16string text =
        FillTextArguments(LookupTextF("%s", ids.confirmKey), {TextArgument::Text(name.c_str())});
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &answerRelay, ids.answer);
    return true;
}

// Reads the edit again instead of taking the name from the box, so what goes out is the text
// present when the answer arrives.
bool CMemberRegisterWnd::SendName() {
    const std::u16string name = EditName(nameEdit);
    if (name.empty()) return false;
    if (kind_ == RegisterKind::Block) {
        // The edit limits characters while the record limits bytes, so a name that fits the edit
        // can still be too long here. The name is known not to be empty, so a count of zero is
        // taken as not fitting and reported as too long.
        const WideText<kBlockBytesMax> bytes(name.c_str());
        if (bytes.Count() == 0) {
            social::SystemLineKey("GAME_NAME_TOO_LONG");
            return false;
        }
        CBlockListMng::SetPendingName(name.c_str());
        if (SendBlockListRegister(name.c_str()) != 0) return false;
    } else {
        const WideText<kLookupBytesMax + 1> bytes(name.c_str());
        if (bytes.Count() == 0) {
            social::SystemLineKey("GAME_NAME_TOO_LONG");
            return false;
        }
        if (SendCharaIdRequest(name.c_str()) != 0) return false;
        // Stored only after the request went out, so a failed send leaves the earlier kind
        // untouched. The value is the enum number, for example 1 for Ring.
        CFriendlistMng::GetInstance().pendingRegisterKind = static_cast<int32_t>(kind_);
    }
    Destroy();
    return true;
}

int32_t CMemberRegisterWnd::OnCommand(int32_t id) {
    const Ids& ids = IdsOf(kind_);
    if (id == ids.ok) {
        AskConfirmation();
        return 1;
    }
    if (id == ids.cancel) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Two kinds of WM_COMMAND are handled before the base class sees them: keys reported by the name
// edit, marked by kEditKeyFlag in wParam, and answers from the message box, marked by its control
// id in lParam. Both are consumed even when they trigger nothing.
int32_t CMemberRegisterWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Enter in the name edit asks as OK does.
    if (message == platform::WM_COMMAND && (wParam & social::kEditKeyFlag) != 0) {
        if (lParam == platform::VK_RETURN) AskConfirmation();
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // Each kind has its own answer id, so only the value given to this window's box sends the
        // name. Other values are swallowed and the window stays open for editing.
        if (static_cast<int32_t>(wParam) == IdsOf(kind_).answer) SendName();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void OpenFriendRegisterWnd(int32_t x, int32_t y) { OpenRegister(RegisterKind::Friend, x, y); }
void OpenRingRegisterWnd(int32_t x, int32_t y) { OpenRegister(RegisterKind::Ring, x, y); }
void OpenPartyRegisterWnd(int32_t x, int32_t y) { OpenRegister(RegisterKind::Party, x, y); }
void OpenBlockRegisterWnd(int32_t x, int32_t y) { OpenRegister(RegisterKind::Block, x, y); }

void CloseBlockRegisterWnd() {
    if (RegisterWindow(RegisterKind::Block).IsCreated()) RegisterWindow(RegisterKind::Block).Destroy();
}

void CloseMemberRegisterWnds() {
    for (int32_t k = 0; k < 4; ++k) {
        CMemberRegisterWnd& w = RegisterWindow(static_cast<RegisterKind>(k));
        if (w.IsCreated()) w.Destroy();
    }
}

// The object exists for every kind, so being created is what decides between a pointer and null.
CMemberRegisterWnd* GetMemberRegisterWnd(RegisterKind kind) {
    CMemberRegisterWnd& w = RegisterWindow(kind);
    return w.IsCreated() ? &w : nullptr;
}

// All four kinds share one registry entry: closing it closes whichever is open, and it counts as
// open as soon as one window is created.
void RegisterMemberRegisterWnds() {
    GameWindowEntry entry;
    entry.name = "MemberRegisterWnd";
    entry.close = CloseMemberRegisterWnds;
    entry.isOpen = [] {
        for (int32_t k = 0; k < 4; ++k) {
            if (RegisterWindow(static_cast<RegisterKind>(k)).IsCreated()) return true;
        }
        return false;
    };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 11;
    RegisterGameWindow(std::move(entry));
}
