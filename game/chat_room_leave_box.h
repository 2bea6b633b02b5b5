#pragma once
// The boxes that ask before leaving a chat room or a minigame chat room: OK
// tells the lobby (310 or 387), then the box answers its owner like every
// message box. Both share one control id, so at most one of them is open.
#include <cstdint>

#include "ui/framework/msg_box_as.h"

constexpr int32_t kChatRoomLeaveBoxId = 3632;

class CChatRoomLeaveMsgBox : public CMsgBox {
public:
    void OnOK() override;
};

class CMiniGameChatRoomLeaveMsgBox : public CMsgBox {
public:
    void OnOK() override;
};

// Shown like ShowMsgBox, under control id 3632; null (and nothing shown)
// while a leave box of either kind is open.
CMsgBox* ShowChatRoomLeaveBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                              uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                              int32_t answerId);
CMsgBox* ShowMiniGameChatRoomLeaveBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                                      uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag,
                                      vanta::CCtrl* owner, int32_t answerId);
// The open leave box, or null.
CMsgBox* FindChatRoomLeaveBox();
