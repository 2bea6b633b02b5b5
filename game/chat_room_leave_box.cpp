/*
 * Asks before a room is left and sends the leave message on OK. Both Show functions pass through
 * one template that differs only in the box class: it refuses while a window with the shared id
 * exists, else it hands a new box to ShowMsgBoxAs. The box's own OnOK later picks the message.
 */
#include "game/chat_room_leave_box.h"

#include <new>

#include "session/lobby_room_send.h"
#include "ui/toolkit/ctrl_window.h"

// The leave is sent before the base handler runs, so the request is already out when the owner
// gets its answer.
void CChatRoomLeaveMsgBox::OnOK() {
    SendChatroomLeave();
    CMsgBox::OnOK();
}

void CMiniGameChatRoomLeaveMsgBox::OnOK() {
    SendMiniGameChatroomLeave();
    CMsgBox::OnOK();
}

namespace {

template <class Box>
CMsgBox* ShowLeaveBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs,
                      int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId) {
    // Tested before the allocation, so a refusal has nothing to free.
    if (vanta::FindWindowById(kChatRoomLeaveBoxId) != nullptr) return nullptr;
    return ShowMsgBoxAs(new (std::nothrow) Box, kChatRoomLeaveBoxId, title, text, modal, type, autoCloseMs,
                        ownerTaskId, ownerTaskTag, owner, answerId);
}

}  // namespace

CMsgBox* ShowChatRoomLeaveBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                              uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                              int32_t answerId) {
    return ShowLeaveBox<CChatRoomLeaveMsgBox>(title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner,
                                              answerId);
}

CMsgBox* ShowMiniGameChatRoomLeaveBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                                      uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag,
                                      vanta::CCtrl* owner, int32_t answerId) {
    return ShowLeaveBox<CMiniGameChatRoomLeaveMsgBox>(title, text, modal, type, autoCloseMs, ownerTaskId,
                                                      ownerTaskTag, owner, answerId);
}

CMsgBox* FindChatRoomLeaveBox() {
    for (CBaseMsgBox* box : GetOpenMsgBoxes()) {
        // The downcast relies on this id being used only for boxes derived from CMsgBox, as
        // ShowLeaveBox makes them.
        if (box->id == kChatRoomLeaveBoxId) return static_cast<CMsgBox*>(box);
    }
    return nullptr;
}
