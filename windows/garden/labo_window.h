#pragma once
// The elekitel laboratory card `CElekitelLaboWnd`: a fixed picture on which
// the window writes a text the server sends, the own player's name and two
// numbers. The server opens it (1546 mode 1, again with new values while it
// is open) and closes it (mode 0); the player closes it with its small close
// button or a right click. No caption. One global window; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kElekitelLaboWndId = 3600;
inline constexpr int32_t kElekitelLaboWidth = 364;
inline constexpr int32_t kElekitelLaboHeight = 193;
// The card's picture: its pack and file.
inline constexpr int32_t kElekitelLaboPack = 113;
inline constexpr const char* kElekitelLaboPicture = "elekitel_lab.tga";

class CElekitelLaboWnd : public CCtrlDialog {
public:
    static CElekitelLaboWnd& Instance();
    ~CElekitelLaboWnd() override;

    // Null stores an empty text.
    void SetMessageText(const char16_t* text) { message_ = text != nullptr ? text : u""; }
    void SetPlayerName(const char16_t* text) { playerName_ = text != nullptr ? text : u""; }
    void SetValues(int32_t first, int32_t second) {
        value1_ = first;
        value2_ = second;
    }
    bool IsOpen() const { return IsCreated(); }
    void Reset();

    const std::u16string& MessageText() const { return message_; }
    const std::u16string& PlayerName() const { return playerName_; }
    int32_t Value1() const { return value1_; }
    int32_t Value2() const { return value2_; }
    // The lines as drawn: value 1 plain, value 2 right-aligned in five cells.
    std::u16string Value1Text() const;
    std::u16string Value2Text() const;
    bool PictureLoaded() const { return picture_ != nullptr && picture_->IsLoaded(); }
    vanta::CButton& CloseButton() { return close_; }

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnCommand(int32_t) override { return 0; }
    void OnDestroy() override;

private:
    vanta::CButton close_;
    std::unique_ptr<CTextureFile> picture_;
    std::u16string message_;
    std::u16string playerName_;
    int32_t value1_ = 0;
    int32_t value2_ = 0;
};

void OpenElekitelLaboWnd(int32_t value1, int32_t value2, const char16_t* messageText, const char16_t* playerName);
void CloseElekitelLaboWnd();
bool IsElekitelLaboWndOpen();
// The close-all entry.
void RegisterElekitelLaboWnd();
