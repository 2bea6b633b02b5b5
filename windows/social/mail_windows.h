#pragma once
// The mail windows: the list window (CMailWnd) with its received, sent and
// gift tabs, the read window (CMailReadWnd), the send window (CMailSendWnd)
// and the blinking new-mail icon (CMailIconWnd). The lists and their rules
// are the mail manager's (mail_mng.h); the windows hold the controls. Each
// window remembers its place for the run and writes it to the settings when
// it closes. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/framework/tab_ctrl2.h"
#include "windows/social/mail_logs.h"
#include "windows/social/sort_button.h"

// One empty item per entry; the rows are drawn by the window's texts. A
// double click opens the entry under the cursor; the wheel goes to the
// window.
class CMailListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void DrawItem(int32_t, int32_t, int32_t) override {}
};

// A mail body: several lines with a scroll bar right of them.
class CMailBodyEdit : public vanta::CEdit {
public:
    int32_t CreateBody(uint32_t style, const vanta::Rect& place, vanta::CCtrlBase* parent, int32_t id);
};

// A one-line field whose Enter presses no default button.
class CMailEditLine : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The address line: input that makes it hold more than ten names is taken
// back with "GAME_MAIL_SENDNAME_ADD_ERR".
class CMailNamesEditLine : public CMailEditLine {
public:
    void InputChar(const char16_t* text) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    void TakeBackOverTen(const std::u16string& before);
};

class CMailWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 950;
    static constexpr int32_t kSendButton = 953;
    static constexpr int32_t kSpareButton = 954;
    static constexpr int32_t kDeleteButton = 955;
    static constexpr int32_t kListId = 956;
    static constexpr int32_t kSortName = 958;
    static constexpr int32_t kSortSubject = 959;
    static constexpr int32_t kSortTime = 960;
    static constexpr int32_t kScrollBarId = 902;
    static constexpr int32_t kTabsId = 957;

    int32_t OnCreate() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnClose() override;

    void RefreshList();
    void ScrollBy(int32_t lines);
    void SelectTab(int32_t tab);
    int32_t ScrollPosition() const { return scrollBar.position; }

    CTabCtrl2 tabs;
    vanta::CButton sendButton, spareButton, deleteButton;
    std::array<CSortButton, 3> sortButtons;
    CMailListBox list;
    std::array<std::array<vanta::CStatic, 3>, 10> rows;
    vanta::CScrollBar scrollBar;

private:
    int32_t lastPosition_ = 0;
};

class CMailReadWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 976;
    static constexpr int32_t kReplyButton = 977;
    static constexpr int32_t kSaveBox = 978;
    static constexpr int32_t kKeepBox = 979;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;

    // Fills the fields (nothing when a text is missing).
    void ShowMail(int32_t id, const std::u16string* name, const std::u16string* subject, const std::u16string* body);
    void HideMailOptions();
    void SetReplyButton(bool sentTab);
    void Reply();

    vanta::CButton replyButton, saveBox, keepBox;
    std::array<vanta::CPicBox, 3> labels;
    vanta::CEditLine nameField, subjectField;
    CMailBodyEdit body;
    int32_t id = 0;
    int32_t save = 1;
    int32_t keep = 0;
    int32_t optionsHidden = 0;
};

class CMailSendWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 961;
    static constexpr int32_t kSendButton = 962;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    // Command 962: the checks, then the mail goes out.
    void OnSend();

    vanta::CButton sendButton;
    std::array<vanta::CPicBox, 3> labels;
    CMailNamesEditLine names;
    CMailEditLine subject;
    CMailBodyEdit body;
};

// A 32 x 22 icon that blinks (StepIconAlpha) and plays the arrival sound
// once its manager's flag is set and no map change runs: the new-mail and
// gift icons.
class CBlinkIconWnd : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    virtual int32_t SpriteId() const = 0;
    // The manager's arrival-sound flag.
    virtual int32_t& IconSound() = 0;

    bool rising = true;
    uint32_t lastStep = 0;
    uint32_t colour = 0xFFFFFFFF;
};

class CMailIconWnd : public CBlinkIconWnd {
public:
    static constexpr int32_t kWindowId = 981;
    int32_t SpriteId() const override { return 1786; }
    int32_t& IconSound() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;
};

// The blink shared by the mail and gift icons: alpha +15 up to 255, then -15
// down to 65 or less (then 50), one step per 30 ms.
uint32_t StepIconAlpha(uint32_t colour, bool* rising);

void OpenMailWnd();
void CloseMailWnd();
void ToggleMailWnd();
bool IsMailWndOpen();
CMailWnd* GetMailWnd();
void RefreshMailWnd();
// Closes the list, send, read and icon windows and the gift read and icon windows.
void CloseMailWindows();
void SetMailWndPos(int32_t x, int32_t y);
void ResetMailWindowPositions();

// Opens the read window; true when it was open already.
bool OpenMailReadWnd();
CMailReadWnd* GetMailReadWnd();
void CloseMailReadWnd();
// The list's double click outside the gift tab: applies the close action to
// another mail shown, then shows this one.
void ShowMailInReadWnd(const MailRecord& entry, bool sentTab);

void OpenMailSendWnd();
void CloseMailSendWnd();
CMailSendWnd* GetMailSendWnd();
// Null texts keep the fields.
void OpenMailSendWndWith(const char16_t* names, const char16_t* subject, const char16_t* body);
void AddMailSendName(const std::u16string& name);
bool HasMailSendNames();

void OpenMailIconWnd();
void CloseMailIconWnd();
bool IsMailIconWndOpen();

void RegisterMailWindows();
