/*
 * Runs the login scene as a task below the game task. Init opens the login dialog, loads the title
 * pictures and may offer the startup selection, draw paints the pictures, and kill closes the
 * windows and frees the pictures. An OK result from the login dialog reaches the message callback,
 * which ends the task. The task, the picture functions and the selection dialog all work on one
 * static scene, part of which outlives the task.
 */
#include "windows/login/startup_task.h"

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/device_formats.h"
#include "services/frame_clock.h"
#include "services/task_roots.h"
#include "services/shell_requests.h"
#include "media/bgm_requests.h"
#include "services/server_change_view.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "services/shell_state.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "platform/os/file_system.h"
#include "session/sessions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/info_images.h"
#include "windows/login/login_dlg.h"
#include "windows/login/scene_images.h"
#include "windows/login/tutorial_guide.h"
#include "windows/login/virtual_key_wnd.h"

namespace {

constexpr uint32_t kStartupTaskOutOfGameBit = 2;
constexpr int32_t kTitleMusic = 1000;
constexpr float kClearFade = 0.001f;
constexpr int32_t kCreditGap = 8;

// State of the login scene. The kill callback frees the pictures but keeps creditHeight,
// informationTried and selectShown, so these carry over to the next startup task in the same
// process.
struct StartupScene {
    TaskNode* task = nullptr;
    SceneImage background, logo, credit, information;
    // Stays 0 until LoadTitleImages has placed the login dialog above the credit line; the draw
    // callback uses it to keep the information picture clear of that line.
    int32_t creditHeight = 0;
    bool informationTried = false;
    bool selectShown = false;
    CStartupSelectDlg select;
};

StartupScene& StartupTaskScene() {
    static StartupScene scene;
    return scene;
}

vanta::Rect StartupTaskDesktopRect() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->rect : GetShellState().clientRect;
}

// Offers the choice between login and guest account in place of the login dialog. It needs the
// guest-id switch on, single sign-on off, no earlier startup task in this process and a saved
// "chk" of 0.
void OfferStartupSelection(CLoginDlg& dialog) {
    if (GetLocalSystemSwitches().singleSignOn) return;
    const int32_t dontOpen = ReadSettingInt("StartupDlg", "chk", 0);
    if (GetLocalSystemSwitches().guestId && !StartupTaskScene().selectShown && dontOpen == 0) {
        OpenStartupSelectDlg();
        dialog.ShowWindow(0);
        // The selection dialog's login button clears this again when it brings the login dialog
        // back.
        dialog.forceHidden = 1;
    }
}

int32_t StartupTaskInit(TaskNode*) {
    ClientStateWord |= kStartupTaskOutOfGameBit;
    OpenLoginInfoImages();
    PlayBgm(kTitleMusic);
    vanta::WindowCreateParams params;
    params.ownerTaskId = kStartupTaskId;
    params.ownerTaskTag = kTagTorv;
    params.skinId = -1;
    params.modal = 0;
    if (!IsAccountServerConnected()) LoadServerList();
    SetAutoLoginMode(ComputeAutoLoginMode());
    CLoginDlg* dialog = OpenLoginDlg(&params);
    // Runs after the dialog is opened, because loading the credit line also moves the dialog, and
    // that happens just once for each load of the picture.
    LoadTitleImages();
    if (dialog != nullptr) {
        dialog->SetInputMode(0);
        OfferStartupSelection(*dialog);
    }
    // Set after the offer, which reads it, and set even if nothing was offered: later startup
    // tasks go straight to the login dialog.
    StartupTaskScene().selectShown = true;
    RefreshCursorSetting();
    CloseShopButtons();
    CloseTutorialGuideWnd();
    // The draw callback paints nothing while a game server is being left, so the dialog is hidden
    // as well.
    if (dialog != nullptr && IsLeavingGameServerNow()) dialog->ShowWindow(0);
    return 0;
}

int32_t StartupTaskMessage(TaskNode* task, int32_t message, intptr_t a, intptr_t b) {
    if (message == kTaskMsgDialogResult && a == kIdOk && b == kLoginDlgId) {
        // Freed by the frame's removal walk: this may run inside the tree walk.
        Task_Kill(task);
        // Cleared at once, so GetStartupTask stops handing out a node that is about to be freed.
        StartupTaskScene().task = nullptr;
    }
    return 0;
}

