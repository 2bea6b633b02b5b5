#pragma once
// The bond certificate `CPartnerProofWnd`: a picture with two names written
// on it, the own character's and one the server sends (1545 mode 1 opens it,
// mode 0 closes it). It moves when dragged anywhere and closes with its
// close button or a right click. One global window; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kPartnerProofWndId = 3600;
inline constexpr int32_t kPartnerProofWidth = 320;
inline constexpr int32_t kPartnerProofHeight = 460;
// The certificate's picture: its pack and file.
inline constexpr int32_t kPartnerProofPack = 113;
inline constexpr const char* kPartnerProofPicture = "syoumeisyo_kizuna.tga";

class CPartnerProofWnd : public CCtrlDialog {
public:
    static CPartnerProofWnd& Instance();
    ~CPartnerProofWnd() override;

    // Opens the certificate (or activates the open one) with both names.
    void Open(const std::u16string& firstName, const std::u16string& secondName);
    void Close();
    void Reset();
    bool IsOpen() const { return IsCreated() != 0; }

    int32_t OnCreate() override;
    void Draw() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;

    const std::u16string& FirstName() const { return name; }
    const std::u16string& SecondName() const { return text; }
    bool PictureLoaded() const { return picture_ != nullptr && picture_->IsLoaded(); }

    std::u16string name;  // the own character's
    std::u16string text;  // the name the server sent

private:
    vanta::CButton close_;
    // Shared with a drawing recorded for the frame's replay.
    std::shared_ptr<CTextureFile> picture_;
};

void OpenPartnerProofWnd(const std::u16string& firstName, const std::u16string& secondName);
void ClosePartnerProofWnd();
bool IsPartnerProofWndOpen();
// The close-all entry.
void RegisterPartnerProofWnd();
