#pragma once
// The startup scene: the task that owns the login dialog and draws the title
// pictures behind it, and the startup selection dialog that lets a new
// player choose between logging in and creating a guest account.
#include <cstdint>

#include "core/task/task.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kStartupTaskId = 11;
constexpr int32_t kStartupSelectDlgId = 3561;
constexpr int32_t kStartupToLoginId = 3562;
constexpr int32_t kStartupToGuestId = 3563;
constexpr int32_t kStartupExitId = 3564;
constexpr int32_t kStartupCheckBoxId = 3565;

// Creates the startup task ("TORV", 11) below the game task and fades in
// when the screen is not clear; null when there is no game task.
TaskNode* CreateStartupTask();
// The startup task while it lives, else null.
TaskNode* GetStartupTask();

// The title pictures: background, logo, credit line, first-start information.
enum class TitleImage { Background, Logo, Credit, Information };
bool IsTitleImageLoaded(TitleImage image);
// Forgets whether the first-start information was tried (a new process).
void ResetTitleImageState();

class CStartupSelectDlg : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    vanta::CButton& CheckBox() { return checkBox_; }

private:
    vanta::CButton toLogin_, toGuestId_, exit_, checkBox_;
    vanta::CStatic text_;
    int32_t checked_ = 0;
};

void OpenStartupSelectDlg();
// The dialog while it is open, else null.
CStartupSelectDlg* GetStartupSelectDlg();
// Forgets that the dialog was offered in this process (tests).
void ResetStartupSelectShown();