void StartupTaskKill(TaskNode* task) {
    CloseLoginDlg();
    CloseExeGradeInfoImage();
    CloseGameInfoImage();
    CloseCoInfoImage();
    // The login screen's other windows go with the scene.
    CloseCreateVirtualKeyWnd();
    if (CGuestIDCreateWnd* guest = GetGuestIDCreateWnd()) guest->Destroy();
    if (StartupTaskScene().select.IsCreated()) StartupTaskScene().select.Destroy();
    StartupScene& s = StartupTaskScene();
    s.credit.reset();
    s.logo.reset();
    s.background.reset();
    s.information.reset();
    // The pointer is cleared only if it still names this task, so that of a startup task created
    // in the meantime survives.
    if (s.task == task) s.task = nullptr;
}

int32_t StartupTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (IsLeavingGameServerNow() || pass != kPass2DSecond) return 0;
    const vanta::Rect d = StartupTaskDesktopRect();
    const StartupScene& s = StartupTaskScene();
    // On a 1024 by 768 desktop at the origin the background starts at (104, -128), with its top
    // rows off screen, and the credit line at (317, 731).
    DrawSceneImage(s.background, static_cast<float>(d.right / 2 - 408), static_cast<float>(d.bottom / 2 - 512));
    DrawSceneImage(s.logo, 10.0f, 10.0f);
    DrawSceneImage(s.credit, static_cast<float>(d.right - 707), static_cast<float>(d.bottom - 37));
    if (s.information) {
        DrawSceneImage(s.information, static_cast<float>(d.left + d.Width() / 2 - s.information->Width() / 2),
                       static_cast<float>(d.bottom - s.creditHeight - s.information->Height() - 32));
    }
    return 0;
}

}  // namespace

TaskNode* CreateStartupTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagTorv;
    desc.id = kStartupTaskId;
    desc.init = StartupTaskInit;
    desc.kill = StartupTaskKill;
    desc.draw = StartupTaskDraw;
    desc.message = StartupTaskMessage;
    StartupTaskScene().task = Task_CreateStarted(desc);
    // Fades in only from a screen that is still covered; an alpha of 0.001 or less counts as
    // clear.
    if (GetScreenFadeAlpha() > kClearFade) StartScreenFade(1, 1.0f, 0, 0);
    return StartupTaskScene().task;
}

TaskNode* GetStartupTask() { return StartupTaskScene().task; }

// Can be called again at any time: pictures already held are kept, and those still missing are
// tried again, except the information picture, which gets one try.
void LoadTitleImages() {
    StartupScene& s = StartupTaskScene();
    LoadSceneImage(s.background, "main_BG.TGA");
    LoadSceneImage(s.logo, "main_LOGO.TGA");
    // The test for an empty picture has to come first, since LoadSceneImage also returns true for
    // one already held; without it every call would move the dialog back.
    if (!s.credit && LoadSceneImage(s.credit, "main_COPY.TGA")) {
        if (CLoginDlg* dialog = GetLoginDlg()) {
            const vanta::Rect d = StartupTaskDesktopRect();
            dialog->SetWindowPos(0, (d.Width() - dialog->Width()) / 2,
                                 d.Height() - dialog->Height() - s.credit->Height() - kCreditGap, 0, 0,
                                 0x1 | 0x4 | 0x40);
            s.creditHeight = s.credit->Height();
        }
    }
    // The first-start information shows only before the settings file exists.
    if (!s.information && !s.informationTried && !platform::PathExists(GetSettingsPath())) {
        LoadSceneImage(s.information, "main_INFO.tga");
        // Marked whether or not the load worked, so a picture that cannot be loaded is not looked
        // for on each call.
        s.informationTried = true;
    }
}

// The credit line and the information picture do not count here; the latter is normally absent
// once a settings file exists.
bool AreTitleImagesLoaded() { return StartupTaskScene().background != nullptr && StartupTaskScene().logo != nullptr; }

