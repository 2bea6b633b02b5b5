/*
 * Runs two windows for joining a room: a password prompt, and a member window that shows the
 * viewed room and its members in scrolling rows. Refresh takes the shared viewed room into the
 * window's own room_, and the OK and update buttons act on that one. OK marks it as pending and
 * requests the join with an empty password; the prompt requests it with the typed password for the
 * room id it was opened with. Rows and tooltips read the shared member list at the scroll bar's
 * position plus the row. Wheel movement is only gathered when it arrives and is applied in Update.
 */
#include "windows/partner/partner_protect_join.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_list.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace pp_join {
namespace {

constexpr const char16_t* kJoinMemberLayout = u"UI_PARTNERPROTECT_MEMBER_WND";
constexpr uint32_t kJoinPasswordStyle = 0x10C00000;  // visible, caption, no close icon
constexpr uint32_t kJoinMemberStyle = 0x12C00000;
constexpr int32_t kJoinPasswordChars = 8;
constexpr uint32_t kJoinBlack = 0xFF000000;
constexpr int32_t kJoinTrustImage = 2809;
constexpr int32_t kJoinTipStage = 13161;
constexpr int32_t kJoinTipRoom = 13162;
// Bases of the per-row tooltip keys: the row is added on creation and subtracted again in
// GetToolTip, so 203 is the partner name in row 3. The ranges must not overlap each other or the
// two single keys above.
constexpr int32_t kJoinTipName = 100;
constexpr int32_t kJoinTipPartner = 200;
constexpr int32_t kJoinTipTrust = 300;
// One notch of a Windows mouse wheel.
constexpr int32_t kJoinWheelStep = 120;

// dy shifts the part down, which lets one layout entry serve each member row.
Rect JoinBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kJoinMemberLayout, part, 0, dy); }

// Empties the edit's text in place before the edit lets it go.
void JoinWipeEdit(vanta::CEditLine& edit) {
    const char16_t* typed = edit.GetText();
    // As many blanks as there were characters replace the text first, and only then is the edit
    // emptied. A null text counts as length 0.
    const std::u16string blanks(typed != nullptr ? std::char_traits<char16_t>::length(typed) : 0, u' ');
    edit.SetText(blanks.c_str());
    edit.SetText(u"");
}

}  // namespace
}  // namespace pp_join

using namespace pp_join;

// Ten values share an index: 1..10 give 0, 11..20 give 1, and 25 gives 2. Anything up to 9,
// negative values included, gives 0.
int32_t PartnerProtectRankIndex(int32_t rankValue) { return rankValue > 9 ? (rankValue - 1) / 10 : 0; }

// ---- the password prompt --------------------------------------------------------

CPartnerProtectPwdInputWnd& CPartnerProtectPwdInputWnd::Instance() {
    static CPartnerProtectPwdInputWnd window;
    return window;
}

int32_t CPartnerProtectPwdInputWnd::OnCreate() {
    passwordEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop | vanta::kEditPassword, vanta::kInputAscii,
                        Rect{6, 22, 147, 44}, this, 16);
    // Typing stops at eight characters.
    passwordEdit.SetLimitText(kJoinPasswordChars);
    passwordEdit.SetFont(vanta::GetTexFont(1));
    passwordEdit.textColour = pp_ui::kWhite;
    passwordEdit.backMode = kJoinBlack;
    pp_ui::MakeButton(okButton, this, Rect{156, 25, 212, 41}, kIdOk, {857, 859, 858, 860, 857});
    pp_ui::MakeButton(cancelButton, this, Rect{220, 25, 276, 41}, kIdCancel, {862, 864, 863, 865, 862});
    // Focus goes to the edit once the buttons exist, so the password can be typed straight away.
    passwordEdit.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CPartnerProtectPwdInputWnd::OnOK() {
    const char16_t* typed = passwordEdit.GetText();
    std::u16string password(typed != nullptr ? typed : u"");
    // A request while another waits is dropped; the prompt still closes.
    SendJoin(password);
    // The local copy is overwritten after the request has been made with it; the edit's own text
    // is dealt with in OnClose.
    std::fill(password.begin(), password.end(), u'\0');
    CCtrlDialog::OnOK();
}

