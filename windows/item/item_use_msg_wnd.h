#pragma once
// The timed-item confirmation: before an item with a remaining time is used
// or worn, a small captionless window tells how long it has left and asks
// for OK. OK uses a usable item or asks to equip a wearable one. One
// instance. Main thread only.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kItemUseMsgWndId = 4500;

// The time line: "<name><GAME_ITEMWNDSTR> dd<day>hh<hour>mm<minute><STR3>",
// the day part only with a day or more; seconds are never shown.
std::u16string ItemUseTimeLine(const std::u16string& name, int32_t seconds);
// "GAME_ITEMUSEDMSG" filled with the time line and "GAME_ITEMWNDSTR2".
std::u16string ItemUseMessage(const std::u16string& timeLine);

class CItemUseMsgWnd : public CCtrlDialog {
public:
    static CItemUseMsgWnd& Instance();
    // Closes the window and forgets the item (tests, logout).
    void Reset();
    // OpenItemUseMsgWnd: a window already open keeps its first item.
    void Open(uint32_t serial);
    bool IsOpen() const { return IsCreated(); }
    uint32_t Serial() const { return serial_; }
    bool IsAccepted() const { return accepted_; }
    const std::u16string& Message() const { return message_; }
    // Closes the window when it shows the item (the item went away).
    void CloseFor(uint32_t serial);

    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
    void Draw() override;

private:
    vanta::CStatic text_;
    vanta::CButton ok_;
    vanta::CButton cancel_;
    uint32_t serial_ = 0;
    bool accepted_ = false;
    std::u16string message_;
};

void OpenItemUseMsgWnd(uint32_t serial);
void CloseItemUseMsgWnd();
