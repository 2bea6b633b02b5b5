#pragma once
// Joining a partner-protect room: the password prompt (CPartnerProtectPwdInputWnd)
// for a room with a password, and the member window (CPartnerProtectMemberWnd,
// "UI_PARTNERPROTECT_MEMBER_WND") that shows a room, its stage and its
// members with their partners before the player joins. The typed password
// goes out with the join request and is wiped from the edit; it is never
// kept. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "game/partner_protect_rooms.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kPPPasswordId = 13122;
inline constexpr int32_t kPPMemberId = 13160;
inline constexpr int32_t kPPMemberUpdate = 13163;
inline constexpr int32_t kPPMemberRows = 4;

// The password prompt of a room (the story-field rooms' prompt is one with
// its own join request).
class CPartnerProtectPwdInputWnd : public CCtrlDialog {
public:
    static CPartnerProtectPwdInputWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;
    void OnClose() override;
    // The join request with the typed password.
    virtual void SendJoin(const std::u16string& password);

    int32_t roomId = -1;
    vanta::CEditLine passwordEdit;
    vanta::CButton okButton, cancelButton;
};

class CPartnerProtectMemberWnd : public CCtrlDialog {
public:
    static CPartnerProtectMemberWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnClose() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Draw() override;

    void Refresh();
    const RoomRecord& Room() const { return room_; }

    struct Row {
        vanta::CStatic name, partnerName, level, partnerClass, rank;
        vanta::CPicBox trust;
        CItemIcon icon;
    };
    std::array<Row, kPPMemberRows> rows;
    vanta::CStatic stage, roomName, info;
    vanta::CPicBox difficulty;
    vanta::CButton okButton, cancelButton, updateButton;
    vanta::CScrollBar bar;

private:
    RoomRecord room_;
    int32_t rowStep_ = 40;
    int32_t lastBar_ = 0;
    int32_t wheel_ = 0;
};

// Opens a password prompt for the room ("UI_INPUT_STRING", centred); an
// open prompt takes the room and is activated.
void OpenRoomPasswordPrompt(CPartnerProtectPwdInputWnd& w, int32_t roomId);
void OpenPartnerProtectPassword(int32_t roomId);
void ClosePartnerProtectPassword();
bool IsPartnerProtectPasswordOpen();
void OpenPartnerProtectMember();
void ClosePartnerProtectMember();
bool IsPartnerProtectMemberOpen();

// The rank text index of a rank value: (value - 1) / 10 from 10 on, else 0.
int32_t PartnerProtectRankIndex(int32_t rankValue);