void CPartnerProtectPwdInputWnd::SendJoin(const std::u16string& password) {
    // Uses the room id stored by OpenRoomPasswordPrompt, not the room shown in the member window.
    CPartnerProtectMng::RequestJoin(roomId, password);
}

void CPartnerProtectPwdInputWnd::OnClose() {
    // Done before the base class closes the dialog, while the edit still exists. The check covers
    // a close without a created edit.
    if (passwordEdit.IsCreated()) JoinWipeEdit(passwordEdit);
    CCtrlDialog::OnClose();
}

void OpenRoomPasswordPrompt(CPartnerProtectPwdInputWnd& w, int32_t roomId) {
    // Set before the open check, so asking for another room while the prompt is open redirects it
    // to that room.
    w.roomId = roomId;
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = pp_ui::BaseBox(u"UI_INPUT_STRING");
    // Without a usable size in the layout the prompt falls back to 284 x 50, which has room for
    // the edit and both buttons placed in OnCreate.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 284, 50};
    if (!w.Create(pp_ui::Text("GAME_CHATROOM_INPUT_PWD").c_str(), kJoinPasswordStyle, Rect{0, 0, base.cx, base.cy},
                  desktop, kPPPasswordId)) {
        return;
    }
    // Only a newly created prompt is centred; one already open stays where the player moved it.
    w.CenterWindow();
}

void OpenPartnerProtectPassword(int32_t roomId) { OpenRoomPasswordPrompt(CPartnerProtectPwdInputWnd::Instance(), roomId); }

void ClosePartnerProtectPassword() {
    if (IsPartnerProtectPasswordOpen()) CPartnerProtectPwdInputWnd::Instance().Destroy();
}

bool IsPartnerProtectPasswordOpen() { return CPartnerProtectPwdInputWnd::Instance().IsCreated() != 0; }

// ---- the member window ------------------------------------------------------------

CPartnerProtectMemberWnd& CPartnerProtectMemberWnd::Instance() {
    static CPartnerProtectMemberWnd window;
    return window;
}

