#pragma once
// The NPC talk window: the talk records of one conversation laid out into
// pages that the player leafs through with the back and next buttons, a
// click into the window or Enter; leaving the last page (or Escape) closes
// it. It is created hidden for a conversation, shown by the batch's end
// marker, and the event run waits until it is gone. One heap window at a
// time.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "windows/guide/npc_talk_picture.h"
#include "windows/guide/talk_pages.h"

class CTextureFile;

inline constexpr int32_t kTalkWindowId = 47;
inline constexpr int32_t kTalkWindowCommand = 51;
inline constexpr int32_t kTalkBackId = 7;
inline constexpr int32_t kTalkNextId = 8;

// The next button: Escape on it ends the talk as well.
class CTalkNextButton : public vanta::CButton {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CTalkWin : public CCtrWinPtr {
public:
    ~CTalkWin() override;

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override { OnCommand(kTalkNextId); }
    void OnCancel() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;

    // Feeds one record: the end marker shows the window, any other is laid out.
    void AddRecord(const TalkRecord& record);
    // Sets the two buttons' visibility and images for the page on display.
    void UpdateButtons();
    // The options changed the frame: the window takes the picture frame or
    // the plain one at once (size, buttons, background, name label).
    void ApplyFrameStyle();
    // The display device was lost or restored: the pictures go and come back.
    void ReleasePicture();
    void ReloadPicture();

    bool PictureFrame() const { return pictureFrame_; }
    const NpcTalkPortrait& Portrait() const { return portrait_; }

    const TalkPages& Pages() const { return pages_; }
    // The text of a line of the page on display (tests and the gallery).
    const std::u16string& ShownLine(int32_t line) const;

    vanta::CButton backButton;
    CTalkNextButton nextButton;
    vanta::CStatic nameLabel;

private:
    void ApplyFrameLook();
    void LoadBackgrounds();

    TalkPages pages_;
    NpcTalkPortrait portrait_;
    std::unique_ptr<CTextureFile> backgrounds_[2];
    bool pictureFrame_ = false;
    uint32_t plainDecoration_ = 0;
    bool focusGiven_ = false;
    bool wasActive_ = false;
};

// Opens the talk window (hidden) with the speaker's name as title; nothing
// when one is open.
void OpenTalkWin(const std::u16string& name);
bool IsTalkWinOpen();
CTalkWin* GetTalkWin();
// Saves the position and destroys the window.
void CloseTalkWin();
// The talk, choice and text input windows, closed without an answer.
void CloseNpcDialogWindows();
// The speaker's portrait of the talk window and of the choice window, while
// they show: drawn behind every window (the chat, the menus and the talk
// itself lie over it), before the windows of the lower layer.
void DrawNpcTalkPortraits();
// The talk and choice windows' picture hooks for a display device reset,
// and the choice window's entry in the window registry.
void RegisterNpcDialogWindows();
