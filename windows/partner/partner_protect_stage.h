#pragma once
// The two small windows of a partner-protect stage map: the camera strip
// (CPartnerProtectCameraWnd, four buttons choosing the stage camera's view)
// at the top, 610 pixels left of the desktop's right edge, and the respawn
// window (CPartnerProtectRespawnWnd) that counts down the server's wait and
// then lets the player ask for his partner back (9085). Main thread only.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kPPCameraId = 13000;
inline constexpr int32_t kPPCameraFirstButton = 100;  // 100..103
inline constexpr int32_t kPPRespawnId = 16;
inline constexpr int32_t kPPCameraRightGap = 610;

class CPartnerProtectCameraWnd : public CCtrlDialog {
public:
    static CPartnerProtectCameraWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t Update() override;
    // The button b shows 3457 + 2b while it is the view, 3458 + 2b otherwise.
    static int32_t ButtonImage(int32_t button, int32_t viewMode);
    std::array<vanta::CButton, 4> buttons;
};

class CPartnerProtectRespawnWnd : public CCtrlDialog {
public:
    static CPartnerProtectRespawnWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;
    int32_t Update() override;
    void Draw() override;

    // Starts (or restarts) the countdown.
    void StartWait(int32_t seconds);
    // The line the window shows.
    std::u16string Line() const;
    int32_t Remaining() const { return remaining_; }

    vanta::CButton okButton;

private:
    int32_t waiting_ = 0;
    int32_t remaining_ = 0;
    int32_t start_ = 0;
};

void OpenPartnerProtectCamera();
void ClosePartnerProtectCamera();
bool IsPartnerProtectCameraOpen();
void OpenPartnerProtectRespawn(int32_t seconds);
void ClosePartnerProtectRespawn();
bool IsPartnerProtectRespawnOpen();