int32_t CPartnerProtectMemberWnd::OnCreate() {
    difficulty.Create(vanta::kStyleVisible, JoinBox(u"PICT_DIF"), this, 0);
    pp_ui::MakeStatic(stage, this, JoinBox(u"STC_STAGE"), 0, pp_ui::kDarkBrown);
    pp_ui::AddTip(this, JoinBox(u"STC_STAGE"), kJoinTipStage);
    pp_ui::MakeStatic(roomName, this, JoinBox(u"STC_ROOM"), 0, pp_ui::kDarkBrown);
    pp_ui::AddTip(this, JoinBox(u"STC_ROOM"), kJoinTipRoom);
    pp_ui::MakeStatic(info, this, JoinBox(u"STC_INFO"), 0, pp_ui::kDarkBrown);
    bar.Create(vanta::kStyleVisible, JoinBox(u"BAR_LIST"), this, 0);
    bar.SetImages(97);
    bar.page = kPPMemberRows;
    pp_ui::MakeButton(okButton, this, JoinBox(u"BTN_OK"), kIdOk, {3386, 3388, 3387, 3389, 3390});
    pp_ui::MakeButton(cancelButton, this, JoinBox(u"BTN_CANCEL"), kIdCancel, {3391, 3393, 3392, 3394, 3395});
    pp_ui::MakeButton(updateButton, this, JoinBox(u"BTN_UPDATE"), kPPMemberUpdate, {987, 990, 988, 989, 987});
    // Read before the rows are built, since each row's offset depends on it; Draw uses the same
    // step for the separator lines.
    rowStep_ = pp_ui::PartCode(kJoinMemberLayout, u"STC_NAME", u"addy", 40);
    for (int32_t r = 0; r < kPPMemberRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        // With a step of 40, row 2 lies 80 below the first.
        const int32_t dy = r * rowStep_;
        pp_ui::MakeStatic(row.name, this, JoinBox(u"STC_NAME", dy), 0, pp_ui::kWhite);
        // Keys name the visible row and not the member, so scrolling needs no new tooltips.
        pp_ui::AddTip(this, JoinBox(u"STC_NAME", dy), kJoinTipName + r);
        pp_ui::MakeStatic(row.partnerName, this, JoinBox(u"STC_PNAME", dy), 0, pp_ui::kWhite);
        pp_ui::AddTip(this, JoinBox(u"STC_PNAME", dy), kJoinTipPartner + r);
        pp_ui::MakeStatic(row.level, this, JoinBox(u"STC_PLV", dy), 0, pp_ui::kWhite);
        pp_ui::MakeStatic(row.partnerClass, this, JoinBox(u"STC_TRANS", dy), 0, pp_ui::kWhite);
        pp_ui::MakeStatic(row.rank, this, JoinBox(u"STC_RANK", dy), 0, pp_ui::kWhite);
        row.trust.Create(vanta::kStyleVisible, JoinBox(u"PICT_TRUST", dy), this, 0);
        pp_ui::AddTip(this, JoinBox(u"PICT_TRUST", dy), kJoinTipTrust + r);
        row.icon.Create(vanta::kStyleVisible, JoinBox(u"ITEMICON", dy), this, 0);
        row.icon.SetSkin(1082);
        row.icon.dragEnabled = 0;
    }
    const int32_t result = CCtrlDialog::OnCreate();
    // Fills the controls only now that all of them exist; Refresh touches every row.
    Refresh();
    return result;
}

void CPartnerProtectMemberWnd::Refresh() {
    if (!IsCreated()) return;
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // From here on the buttons and the stage and room tooltips use this room, even if the shared
    // one changes before the next Refresh.
    room_.Assign(rooms.viewed);
    // A running stage is tested first and hides OK even if places are free. Otherwise 3 of 4
    // members shows OK and 4 of 4 hides it.
    if (room_.inStage != 0) {
        info.SetText(pp_ui::Text("GAME_PARTNERPROTECT_MEMBER_PLAY").c_str());
        okButton.ShowWindow(0);
    } else if (room_.memberCount < room_.memberLimit) {
        info.SetText(pp_ui::Text("GAME_PARTNERPROTECT_MEMBER_INFO").c_str());
        okButton.ShowWindow(1);
    } else {
        info.SetText(pp_ui::Text("GAME_PARTNERPROTECT_MEMBER_FULL").c_str());
        okButton.ShowWindow(0);
    }
    // For an unknown stage entry the name is blanked and the picture hidden, so nothing of a
    // previously shown room remains.
    if (const PartnerProtectEntry* e = CPartnerProtectContainer::Instance().FindEntry(room_.stageEntryId)) {
        stage.SetText(e->name.c_str());
        difficulty.SetImage(pp_ui::kDifficultyImage + e->order);
        difficulty.ShowWindow(1);
    } else {
        stage.SetText(u"");
        difficulty.ShowWindow(0);
    }
    roomName.SetText(
        FillTextArguments(pp_ui::Text("GAME_FRIEND_ROOM_ROOMNAME"), {TextArgument::Text(room_.name.c_str())}).c_str());
    const int32_t lines = static_cast<int32_t>(rooms.viewedMembers.size());
    bar.SetRange(0, lines);
    // Taken after SetRange, which may itself move the bar; Update compares against this to notice
    // scrolling.
    lastBar_ = bar.position;
    for (int32_t r = 0; r < kPPMemberRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        // With the bar at 2, row 1 shows member 3. Rows past the end of the list get no member.
        const int32_t m = bar.position + r;
        const MemberEntry* member = m >= 0 && m < lines ? &rooms.viewedMembers[static_cast<size_t>(m)] : nullptr;
        // Cleared up front, because the two early exits below would otherwise leave texts of the
        // member shown before.
        for (vanta::CStatic* s : {&row.name, &row.partnerName, &row.level, &row.partnerClass, &row.rank}) {
            s->SetText(u"");
        }
        if (member == nullptr) {
            row.trust.ShowWindow(0);
            row.icon.ShowWindow(0);
            continue;
        }
        // Names keep to their cells on one line; the tooltips hold them whole.
        row.name.SetText(pp_ui::CutLineWithLeader(member->name, row.name.rect.Width() - 2 * row.name.marginX).c_str());
        const ItemMasterRecord* item = pp_ui::KnownItem(member->partnerItemId);
        row.icon.ShowWindow(1);
        // When the partner's item is unknown, the member's name and an empty icon box stay visible
        // and the partner details are left blank.
        if (item == nullptr) {
            row.trust.ShowWindow(0);
            row.icon.SetItem(0, nullptr, 0);
            continue;
        }
        row.partnerName.SetText(
            pp_ui::CutLineWithLeader(item->name, row.partnerName.rect.Width() - 2 * row.partnerName.marginX).c_str());
        row.level.SetText(FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_MEMBER_LV"),
                                            {TextArgument::Number(member->partnerLevel)})
                              .c_str());
        row.partnerClass.SetText(
            LookupTextF("GAME_PARTNERDETAILWND_PARAM_TRANS%d", member->partnerTransformed).c_str());
        // The equip level picks a rank text, which is then put into the row's sentence: level 25
        // takes rank text 2.
        const std::u16string rank = LookupTextF("GAME_FRIEND_ROOM_RANK_%d", PartnerProtectRankIndex(member->partnerEquipLevel));
        row.rank.SetText(
            FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_MEMBER_RANK"), {TextArgument::Text(rank.c_str())}).c_str());
        // The byte is an offset into consecutive images: 2 selects image 2811.
        row.trust.SetImage(kJoinTrustImage + member->partnerByte);
        row.trust.ShowWindow(1);
        row.icon.SetItem(0, item, 0);
    }
}

