#pragma once
// Small single-instance windows shared by the game screens: the quit window
// that starts the logout sequence, the timed progress gauge, and the one-line
// text entry windows that send a text to the game server.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/framework/string_win.h"

class CQuitWin : public CCtrWinPtr {
public:
    static constexpr int32_t kCancel = 58;
    static constexpr int32_t kLeave = 57;
    static constexpr int32_t kLeaveKeeping = 59;
    static constexpr int32_t kChannelLeave = 11010;

    ~CQuitWin() override;
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;

    vanta::CButton channelButton;  // 11010
    vanta::CButton cancelButton;   // 58
    vanta::CButton leaveButton;    // 57
    vanta::CButton keepButton;     // 59
    bool offerKeep = false;
    bool showChannel = false;
};

// Opens the quit window; false when one is open, a screen fade runs or no
// server connection is logged in. offerKeep offers the second leave button.
bool ShowQuitWin(bool offerKeep);
void CloseQuitWin();
bool IsQuitWinOpen();
CQuitWin* GetQuitWin();

// The popup window slot of the interface: the open context menu.
bool IsPopupWindowOpen();
void ClosePopupWindow();

// A gauge that fills over a duration, then tells its owner 273 (answer, 0).
class CGaugeWnd : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;

    vanta::CStatic textStatic;
    float duration = 0;
    float elapsed = 0;
    int32_t running = 0;
    vanta::CCtrl* ownerCtrl = nullptr;
    int32_t answer = 0;
    vanta::ImageRecord fill{};
    vanta::ImageRecord frameLeft{};
    vanta::ImageRecord frameMiddle{};
    vanta::ImageRecord frameRight{};
};

CGaugeWnd& GetGaugeWnd();
void ShowGaugeWnd(const char16_t* title, const char16_t* text, float seconds, vanta::CCtrl* owner, int32_t answer);
void CloseGaugeWnd();

// The possession comment: 6010 {character id, value, text}.
class CTranceStringWin : public CCtrWinPtr {
public:
    ~CTranceStringWin() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;

    vanta::CEditLine edit;
    vanta::CButton okButton;
    vanta::CButton cancelButton;
    uint32_t characterId = 0;
    uint8_t value = 0;
};

// The sign-board comment (1050) and the text of a map object (3003).
class CSignBoardStringWin : public CStringWin {
public:
    ~CSignBoardStringWin() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
};

class CMapObjectStringWin : public CStringWin {
public:
    ~CMapObjectStringWin() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;

    uint32_t mapObjectId = 0;
};

void OpenTranceStringWin(const char16_t* title, uint32_t characterId, uint8_t value);
void OpenSignBoardStringWin(const char16_t* title);
void OpenMapObjectStringWin(uint32_t mapObjectId, const char16_t* title);
CTranceStringWin* GetTranceStringWin();
CSignBoardStringWin* GetSignBoardStringWin();
CMapObjectStringWin* GetMapObjectStringWin();
// Forgets the remembered positions (start of a run, tests).
void ResetStringWinPositions();
