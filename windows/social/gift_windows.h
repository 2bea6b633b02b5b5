#pragma once
// The gift windows: the read window (CGiftReadWnd) that shows a gift's
// sender, message and items and receives it, and the blinking gift icon
// (CGiftIconWnd). The gifts are the gift manager's (gift_mng.h). Main
// thread only.
#include <array>
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/social/mail_windows.h"

// An item icon that keeps the id of the item it shows.
class CGiftBoxItemIcon : public CItemIcon {
public:
    void ShowItem(int32_t id, int32_t count);
    void ClearItem();
    int32_t itemId = 0;
};

class CGiftReadWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 12400;
    static constexpr int32_t kDeleteOpenedAnswer = 12403;
    static constexpr int32_t kDeclineAnswer = 12404;
    static constexpr int32_t kReceiveButton = 12410;
    static constexpr int32_t kSpareButton = 12411;
    static constexpr int32_t kReplyButton = 12412;
    static constexpr int32_t kIconId = 12415;
    static constexpr int32_t kSaveBox = 12416;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;

    void ShowGift(int32_t id);
    void HideReceiveOptions();
    void Receive();
    void Reply();
    int32_t ShownGiftId() const { return shownId; }

    vanta::CButton receiveButton, spareButton, replyButton, saveBox;
    std::array<vanta::CPicBox, 2> labels;
    vanta::CEditLine senderField;
    CMailBodyEdit messageField;
    std::array<CGiftBoxItemIcon, 10> icons;
    CMsgBoxAnswerRelay answerRelay;  // owns the delete question
    int32_t shownId = 0;  // 0: no gift shown
    int32_t save = 1;
    int32_t openedShown = 0;
    int32_t labelsHidden = 0;
    int32_t pendingDeleteId = 0;
};

// Game 1681 result 0: the gift's items were handed over. Works with the
// window closed as well.
void OnGiftAccepted(int32_t id);

class CGiftIconWnd : public CBlinkIconWnd {
public:
    static constexpr int32_t kWindowId = 5107;
    int32_t SpriteId() const override { return 2109; }
    int32_t& IconSound() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;
};

// Opens the read window; true when it was open already.
bool OpenGiftReadWnd();
CGiftReadWnd* GetGiftReadWnd();
void CloseGiftReadWnd();
// The gift tab's delete: asks "GAME_GIFT_MSG_DELETE0" (an unopened gift,
// declined on OK) or "GAME_GIFT_MSG_DELETE1" (an opened one, removed on OK).
void AskDeleteGift(int32_t id, bool unopened);
void OpenGiftIconWnd();
void CloseGiftIconWnd();
bool IsGiftIconWndOpen();