int32_t CPartnerProtectMemberWnd::OnCommand(int32_t id) {
    if (id == kPPMemberUpdate) {
        // Makes the displayed room the shared viewed one again before asking for its data, in case
        // another room was put there since the last Refresh.
        CPartnerProtectMng::Rooms().viewed.Assign(room_);
        CPartnerProtectMng::RequestRoomInfo(room_.roomId, true);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

void CPartnerProtectMemberWnd::OnOK() {
    // The pending room is set before the request goes out, and both use room_, so they name the
    // same room.
    CPartnerProtectMng::Rooms().pending.Assign(room_);
    // A prompt left open could still send a join for its own room id.
    ClosePartnerProtectPassword();
    // A request while another waits is dropped; the window still closes.
    CPartnerProtectMng::RequestJoin(room_.roomId, u"");
    CCtrlDialog::OnOK();
}

void CPartnerProtectMemberWnd::OnClose() {
    // Brings the room list forward, if it is open, before this window goes.
    if (IsPartnerProtectListOpen()) CPartnerProtectListWnd::Instance().Activate();
    CCtrlDialog::OnClose();
}

int32_t CPartnerProtectMemberWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Only adds up the movement, which may arrive in parts of a notch; Update turns it into
    // scrolling.
    wheel_ += delta;
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CPartnerProtectMemberWnd::Update() {
    if (IsCreated() && IsVisible()) {
        // Whole notches are used up and the rest is kept: 300 moves the bar up twice and leaves
        // 60. The second loop does the same downwards for negative values.
        while (wheel_ >= kJoinWheelStep) {
            bar.SetPos(bar.position - 1);
            wheel_ -= kJoinWheelStep;
        }
        while (wheel_ <= -kJoinWheelStep) {
            bar.SetPos(bar.position + 1);
            wheel_ += kJoinWheelStep;
        }
        // Compares positions instead of counting notches, so dragging the bar refreshes the rows
        // too, and a wheel turn at the end of the range does nothing.
        if (bar.position != lastBar_) Refresh();
    }
    return CCtrlDialog::Update();
}

int32_t CPartnerProtectMemberWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const std::vector<MemberEntry>& members = CPartnerProtectMng::Rooms().viewedMembers;
    std::u16string tip;
    // Same mapping as in Refresh, so a tooltip belongs to the member its row shows. A row without
    // a member gives null and leaves the tip empty.
    const auto member = [&](int32_t row) -> const MemberEntry* {
        const int32_t m = bar.position + row;
        return m >= 0 && m < static_cast<int32_t>(members.size()) ? &members[static_cast<size_t>(m)] : nullptr;
    };
    if (key >= kJoinTipName && key < kJoinTipName + 100) {
        if (const MemberEntry* m = member(key - kJoinTipName)) tip = m->name;
    } else if (key >= kJoinTipPartner && key < kJoinTipPartner + 100) {
        if (const MemberEntry* m = member(key - kJoinTipPartner)) {
            if (const ItemMasterRecord* item = pp_ui::KnownItem(m->partnerItemId)) tip = item->name;
        }
    } else if (key >= kJoinTipTrust && key < kJoinTipTrust + kPPMemberRows) {
        const MemberEntry* m = member(key - kJoinTipTrust);
        // Refresh hides the trust picture when the item is unknown, so the tip is left empty in
        // the same case.
        if (m != nullptr && pp_ui::KnownItem(m->partnerItemId) != nullptr) {
            tip = LookupTextF("GAME_PARTNERDETAILWND_BALLOON_COLOR%d", m->partnerByte);
        }
    } else if (key == kJoinTipStage) {
        const pp_ui::StageOfEntry s = pp_ui::FindStageOfEntry(room_.stageEntryId);
        // The stage text is built in the manager's shared buffer and copied out into the tip.
        std::u16string& buffer = CPartnerProtectMng::StageInfoBuffer();
        CPartnerProtectMng::FormatStageInfo(s.stageNumber, s.difficulty, &buffer);
        tip = buffer;
    } else if (key == kJoinTipRoom) {
        tip = room_.name;
    }
    // If the tip is not answered here, the base class gets the request.
    if (pp_ui::AnswerTip(request, tip)) return 1;
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CPartnerProtectMemberWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    pp_ui::DrawFrame(*this, JoinBox(u"FRAME_LIST"), 2);
    const Rect line = JoinBox(u"LINE_LIST");
    // One separator per listed member, at most three: two members give two lines, the second one
    // row step below the first.
    const int32_t lines = std::min<int32_t>(3, static_cast<int32_t>(CPartnerProtectMng::Rooms().viewedMembers.size()));
    for (int32_t i = 0; i < lines; ++i) {
        pp_ui::DrawSprite(*this, 1078, Rect{line.left, line.top + i * rowStep_, line.right, line.bottom + i * rowStep_});
    }
}

void OpenPartnerProtectMember() {
    CPartnerProtectMemberWnd& w = CPartnerProtectMemberWnd::Instance();
    // Remembered before the call, since afterwards the window can be created either way. A new
    // window has already refreshed itself in OnCreate, so only one that was open needs it here.
    const bool open = w.IsCreated();
    pp_ui::CreateCentred(w, kJoinMemberLayout, "GAME_PARTNERPROTECT_MEMBER_TITLE", kJoinMemberStyle, kPPMemberId);
    if (open) w.Refresh();
}

void ClosePartnerProtectMember() {
    // Does nothing when the window is closed, so it can be called at any time.
    if (IsPartnerProtectMemberOpen()) CPartnerProtectMemberWnd::Instance().Destroy();
}

bool IsPartnerProtectMemberOpen() { return CPartnerProtectMemberWnd::Instance().IsCreated() != 0; }