bool IsTitleImageLoaded(TitleImage image) {
    const StartupScene& s = StartupTaskScene();
    switch (image) {
        case TitleImage::Background: return s.background != nullptr;
        case TitleImage::Logo: return s.logo != nullptr;
        case TitleImage::Credit: return s.credit != nullptr;
        default: return s.information != nullptr;
    }
}

void ResetTitleImageState() {
    StartupScene& s = StartupTaskScene();
    s.information.reset();
    s.informationTried = false;
}

// Builds the controls from the boxes of the named layout; a part the layout lacks gets an empty
// rectangle.
int32_t CStartupSelectDlg::OnCreate() {
    CCtrlDialog::OnCreate();
    const auto part = [](const char16_t* name) { return LoginLayoutRect(u"UI_STARTUPSELECTDLG", name); };
    // Automatic focus is held off while the controls are created and must be resumed below on the
    // same path.
    vanta::SuspendAutoFocus();
    toLogin_.Create(0x30000000, part(u"TOLOGINBTN"), this, kStartupToLoginId);
    toLogin_.SetImages(2141, 2144, 2142);
    toLogin_.SetFocusAndDisabledImages(2143, 2145);
    toGuestId_.Create(0x30000000, part(u"TOGUESTIDBTN"), this, kStartupToGuestId);
    toGuestId_.SetImages(2146, 2149, 2147);
    toGuestId_.SetFocusAndDisabledImages(2148, 2150);
    checkBox_.Create(0x30000002, part(u"CHKBOX"), this, kStartupCheckBoxId);
    checkBox_.SetImages(971, 972, 971);
    checkBox_.SetFocusAndDisabledImages(973, -1);
    exit_.Create(0x30000000, part(u"EXITBTN"), this, kStartupExitId);
    exit_.SetImages(240, 242, 241);
    exit_.SetFocusAndDisabledImages(244, 243);
    text_.Create(0x10000000, LookupTextF("GAME_GUESTID_DONTOPENTHISWND").c_str(), part(u"DONTOPENNEXT"), this, 16);
    text_.textFormat = 0;
    text_.SetFont(vanta::GetTexFont(1));
    vanta::ResumeAutoFocus();
    // Taken at once, so that OnClose has a real state to save even if the box is never clicked.
    checked_ = checkBox_.GetCheck();
    return 1;
}

// Returns 1 for the dialog's own controls and 0 for other ids. The login and guest buttons end the
// dialog; the exit button only requests the client's exit and leaves it open.
int32_t CStartupSelectDlg::OnCommand(int32_t id) {
    switch (id) {
        case kStartupToLoginId:
            if (CLoginDlg* dialog = GetLoginDlg()) {
                // Undoes the hiding done by OfferStartupSelection.
                dialog->SetInputMode(0);
                dialog->forceHidden = 0;
                dialog->ShowWindow(1);
            }
            Destroy();
            return 1;
        case kStartupToGuestId:
            OpenGuestIDCreateWnd();
            Destroy();
            return 1;
        case kStartupExitId:
            RequestClientExit();
            return 1;
        case kStartupCheckBoxId:
            // Held in memory only; OnClose writes it to the settings.
            checked_ = checkBox_.GetCheck();
            return 1;
        default:
            return 0;
    }
}

void CStartupSelectDlg::OnClose() {
    // A non-zero value keeps OfferStartupSelection from opening the dialog at later starts.
    WriteSettingInt("StartupDlg", "chk", checked_);
    CCtrlDialog::OnClose();
}

void OpenStartupSelectDlg() {
    CStartupSelectDlg& dialog = StartupTaskScene().select;
    // The scene holds a single dialog object, so an open one is brought forward and not created
    // twice.
    if (dialog.IsCreated()) {
        dialog.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    dialog.Create(u"", 0x11C00000, LoginLayoutRect(u"UI_STARTUPSELECTDLG", u"BASE"), desktop, kStartupSelectDlgId);
}

CStartupSelectDlg* GetStartupSelectDlg() { return StartupTaskScene().select.IsCreated() ? &StartupTaskScene().select : nullptr; }

void ResetStartupSelectShown() { StartupTaskScene().selectShown = false; }
