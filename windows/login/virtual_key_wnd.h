#pragma once
// The software keyboard: 36 character keys, caps, backspace and enter, which
// type into the login dialog's password edit with the mouse. With the
// shuffle switch on, the keys move to new random places after every press,
// so the positions clicked do not give the password away.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kVirtualKeyWndId = 4200;
constexpr int32_t kVirtualKeyCount = 36;
constexpr int32_t kVirtualKeyFirstId = 4300;
constexpr int32_t kVirtualKeyCapsId = 4336;
constexpr int32_t kVirtualKeyBackId = 4337;
constexpr int32_t kVirtualKeyEnterId = 4338;
// Key i types the i-th character.
inline constexpr char16_t kVirtualKeyChars[] = u"0123456789abcdefghijklmnopqrstuvwxyz";

using VirtualKeySlots = std::array<vanta::Rect, kVirtualKeyCount>;

// A random arrangement of the 36 keys on three rows of twelve: slot i is
// where key i goes. The first row starts at the key box with its width; the
// second and third start at x = 6 with keys xoffset wide; rows are yoffset
// apart. The places are drawn from the operating system's random source.
VirtualKeySlots LayoutVirtualKeys(const vanta::Rect& keyBox, int32_t xoffset, int32_t yoffset);

class CCreateVirtualKeyWnd : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;

    vanta::CButton& Key(int32_t i) { return keys_[static_cast<size_t>(i)]; }
    vanta::CButton& CapsBox() { return capsBox_; }
    bool IsCaps() const { return caps_; }
    bool IsShuffling() const { return shuffle_; }

private:
    void PlaceKeys(bool move);
    void TypeIntoPassword(char16_t c);
    void ApplyCaps();

    std::array<vanta::CButton, kVirtualKeyCount> keys_;
    vanta::CButton capsBox_;
    vanta::CButton backButton_;
    vanta::CButton enterButton_;
    bool shuffle_ = false;
    bool caps_ = false;
};

// Creates the keyboard window, or activates it when it is open.
void OpenCreateVirtualKeyWnd();
void CloseCreateVirtualKeyWnd();
bool IsCreateVirtualKeyWndOpen();
// The window while it is open, else null.
CCreateVirtualKeyWnd* GetCreateVirtualKeyWnd();
